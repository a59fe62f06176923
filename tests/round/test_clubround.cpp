#include "clubserver.h"
#include "fakeplatform.h"
#include "programfixture.h"
#include "round/liveround.h"
#include "round/roundvalue.h"
#include "round/roundjournal.h"
#include "round/roundseat.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"
#include "store/seats.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace store;
using ronde::LiveRound;
using ronde::RoundSeat;

namespace {

// One computer at a club database, put together as the main window does:
// a kept round goes to the server first, then the rounds are read and the
// seat looks for a net that another seat runs.
struct Seat {
    Seat(const ServerAddress &club, const QString &name, const QString &folderPath = QString())
    {
        folder = folderPath.isEmpty() ? ownFolder.path() : folderPath;
        QString error;
        database = Database::openServer(club, &error);
        if (!database)
            qFatal("%s", qPrintable(error));
        journal = std::make_unique<ronde::RoundJournal>(folder, database->path());
        ronde::writeKeptRound(*journal, *database);
        rounds = std::make_unique<RecordSet>(*database, RondeTable, rondeColumns());
        live = std::make_unique<LiveRound>(*rounds, LiveRound::FlagWriter());
        live->keepChangesIn(journal.get());
        seat = std::make_unique<RoundSeat>(*live, *rounds, *database, name);
        rounds->open();
        rounds->count();   // the keys, read as the window's navigator does at once
        seat->start();
    }
    // A net begun by the controller, its first check-in stored.
    void beginNet(const QString &call, const QString &name)
    {
        QVERIFY(live->beginNew());
        QVERIFY(live->begin());
        rounds->setValue("rondecall", call);
        rounds->setValue("netvoerder", name);
        rounds->setValue("call1", call);
        QVERIFY(live->saveNow());
    }
    void checkIn(int slot, const QString &call)
    {
        rounds->setValue(QStringLiteral("call%1").arg(slot), call);
    }

    QTemporaryDir ownFolder;
    QString folder;
    std::unique_ptr<Database> database;
    std::unique_ptr<ronde::RoundJournal> journal;
    std::unique_ptr<RecordSet> rounds;
    std::unique_ptr<LiveRound> live;
    std::unique_ptr<RoundSeat> seat;
};

// The calls of slots 1 to count of the round with this key, read afresh.
QStringList storedCalls(const ServerAddress &club, qint64 roundId, int count)
{
    QString error;
    auto db = Database::openServer(club, &error);
    RecordSet rounds(*db, RondeTable, rondeColumns());
    rounds.open();
    rounds.moveTo(rounds.positionOf(roundId));
    QStringList calls;
    for (int slot = 1; slot <= count; ++slot)
        calls << rounds.text(QStringLiteral("call%1").arg(slot));
    return calls;
}

std::optional<LiveClaim> claimOn(const ServerAddress &club)
{
    QString error;
    auto db = Database::openServer(club, &error);
    return Seats(*db, "kijker").liveRound();
}

// A PostgreSQL server of the test's own, which it may stop and start again
// without disturbing the other tests' server.
class OwnServer {
public:
    OwnServer() { started_ = run("start"); }
    ~OwnServer() { run("stop"); }
    bool started() const { return started_; }
    bool pause() { return run("pause"); }
    bool resume() { return run("resume"); }
    // An empty club database on this server.
    ServerAddress clubDatabase(const QString &name)
    {
        QFile file(state());
        file.open(QIODevice::ReadOnly);
        ServerAddress address;
        QString error;
        ServerAddress::parse(QString::fromUtf8(file.readAll()).trimmed(), &address, &error);
        testsupport::execIn(address, QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
        address.databaseName = name;
        return address;
    }

private:
    QString state() const { return folder_.filePath(QStringLiteral("address")); }
    bool run(const QString &action)
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(QStringLiteral("bash"), {QString::fromUtf8(NETVOERDER_PGCLUSTER), action, state()});
        return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }
    QTemporaryDir folder_;
    bool started_ = false;
};

} // namespace

class ClubRoundTest : public QObject {
    Q_OBJECT

    testsupport::ScriptedDialogs dialogs;
    ServerAddress club;

private slots:
    void initTestCase() { platform::setDialogs(&dialogs); }

    void init()
    {
        dialogs.clear();
        dialogs.answers.clear();
        club = testsupport::freshClubDatabase("nv_clubround");
    }

    void netHoldsTheSeatFromItsFirstWriteUntilItEnds()
    {
        Seat a(club, "keuken/jan");
        QVERIFY(!claimOn(club).has_value());
        a.beginNet("PA3JAN", "Jan");
        const qint64 round = a.live->liveId();
        QVERIFY(round >= 0);
        QCOMPARE(a.seat->heldRound(), round);
        QVERIFY(a.seat->heartbeatTimer()->isActive());
        auto claim = claimOn(club);
        QVERIFY(claim.has_value());
        QCOMPARE(claim->roundId, round);
        QCOMPARE(claim->seat, QStringLiteral("keuken/jan"));
        QCOMPARE(claim->controller, QStringLiteral("PA3JAN Jan"));

        // The heartbeat renews the claim.
        testsupport::execIn(club, "UPDATE zetel SET hartslag = now() - interval '20 seconds'");
        QVERIFY(claimOn(club)->silentSeconds >= 20);
        a.seat->heartbeatTick();
        QVERIFY(claimOn(club)->silentSeconds < 5);

        // A next net moves the claim to the new round.
        a.beginNet("PA3JAN", "Jan");
        QVERIFY(a.live->liveId() != round);
        QCOMPARE(claimOn(club)->roundId, a.live->liveId());

        // Closing gives the seat up.
        a.seat->release();
        QVERIFY(!claimOn(club).has_value());
        QVERIFY(!a.seat->heartbeatTimer()->isActive());
    }

    void secondSeatFollowsEachCheckInWithinTwoSeconds()
    {
        Seat a(club, "keuken/jan");
        a.beginNet("PA3JAN", "Jan");
        a.checkIn(2, "PD0AAA");
        QVERIFY(a.live->saveNow());

        Seat b(club, "zolder/piet");
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);
        QCOMPARE(b.live->followedId(), a.live->liveId());
        QVERIFY(b.seat->followTimer()->isActive());
        QCOMPARE(b.rounds->text("call2"), QStringLiteral("PD0AAA"));
        QVERIFY(b.seat->followLine().startsWith(QStringLiteral("Volgen (alleen lezen) — netvoerder PA3JAN Jan, "
                                                                "ronde begonnen om ")));
        QVERIFY(!b.live->canCheckIn());

        QElapsedTimer took;
        for (int slot = 3; slot <= 6; ++slot) {
            const QString call = QStringLiteral("PD%1BBB").arg(slot);
            a.checkIn(slot, call);
            QVERIFY(a.live->saveNow());
            took.start();
            QTRY_COMPARE_WITH_TIMEOUT(b.rounds->text(QStringLiteral("call%1").arg(slot)), call, 2000);
            QVERIFY(took.elapsed() < 2000);
        }

        // Nothing typed on the following seat reaches the store.
        b.rounds->setValue("call9", "PE1XXX");
        QVERIFY(!b.rounds->isDirty());
        QVERIFY(b.live->saveNow());
        QCOMPARE(storedCalls(club, a.live->liveId(), 9).last(), QString());

        // The net ends: the follower keeps the round as a stored one.
        a.seat->release();
        b.seat->followTick();
        QCOMPARE(b.live->mode(), LiveRound::Mode::Viewing);
        QVERIFY(b.seat->followLine().isEmpty());
        QVERIFY(!b.seat->followTimer()->isActive());
        QCOMPARE(b.rounds->text("call6"), QStringLiteral("PD6BBB"));
    }

    void silentSeatIsTakenOverAfterTheQuestion_data()
    {
        QTest::addColumn<bool>("takeOver");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nee") << false;
    }

    void silentSeatIsTakenOverAfterTheQuestion()
    {
        QFETCH(bool, takeOver);
        auto a = std::make_unique<Seat>(club, "keuken/jan");
        a->beginNet("PA3JAN", "Jan");
        a->checkIn(2, "PD0AAA");
        QVERIFY(a->live->saveNow());
        const qint64 round = a->live->liveId();
        Seat b(club, "zolder/piet");
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);

        // A is killed: no release, no more heartbeats.
        a.reset();
        b.seat->followTick();
        QVERIFY(dialogs.messages.isEmpty());
        testsupport::execIn(club, "UPDATE zetel SET hartslag = now() - interval '31 seconds'");
        dialogs.answers.enqueue(takeOver ? platform::MessageAnswer::Yes : platform::MessageAnswer::No);
        b.seat->followTick();
        QCOMPARE(dialogs.messages.size(), 1);
        const platform::Message &question = dialogs.messages.first();
        QCOMPARE(question.title, QStringLiteral("Ronde overnemen"));
        QCOMPARE(question.buttons, platform::MessageButtons::YesNo);
        QCOMPARE(question.icon, platform::MessageIcon::Question);
        QVERIFY(question.text.startsWith(QStringLiteral("De computer van netvoerder PA3JAN Jan (keuken/jan) geeft al ")));
        QVERIFY(question.text.endsWith(QStringLiteral(" seconden geen teken van leven.\n\nWil je de ronde overnemen? "
                                                      "Alles wat al is opgeslagen blijft bewaard.")));

        if (!takeOver) {
            QCOMPARE(b.live->mode(), LiveRound::Mode::Following);
            QVERIFY(b.seat->followTimer()->isActive());
            b.seat->followTick();
            QCOMPARE(dialogs.messages.size(), 1);   // asked once per silence
            QCOMPARE(claimOn(club)->seat, QStringLiteral("keuken/jan"));
            return;
        }
        QCOMPARE(b.live->mode(), LiveRound::Mode::Entry);
        QCOMPARE(b.live->liveId(), round);
        QCOMPARE(b.seat->heldRound(), round);
        QVERIFY(b.seat->followLine().isEmpty());
        QVERIFY(!b.seat->followTimer()->isActive());
        QVERIFY(b.seat->heartbeatTimer()->isActive());
        QCOMPARE(claimOn(club)->seat, QStringLiteral("zolder/piet"));
        QVERIFY(b.live->canCheckIn());
        b.checkIn(3, "ON4BEL");
        QVERIFY(b.live->saveNow());
        QCOMPARE(storedCalls(club, round, 3), (QStringList{"PA3JAN", "PD0AAA", "ON4BEL"}));
    }

    void aFollowingSeatRefusesEveryRequestBeforeATakeOverAndKeepsTheRoundAfterIt()
    {
        auto a = std::make_unique<Seat>(club, "keuken/jan");
        a->beginNet("PA3JAN", "Jan");
        a->checkIn(2, "PD0AAA");
        QVERIFY(a->live->saveNow());
        const qint64 round = a->live->liveId();
        Seat b(club, "zolder/piet");
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);

        // Keys in call boxes, edits, turns, marks, "wis", Ctrl+D: nothing changes.
        const ronde::RoundValue before = b.live->round();
        QCOMPARE(before.rows[1].call, QStringLiteral("PD0AAA"));
        QVERIFY(!b.live->emptySlot(1));
        QVERIFY(!b.live->placeCall(4, QStringLiteral("PE1XXX")));
        QVERIFY(!b.live->editSlot(1, ronde::SlotField::Remark, QStringLiteral("Weg ermee")));
        QVERIFY(!b.live->giveTurn(1));
        QVERIFY(!b.live->markAway(1, true));
        QVERIFY(!b.live->markListening(1, true));
        QVERIFY(!b.live->checkIn(QStringLiteral("PE2YYY")));
        QVERIFY(!b.live->emptyAll());
        b.live->deleteShown();
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(b.live->round(), before);
        QVERIFY(!b.rounds->isDirty());
        QVERIFY(b.live->saveNow());
        QCOMPARE(storedCalls(club, round, 3), (QStringList{"PA3JAN", "PD0AAA", ""}));

        // The seat running it falls silent; this one takes the round over
        // with everything stored, and the next check-in takes a free slot.
        a.reset();
        testsupport::execIn(club, "UPDATE zetel SET hartslag = now() - interval '31 seconds'");
        dialogs.answers.enqueue(platform::MessageAnswer::Yes);
        b.seat->followTick();
        QCOMPARE(b.live->mode(), LiveRound::Mode::Entry);
        QCOMPARE(b.live->round().rows[1].call, QStringLiteral("PD0AAA"));
        QVERIFY(b.live->checkIn(QStringLiteral("ON4BEL")));
        QVERIFY(b.live->saveNow());
        QCOMPARE(storedCalls(club, round, 3), (QStringList{"PA3JAN", "PD0AAA", "ON4BEL"}));
    }

    void seatBackAfterATakeOverWritesNothingOverTheNewSeat()
    {
        Seat a(club, "keuken/jan");
        a.beginNet("PA3JAN", "Jan");
        const qint64 round = a.live->liveId();
        Seat b(club, "zolder/piet");
        // A falls silent (its network away); B takes over and goes on.
        a.seat->heartbeatTimer()->stop();
        testsupport::execIn(club, "UPDATE zetel SET hartslag = now() - interval '31 seconds'");
        dialogs.answers.enqueue(platform::MessageAnswer::Yes);
        b.seat->followTick();
        QCOMPARE(b.live->mode(), LiveRound::Mode::Entry);
        b.checkIn(2, "ON4BEL");
        QVERIFY(b.live->saveNow());

        // A is back with a check-in of its own: it is not written over B's
        // round; A is told what did not get in, and follows B.
        a.checkIn(2, "PD0LOS");
        dialogs.clear();
        QVERIFY(!a.live->saveNow());
        QTRY_COMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Ronde overgenomen"));
        QCOMPARE(dialogs.messages.first().text,
                 QStringLiteral("Deze computer gaf een tijd geen teken van leven; de ronde is intussen overgenomen door "
                                "zolder/piet. Deze computer volgt de ronde nu.\n\nNog niet in de ronde (meld ze aan op "
                                "de computer die de ronde nu voert): PD0LOS"));
        QCOMPARE(a.live->mode(), LiveRound::Mode::Following);
        QCOMPARE(a.live->saveNotice(), QString());
        QCOMPARE(a.seat->heldRound(), -1);
        QVERIFY(a.seat->followTimer()->isActive());
        QCOMPARE(a.rounds->text("call2"), QStringLiteral("ON4BEL"));
        QCOMPARE(storedCalls(club, round, 2), (QStringList{"PA3JAN", "ON4BEL"}));
        QCOMPARE(claimOn(club)->seat, QStringLiteral("zolder/piet"));
    }

    void followingWindowShowsTheNetReadOnly()
    {
        Seat a(club, "keuken/jan");
        a.beginNet("PA3JAN", "Jan");
        a.checkIn(2, "PD0AAA");
        QVERIFY(a.live->saveNow());

        QTemporaryDir folder;
        QString error;
        auto database = Database::openServer(club, &error);
        app::ProgramContext context{folder.path(), app::SettingsFiles(folder.path()), *database};
        app::frmMain window(context);
        window.tmrSplash->stop();
        window.tmrRonde->stop();
        window.startupTimer->stop();
        window.startupTimerTick();   // no start choice while following
        QVERIFY(!window.startChoice());
        QCOMPARE(window.liveRound().mode(), LiveRound::Mode::Following);
        auto *line = window.findChild<QLabel *>("lblFollow");
        QVERIFY(line && !line->isHidden());
        QVERIFY(line->text().startsWith(QStringLiteral("Volgen (alleen lezen) — netvoerder PA3JAN Jan, ronde begonnen om ")));
        QCOMPARE(window.findChild<QLineEdit *>("Text1_1")->text(), QStringLiteral("PD0AAA"));
        QVERIFY(!window.findChild<QPushButton *>("Command1")->isEnabled());
        for (const char *name : {"Text1_1", "Text2_1", "Text4_1", "txtNetvoerderNaam"})
            QVERIFY2(window.findChild<QLineEdit *>(name)->isReadOnly(), name);
        QVERIFY(window.findChild<QWidget *>("cmdBeurt_1")->testAttribute(Qt::WA_TransparentForMouseEvents));

        a.checkIn(3, "PD0BBB");
        QVERIFY(a.live->saveNow());
        QTRY_COMPARE_WITH_TIMEOUT(window.findChild<QLineEdit *>("Text1_2")->text(), QStringLiteral("PD0BBB"), 2000);

        // Once the net ends the round stays, and the sheet takes typing again.
        a.seat->release();
        QTRY_VERIFY_WITH_TIMEOUT(line->isHidden(), 2000);
        QCOMPARE(window.liveRound().mode(), LiveRound::Mode::Viewing);
        QVERIFY(!window.findChild<QLineEdit *>("Text2_1")->isReadOnly());
        QVERIFY(!window.findChild<QWidget *>("cmdBeurt_1")->testAttribute(Qt::WA_TransparentForMouseEvents));
        window.closeProgram();
    }

    void programOnItsOwnFileHasNoSeat()
    {
        QTemporaryDir folder;
        testsupport::Program program(folder.path());
        app::frmMain &window = program.quietWindow();
        QVERIFY(!window.findChild<RoundSeat *>());
        QVERIFY(window.findChild<QLabel *>("lblFollow")->isHidden());
        window.closeProgram();
        QVERIFY(!QFile::exists(QDir(folder.path()).filePath(ronde::RoundJournal::FileName)));
    }

    void serverAwayDuringANetLosesNoCheckIn()
    {
        OwnServer server;
        QVERIFY(server.started());
        const ServerAddress away = server.clubDatabase("nv_away");
        QTemporaryDir folder;
        const QString journalFile = QDir(folder.path()).filePath(ronde::RoundJournal::FileName);
        qint64 round = -1;
        {
            Seat a(away, "keuken/jan", folder.path());
            a.beginNet("PA3JAN", "Jan");
            round = a.live->liveId();
            QVERIFY(!QFile::exists(journalFile));

            // The server goes away: check-ins are still taken, each kept on
            // disk before anything else, and the window says so.
            QVERIFY(server.pause());
            a.checkIn(2, "PD0AAA");
            QVERIFY(QFile::exists(journalFile));
            QCOMPARE(a.journal->pending()->values.value("call2").toString(), QStringLiteral("PD0AAA"));
            QVERIFY(!a.live->saveNow());
            QCOMPARE(a.live->saveNotice(), QStringLiteral("Ronde nog niet opgeslagen — server niet bereikbaar"));
            QVERIFY(a.live->autosaveTimer()->isActive());
            QVERIFY(a.live->canCheckIn());
            a.checkIn(3, "PD0BBB");
            QVERIFY(!a.live->saveNow());
            QCOMPARE(a.journal->pending()->roundId, round);
            QCOMPARE(a.journal->pending()->values.value("call3").toString(), QStringLiteral("PD0BBB"));

            // Back again: the next retry writes everything.
            QVERIFY(server.resume());
            QVERIFY(a.live->saveNow());
            QCOMPARE(a.live->saveNotice(), QString());
            QVERIFY(!QFile::exists(journalFile));
            QCOMPARE(storedCalls(away, round, 3), (QStringList{"PA3JAN", "PD0AAA", "PD0BBB"}));
            a.seat->heartbeatTick();
            QCOMPARE(claimOn(away)->seat, QStringLiteral("keuken/jan"));

            // Away again, and the program is closed before it comes back.
            QVERIFY(server.pause());
            a.checkIn(4, "PD0CCC");
            QVERIFY(!a.live->saveForClose());
            a.seat->release();
        }
        QVERIFY(QFile::exists(journalFile));
        QVERIFY(server.resume());
        {
            // The next start writes the kept round and leaves no seat behind.
            Seat again(away, "keuken/jan", folder.path());
            QVERIFY(!QFile::exists(journalFile));
            QCOMPARE(storedCalls(away, round, 4), (QStringList{"PA3JAN", "PD0AAA", "PD0BBB", "PD0CCC"}));
            QVERIFY(!claimOn(away).has_value());
            QCOMPARE(again.live->mode(), LiveRound::Mode::Idle);

            // A net begun while the server is away reaches it as a new round.
            QVERIFY(server.pause());
            QVERIFY(again.live->beginNew());
            QVERIFY(again.live->begin());
            again.rounds->setValue("rondecall", "PB0PIE");
            again.rounds->setValue("call1", "PB0PIE");
            again.checkIn(2, "ON4BEL");
            QVERIFY(!again.live->saveForClose());
            QCOMPARE(again.journal->pending()->roundId, -1);
        }
        QVERIFY(server.resume());
        Seat third(away, "keuken/jan", folder.path());
        QVERIFY(!QFile::exists(journalFile));
        QCOMPARE(third.rounds->count(), 2);
        QCOMPARE(storedCalls(away, round + 1, 2), (QStringList{"PB0PIE", "ON4BEL"}));
    }
};

QTEST_MAIN(ClubRoundTest)
#include "test_clubround.moc"
