#include "clubseat.h"
#include "clubserver.h"
#include "directory/directory.h"
#include "directory/frmAmateur.h"
#include "eventloop.h"
#include "fakeplatform.h"
#include "maincontrols.h"
#include "history/checkintimes.h"
#include "history/roundfacts.h"
#include "programfixture.h"
#include "round/liveround.h"
#include "round/roundvalue.h"
#include "round/roundjournal.h"
#include "round/roundseat.h"
#include "store/database.h"
#include "store/recordset.h"
#include "ownserver.h"
#include "silentlistener.h"
#include "tcprelay.h"
#include "store/checkinstore.h"
#include "store/clubwatch.h"
#include "store/roundfactsstore.h"
#include "store/roundwriter.h"
#include "store/schema.h"
#include "store/seats.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <signal.h>

using namespace store;
using ronde::LiveRound;
using ronde::RoundSeat;
using Seat = testsupport::ClubSeat;
using testsupport::longestStallDuring;
using testsupport::median;
using testsupport::OwnServer;
using testsupport::timeUntil;

namespace {

// The shortest time the program may wait on the server: its statement
// time-out. A window stall under it was not a wait on the network.
constexpr qint64 NetworkWaitMs = 1000;
using testsupport::NetFacts;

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

// The seat and the round of the claim on the server; empty and -1 without
// one. Claims are written by the writer's thread: tests wait for them.
QString claimHolder(const ServerAddress &club)
{
    const std::optional<LiveClaim> claim = claimOn(club);
    return claim ? claim->seat : QString();
}

qint64 claimedRound(const ServerAddress &club)
{
    const std::optional<LiveClaim> claim = claimOn(club);
    return claim ? claim->roundId : -1;
}

// Checks that the club database holds exactly one round, with these calls
// from slot 1 on, one check-in time for each and the net's radio facts.
void expectTheNetOnceOnTheServer(const ServerAddress &club, const QStringList &calls)
{
    QCOMPARE(testsupport::execIn(club, "SELECT count(*) FROM ronde").toInt(), 1);
    const qint64 round = testsupport::execIn(club, "SELECT id FROM ronde").toLongLong();
    QCOMPARE(storedCalls(club, round, int(calls.size()) + 1), calls + QStringList{QString()});
    auto db = testsupport::openClub(club);
    QVERIFY(db);
    const QVector<CheckInTime> times = CheckInStore(*db).forRound(round);
    QCOMPARE(int(times.size()), int(calls.size()));
    for (const CheckInTime &t : times) {
        QCOMPARE(t.call, calls.at(t.slotIndex));
        QVERIFY(t.utc.isValid());
    }
    QCOMPARE(testsupport::execIn(club, "SELECT count(*) FROM rondegegevens").toInt(), 1);
    bool found = false;
    const RoundFacts facts = RoundFactsStore(*db).forRound(round, &found);
    QVERIFY(found);
    QCOMPARE(facts.frequency, NetFacts.frequency);
    QCOMPARE(facts.mode, NetFacts.mode);
    QVERIFY(facts.startUtc.isValid());
}

// A net begun without waiting for the server: the window hands it over and goes on.
void beginNetWithoutWaiting(Seat &seat)
{
    QVERIFY(seat.live->beginNew());
    QVERIFY(seat.live->begin());
    QVERIFY(seat.live->fillNewRound("PA3JAN", "Jan", "woensdag 16 december 2026"));
    seat.live->saveNow();
}

// Checks in one call after another during ms milliseconds of the event
// loop; the longest time the loop went without running a 5-ms timer.
qint64 longestStallWhileCheckingIn(Seat &seat, const QStringList &calls, int ms)
{
    int next = 0;
    QTimer checkIns;
    checkIns.setInterval(ms / int(calls.size() + 1));
    QObject::connect(&checkIns, &QTimer::timeout, [&] {
        if (next < calls.size())
            seat.live->checkIn(calls.at(next++));
    });
    checkIns.start();
    const qint64 stall = longestStallDuring(ms);
    checkIns.stop();
    return next == calls.size() ? stall : -1;
}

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
        QTRY_VERIFY(claimOn(club) && claimOn(club)->silentSeconds < 5);

        // A next net moves the claim to the new round.
        a.beginNet("PA3JAN", "Jan");
        QVERIFY(a.live->liveId() != round);
        QTRY_COMPARE(claimedRound(club), a.live->liveId());

        // Closing gives the seat up.
        a.seat->release();
        QTRY_VERIFY(!claimOn(club).has_value());
        QVERIFY(!a.seat->heartbeatTimer()->isActive());
    }

    // Two program folders of one user on one computer: one name, two seats.
    void twoFoldersOfOneUserAreTwoSeats()
    {
        Seat a(club, SeatIdentity("map-a", "keuken/jan"));
        a.beginNet("PA3JAN", "Jan");
        a.checkIn(2, "PD0AAA");
        a.save();
        const qint64 round = a.live->liveId();

        Seat b(club, SeatIdentity("map-b", "keuken/jan"));
        QTRY_VERIFY(b.writer->isIdle());   // the start's giving up of its own leftovers ran
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);
        QCOMPARE(b.live->followedId(), round);
        b.seat->followTick();
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);

        // The running seat keeps its net: its heartbeat, its writes.
        a.seat->heartbeatTick();
        a.seat->heartbeatTick();
        QTRY_VERIFY(claimOn(club) && claimOn(club)->silentSeconds < 5);
        QCOMPARE(claimOn(club)->seatId, QStringLiteral("map-a"));
        QCOMPARE(claimOn(club)->seat, QStringLiteral("keuken/jan"));
        QCOMPARE(a.seat->heldRound(), round);
        a.checkIn(3, "PD0BBB");
        a.save();
        QCOMPARE(storedCalls(club, round, 3), (QStringList{"PA3JAN", "PD0AAA", "PD0BBB"}));
        QTRY_COMPARE_WITH_TIMEOUT(b.rounds->text("call3"), QStringLiteral("PD0BBB"), 3000);
        QCOMPARE(testsupport::execIn(club, "SELECT count(*) FROM zetel").toInt(), 1);
        for (const platform::Message &m : dialogs.messages)
            QVERIFY2(m.title != QStringLiteral("Ronde overgenomen"), qPrintable(m.text));
        a.seat->release();
    }

    // A run of this folder that ended without giving its claim up (a crash,
    // a close while the server was away): a fresh claim is left alone and
    // followed; only a stale one is given up by the next start.
    void leftoverClaimOfThisFolderIsGivenUpOnlyWhenStale()
    {
        QTemporaryDir folder;
        Seat a(club, SeatIdentity("map-a", "keuken/jan"), folder.path());
        a.beginNet("PA3JAN", "Jan");
        const qint64 round = a.live->liveId();
        a.seat->heartbeatTimer()->stop();   // as if the program died here

        {
            Seat again(club, SeatIdentity("map-a", "keuken/jan"), folder.path());
            QTRY_VERIFY(again.writer->isIdle());
            QCOMPARE(claimedRound(club), round);
            QCOMPARE(again.live->mode(), LiveRound::Mode::Following);
            QCOMPARE(again.live->followedId(), round);
        }
        testsupport::execIn(club, "UPDATE zetel SET hartslag = now() - interval '31 seconds'");
        Seat later(club, SeatIdentity("map-a", "keuken/jan"), folder.path());
        QTRY_VERIFY(!claimOn(club).has_value());
        QCOMPARE(later.live->mode(), LiveRound::Mode::Idle);
    }

    // A controller beginning a net while another seat's runs is asked
    // first; following is the default.
    void beginningANetWhileAnotherRunsAsksFirst_data()
    {
        QTest::addColumn<bool>("ownNet");
        QTest::newRow("Volgen") << false;
        QTest::newRow("Eigen ronde") << true;
    }

    void beginningANetWhileAnotherRunsAsksFirst()
    {
        QFETCH(bool, ownNet);
        Seat a(club, "keuken/jan");
        a.beginNet("PA3JAN", "Jan");
        const qint64 round = a.live->liveId();
        Seat b(club, "zolder/piet");
        b.live->viewStored();
        b.seat->followTick();
        dialogs.clear();
        if (ownNet)
            dialogs.answers.enqueue(platform::MessageAnswer::No);
        QCOMPARE(b.seat->mayBeginOwnNet(), ownNet);
        QCOMPARE(dialogs.messages.size(), 1);
        const int number = testsupport::execIn(club, "SELECT count(*) FROM ronde").toInt();
        QCOMPARE(dialogs.messages.first().text,
                 QStringLiteral("PA3JAN voert al ronde %1 (145.500 MHz) — wil je die volgen, of toch een eigen ronde "
                                "beginnen?").arg(number));
        QCOMPARE(dialogs.messages.first().yesText, QStringLiteral("Volgen"));
        QCOMPARE(dialogs.messages.first().noText, QStringLiteral("Eigen ronde"));
        if (ownNet) {
            QVERIFY(b.live->beginNew());   // the window goes on with a net of its own
        } else {
            QVERIFY(b.live->isFollowing());
            QCOMPARE(b.live->followedId(), round);
            QVERIFY(b.seat->followLine().startsWith(QStringLiteral("Volgen (alleen lezen) — netvoerder PA3JAN Jan")));
        }
        a.seat->release();
    }

    // Two seats that begin a net at about the same moment: the server gives
    // the net to one, the other is asked and follows it (the default).
    void twoSeatsBeginningAtOnceRunOneNet_data()
    {
        QTest::addColumn<int>("apartMs");
        QTest::addColumn<bool>("zolderFirst");
        QTest::newRow("at once, keuken first") << 0 << false;
        QTest::newRow("at once, zolder first") << 0 << true;
        QTest::newRow("0.1 s apart, keuken first") << 100 << false;
        QTest::newRow("0.1 s apart, zolder first") << 100 << true;
        QTest::newRow("2 s apart, keuken first") << 1900 << false;
        QTest::newRow("2 s apart, zolder first") << 1900 << true;
    }

    void twoSeatsBeginningAtOnceRunOneNet()
    {
        QFETCH(int, apartMs);
        QFETCH(bool, zolderFirst);
        Seat keuken(club, "keuken/jan");
        Seat zolder(club, "zolder/piet");
        Seat &first = zolderFirst ? zolder : keuken;
        Seat &second = zolderFirst ? keuken : zolder;
        // Neither window had heard of the other's net when it began. A new
        // round is handed over once its writer has its key (asked for when
        // the welcome dialog opened): the net begun first is handed over first.
        beginNetWithoutWaiting(first);
        QTRY_VERIFY_WITH_TIMEOUT(!first.rounds->isAdding(), 5000);
        if (apartMs > 0)
            QTest::qWait(apartMs);
        QVERIFY(second.live->beginNew());
        QVERIFY(second.live->begin());
        QVERIFY(second.live->fillNewRound("PD0ZZZ", "Zus", "woensdag 16 december 2026"));
        second.live->saveNow();
        QTRY_VERIFY_WITH_TIMEOUT(first.writer->isIdle() && dialogs.messages.size() == 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(second.writer->isIdle(), 5000);

        QCOMPARE(testsupport::execIn(club, "SELECT count(*) FROM zetel").toInt(), 1);
        QCOMPARE(testsupport::execIn(club, "SELECT count(*) FROM ronde").toInt(), 1);
        const qint64 net = testsupport::execIn(club, "SELECT id FROM ronde").toLongLong();
        QCOMPARE(claimedRound(club), net);
        // Begun at the same moment, either may reach the server first: the
        // server's order decides, whichever it is.
        Seat *running = &first;
        Seat *asked = &second;
        QString controller = QStringLiteral("PA3JAN Jan");
        if (apartMs == 0 && second.live->liveId() == net) {
            std::swap(running, asked);
            controller = QStringLiteral("PD0ZZZ Zus");
        }
        QCOMPARE(running->live->liveId(), net);
        QCOMPARE(running->seat->heldRound(), net);
        QVERIFY(dialogs.messages.first().text.startsWith(controller.section(' ', 0, 0) + " voert al ronde 1"));
        QCOMPARE(asked->live->mode(), LiveRound::Mode::Following);
        QCOMPARE(asked->live->followedId(), net);
        QCOMPARE(asked->seat->heldRound(), -1);
        QVERIFY(asked->seat->followLine().startsWith(QStringLiteral("Volgen (alleen lezen) — netvoerder ") + controller));
        // The running seat's check-ins go on into the one net, and the other sees them.
        running->checkIn(2, "PD0AAA");
        running->save();
        QTRY_COMPARE_WITH_TIMEOUT(asked->rounds->text("call2"), QStringLiteral("PD0AAA"), 3000);
        QVERIFY(!QFile::exists(QDir(asked->folder).filePath(ronde::RoundJournal::FileName)));
        running->seat->release();
    }

    void secondSeatFollowsEachCheckInWithinTwoSeconds()
    {
        Seat a(club, "keuken/jan");
        a.beginNet("PA3JAN", "Jan");
        a.checkIn(2, "PD0AAA");
        a.save();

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
        a->save();
        const qint64 round = a->live->liveId();
        Seat b(club, "zolder/piet");
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);

        // A is killed: no release, no more heartbeats.
        a.reset();
        b.seat->followTick();
        QVERIFY(dialogs.messages.isEmpty());
        QTRY_VERIFY(b.writer->isIdle());   // the start's clean-up ran: the question may come
        // The answer is there before the silence: the watch's own poll may ask first.
        dialogs.answers.enqueue(takeOver ? platform::MessageAnswer::Yes : platform::MessageAnswer::No);
        testsupport::execIn(club, "UPDATE zetel SET hartslag = now() - interval '31 seconds'");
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
            QTRY_COMPARE(claimHolder(club), QStringLiteral("keuken/jan"));
            return;
        }
        QCOMPARE(b.live->mode(), LiveRound::Mode::Entry);
        QCOMPARE(b.live->liveId(), round);
        QCOMPARE(b.seat->heldRound(), round);
        QVERIFY(b.seat->followLine().isEmpty());
        QVERIFY(!b.seat->followTimer()->isActive());
        QVERIFY(b.seat->heartbeatTimer()->isActive());
        QTRY_COMPARE(claimHolder(club), QStringLiteral("zolder/piet"));
        QVERIFY(b.live->canCheckIn());
        b.checkIn(3, "ON4BEL");
        b.save();
        QCOMPARE(storedCalls(club, round, 3), (QStringList{"PA3JAN", "PD0AAA", "ON4BEL"}));
    }

    void noTakeOverIsAskedBeforeTheStartGaveUpTheSeatsEarlierClaims()
    {
        // The start gives up what an earlier run of this seat still held,
        // through the writer; a take-over before that ran would be undone by it.
        testsupport::SilentListener listener;   // the writer never gets through
        QVERIFY(listener.port() > 0);
        ServerAddress silent = club;
        silent.host = QStringLiteral("127.0.0.1");
        silent.port = listener.port();
        auto a = std::make_unique<Seat>(club, "keuken/jan");
        a->beginNet("PA3JAN", "Jan");
        Seat b(club, "zolder/piet", QString(), silent);
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);
        a.reset();
        testsupport::execIn(club, "UPDATE zetel SET hartslag = now() - interval '31 seconds'");
        b.seat->followTick();
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(claimHolder(club), QStringLiteral("keuken/jan"));
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);
    }

    // Turns and away marks belong to their round: the writer's thread puts
    // them on the server beside it, and a seat that follows shows them.
    void turnsAndMarksGoToTheServerWithTheirRound()
    {
        auto a = std::make_unique<Seat>(club, "keuken/jan");
        beginNetWithoutWaiting(*a);
        QVERIFY(a->live->checkIn(QStringLiteral("PD0AAA")));
        QVERIFY(a->live->giveTurn(1));
        QVERIFY(a->live->giveTurn(1));
        QVERIFY(a->live->giveTurn(0));
        QVERIFY(a->live->markAway(1, true));
        a->save();
        const qint64 round = a->live->liveId();
        QVERIFY(round >= 0);
        QTRY_COMPARE(testsupport::execIn(club, QStringLiteral(
                         "SELECT string_agg(slot || ':' || beurten || ':' || weg || ':' || actief, ',' ORDER BY slot) "
                         "FROM rondebeurt WHERE ronde_id = %1").arg(round)).toString(),
                     QStringLiteral("0:0:0:0,1:1:0:1,2:2:1:0"));
        Seat b(club, "zolder/piet");
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);
        QCOMPARE(b.live->round().rows[1].turns, 2);
        QVERIFY(b.live->round().rows[1].away);
        QCOMPARE(b.live->round().rows[0].turns, 1);
        QCOMPARE(b.live->round().activeRow, 0);
    }

    void aFollowingSeatRefusesEveryRequestBeforeATakeOverAndKeepsTheRoundAfterIt()
    {
        auto a = std::make_unique<Seat>(club, "keuken/jan");
        a->beginNet("PA3JAN", "Jan");
        a->checkIn(2, "PD0AAA");
        QVERIFY(a->live->editSlot(1, ronde::SlotField::Distance, QStringLiteral("43")));
        a->save();
        const qint64 round = a->live->liveId();
        Seat b(club, "zolder/piet");
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);
        QCOMPARE(b.live->round().rows[1].distance, QString());   // another seat's round shows none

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
        QTRY_VERIFY(b.writer->isIdle());   // the start's clean-up ran: the question may come
        // The answer is there before the silence: the watch's own poll may ask first.
        dialogs.answers.enqueue(platform::MessageAnswer::Yes);
        testsupport::execIn(club, "UPDATE zetel SET hartslag = now() - interval '31 seconds'");
        b.seat->followTick();
        QCOMPARE(b.live->mode(), LiveRound::Mode::Entry);
        QCOMPARE(b.live->round().rows[1].call, QStringLiteral("PD0AAA"));
        QCOMPARE(b.live->round().rows[1].distance, QStringLiteral("43"));   // its own live round now
        QVERIFY(b.live->checkIn(QStringLiteral("ON4BEL")));
        b.save();
        QCOMPARE(storedCalls(club, round, 3), (QStringList{"PA3JAN", "PD0AAA", "ON4BEL"}));
    }

    // Two seats say Ja to "Ronde overnemen" of one silent net: the first
    // gets it, the second is told who did and follows.
    void takeOverRaceLoserIsToldWhoTookTheNet()
    {
        Seat a(club, "keuken/jan");
        a.beginNet("PA3JAN", "Jan");
        const qint64 round = a.live->liveId();
        Seat b(club, "zolder/piet");
        Seat c(club, "kelder/ans");
        a.seat->heartbeatTimer()->stop();
        QTRY_VERIFY(b.writer->isIdle() && c.writer->isIdle());
        testsupport::execIn(club, "UPDATE zetel SET hartslag = now() - interval '31 seconds'");
        const std::optional<LiveClaim> silent = claimOn(club);
        QVERIFY(silent && silent->silentSeconds >= Seats::StaleSeconds);

        dialogs.answers.enqueue(platform::MessageAnswer::Yes);
        c.seat->claimRead(true, *silent);
        QCOMPARE(c.seat->heldRound(), round);
        QCOMPARE(claimHolder(club), QStringLiteral("kelder/ans"));

        // B read the same silence before C's Ja reached the server.
        dialogs.clear();
        dialogs.answers.enqueue(platform::MessageAnswer::Yes);
        b.seat->claimRead(true, *silent);
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages.at(0).title, QStringLiteral("Ronde overnemen"));
        QCOMPARE(dialogs.messages.at(1).text, QStringLiteral("kelder/ans nam de ronde al over; je volgt nu"));
        QCOMPARE(b.seat->heldRound(), -1);
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);
        QCOMPARE(b.live->followedId(), round);
        QVERIFY(b.seat->followTimer()->isActive());
        QVERIFY(!b.seat->followLine().contains(QStringLiteral("geen contact")));
        // Its line names who runs the net now, not the controller who began it.
        QVERIFY2(b.seat->followLine().startsWith(QStringLiteral("Volgen (alleen lezen) — netvoerder op kelder/ans, ")),
                 qPrintable(b.seat->followLine()));
        b.seat->followTick();
        QVERIFY(b.seat->followLine().startsWith(QStringLiteral("Volgen (alleen lezen) — netvoerder op kelder/ans, ")));
        QCOMPARE(claimHolder(club), QStringLiteral("kelder/ans"));
        c.seat->release();
    }

    void seatBackAfterATakeOverWritesNothingOverTheNewSeat()
    {
        QTemporaryDir aFolder;
        Seat a(club, "keuken/jan", aFolder.path());
        a.seat->keepMissingIn(aFolder.path());
        a.beginNet("PA3JAN", "Jan");
        a.checkIn(2, "PD0AAA");
        a.save();
        const qint64 round = a.live->liveId();
        Seat b(club, "zolder/piet");
        // A falls silent (its network away); B takes over and goes on.
        a.seat->heartbeatTimer()->stop();
        QTRY_VERIFY(b.writer->isIdle());   // the start's clean-up ran: the question may come
        // The answer is there before the silence: the watch's own poll may ask first.
        dialogs.answers.enqueue(platform::MessageAnswer::Yes);
        testsupport::execIn(club, "UPDATE zetel SET hartslag = now() - interval '31 seconds'");
        b.seat->followTick();
        QCOMPARE(b.live->mode(), LiveRound::Mode::Entry);
        b.checkIn(3, "ON4BEL");
        b.save();

        // A is back with check-ins of its own: they are not written over B's
        // round (its writer finds the claim B's); A is told exactly those
        // the server lacks, not the ones it holds, and follows B.
        dialogs.clear();
        dialogs.answers.enqueue(platform::MessageAnswer::No);   // "Alleen bewaren"
        QVERIFY(a.live->checkIn("PD0LOS"));
        QVERIFY(a.live->checkIn("PD0LAT"));
        a.live->saveNow();
        QTRY_COMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Ronde overgenomen"));
        // Each with its check-in time where this seat kept one.
        const QRegularExpressionMatch listed =
            QRegularExpression("\n(PD0LOS(, \\d\\d:\\d\\d UTC)?\nPD0LAT(, \\d\\d:\\d\\d UTC)?)\n")
                .match(dialogs.messages.first().text);
        QVERIFY2(listed.hasMatch(), qPrintable(dialogs.messages.first().text));
        const QString missing = listed.captured(1);
        const QStringList aside = QDir(aFolder.path()).entryList({"aanmeldingen-niet-op-server-*.txt"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        const QString asidePath = QDir(aFolder.path()).filePath(aside.first());
        QCOMPARE(dialogs.messages.first().text,
                 QStringLiteral("Deze computer gaf een tijd geen teken van leven; de ronde is intussen overgenomen door "
                                "zolder/piet. Deze computer volgt de ronde nu.\n\nDeze aanmeldingen van deze computer "
                                "staan niet in de ronde op de clubserver:\n%1\n\nZe zijn bewaard in %2.\n\n"
                                "Wil je ze overdragen aan de ronde op zolder/piet? Ze komen daar op de eerstvolgende "
                                "vrije plaatsen; wie daar al staat, komt er niet nog eens bij.")
                     .arg(missing, asidePath));
        QCOMPARE(dialogs.messages.first().yesText, QStringLiteral("Overdragen"));
        QCOMPARE(dialogs.messages.first().noText, QStringLiteral("Alleen bewaren"));
        QFile kept(asidePath);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(kept.readAll()), QString(missing).replace("\n", "\r\n") + "\r\n");
        QCOMPARE(a.live->mode(), LiveRound::Mode::Following);
        QCOMPARE(a.live->saveNotice(), QString());
        QCOMPARE(a.seat->heldRound(), -1);
        QVERIFY(a.seat->followTimer()->isActive());
        QTRY_COMPARE(a.rounds->text("call3"), QStringLiteral("ON4BEL"));
        QCOMPARE(storedCalls(club, round, 4), (QStringList{"PA3JAN", "PD0AAA", "ON4BEL", ""}));
        QTRY_COMPARE(claimHolder(club), QStringLiteral("zolder/piet"));
        // Kept aside only: nothing was handed to B's round.
        QTRY_VERIFY(a.writer->isIdle());
        QCOMPARE(testsupport::execIn(club, "SELECT count(*) FROM overdracht").toInt(), 0);
    }

    // A seat back after a take-over hands what the server lacks to the
    // running seat's round: B sees each arrive once, at its next free slots,
    // with the name, place and check-in time A had; a call B has already is
    // not added again, also when it is handed over twice.
    void seatBackAfterATakeOverHandsItsCheckInsToTheRunningRound()
    {
        QTemporaryDir aFolder;
        Seat a(club, "keuken/jan", aFolder.path());
        a.seat->keepMissingIn(aFolder.path());
        beginNetWithoutWaiting(a);   // through the round's requests, as the sheet makes them
        QVERIFY(a.live->checkIn("PD0AAA"));
        a.save();
        const qint64 round = a.live->liveId();
        Seat b(club, "zolder/piet");
        Seat c(club, "kelder/ans");   // follows throughout
        a.seat->heartbeatTimer()->stop();
        QTRY_VERIFY(b.writer->isIdle());
        dialogs.answers.enqueue(platform::MessageAnswer::Yes);
        testsupport::execIn(club, "UPDATE zetel SET hartslag = now() - interval '31 seconds'");
        b.seat->followTick();
        QCOMPARE(b.live->mode(), LiveRound::Mode::Entry);
        // The followers' line names the seat that runs the net now.
        QTRY_VERIFY2(c.seat->followLine().startsWith(
                         QStringLiteral("Volgen (alleen lezen) — netvoerder op zolder/piet, ronde begonnen om ")),
                     qPrintable(c.seat->followLine()));
        QVERIFY(b.live->checkIn("ON4BEL"));
        b.save();
        QStringList notes;
        QObject::connect(b.seat.get(), &RoundSeat::handOverArrived, [&](const QString &note) { notes << note; });

        // A, still cut off, takes three stations; one of them B takes as
        // well while A's box is open.
        dialogs.clear();
        QVERIFY(a.live->checkIn("PD0LOS"));
        QVERIFY(a.live->editSlot(2, ronde::SlotField::Name, QStringLiteral("Lotte")));
        QVERIFY(a.live->editSlot(2, ronde::SlotField::Qth, QStringLiteral("Zwolle")));
        QVERIFY(a.live->checkIn("PD0LAT"));
        QVERIFY(a.live->checkIn("PD0MIS"));
        const QDateTime losAt = QDateTime(QDate(2026, 12, 16), QTime(19, 41, 7), Qt::UTC);
        a.times->restore(2, QStringLiteral("PD0LOS"), losAt);   // as if taken a while ago
        QCOMPARE(a.live->round().rows[2].checkInTime, losAt);
        dialogs.whileShown = [&](const platform::Message &message) {
            if (message.title == QStringLiteral("Ronde overgenomen"))
                b.live->checkIn(QStringLiteral("PD0LAT"));
        };
        a.live->saveNow();
        QTRY_COMPARE(dialogs.messages.size(), 1);
        dialogs.whileShown = nullptr;
        QVERIFY2(dialogs.messages.first().text.contains(QStringLiteral("\nPD0LOS, Lotte, 19:41 UTC\nPD0LAT")),
                 qPrintable(dialogs.messages.first().text));
        QCOMPARE(dialogs.messages.first().yesText, QStringLiteral("Overdragen"));
        QCOMPARE(QDir(aFolder.path()).entryList({"aanmeldingen-niet-op-server-*.txt"}, QDir::Files).size(), 1);

        // Arrived at B's next free slots (PD0LAT once, where B put it).
        QTRY_COMPARE(b.live->round().rows[5].call, QStringLiteral("PD0MIS"));
        QCOMPARE(b.live->round().rows[3].call, QStringLiteral("PD0LAT"));
        QCOMPARE(b.live->round().rows[4].call, QStringLiteral("PD0LOS"));
        QCOMPARE(b.live->round().rows[4].name, QStringLiteral("Lotte"));
        QCOMPARE(b.live->round().rows[4].qth, QStringLiteral("ZWOLLE"));
        QCOMPARE(b.times->timeOf(4), losAt);
        QCOMPARE(b.live->round().rows[6].call, QString());
        QCOMPARE(notes, QStringList{QStringLiteral("Overgedragen door keuken/jan: PD0LOS, PD0MIS")});
        b.save();
        const QStringList expected{"PA3JAN", "PD0AAA", "ON4BEL", "PD0LAT", "PD0LOS", "PD0MIS", ""};
        QCOMPARE(storedCalls(club, round, 7), expected);
        QTRY_COMPARE(testsupport::execIn(club, "SELECT count(*) FROM overdracht").toInt(), 0);
        auto db = testsupport::openClub(club);
        bool timed = false;
        for (const CheckInTime &t : CheckInStore(*db).forRound(round))
            if (t.call == QStringLiteral("PD0LOS"))
                timed = t.utc == losAt && t.slotIndex == 4;
        QVERIFY(timed);
        // The seats that follow, A among them, show the round as B runs it.
        QCOMPARE(a.live->mode(), LiveRound::Mode::Following);
        QTRY_VERIFY2(a.seat->followLine().startsWith(
                         QStringLiteral("Volgen (alleen lezen) — netvoerder op zolder/piet, ronde begonnen om ")),
                     qPrintable(a.seat->followLine()));
        QTRY_COMPARE(a.rounds->text("call6"), QStringLiteral("PD0MIS"));
        QTRY_COMPARE(c.rounds->text("call6"), QStringLiteral("PD0MIS"));

        // Handed over once more: nothing is added.
        a.writer->handToRunningSeat(round, {{"PD0LOS", "Lotte", "Zwolle", losAt, "keuken/jan"}});
        QTRY_VERIFY(a.writer->isIdle());
        QTRY_COMPARE(testsupport::execIn(club, "SELECT count(*) FROM overdracht").toInt(), 0);
        b.save();
        QCOMPARE(storedCalls(club, round, 7), expected);
        QCOMPARE(notes.size(), 1);
    }

    // Check-ins handed over while the running seat views a stored round
    // wait on the server; back on its live round, they come in.
    void checkInsHandedOverWaitWhileTheRunningSeatViewsAnotherRound()
    {
        Seat b(club, "zolder/piet");
        beginNetWithoutWaiting(b);   // an earlier net, stored
        b.save();
        beginNetWithoutWaiting(b);
        QVERIFY(b.live->checkIn("PD0AAA"));
        b.save();
        const qint64 round = b.live->liveId();
        QTRY_COMPARE(claimedRound(club), round);
        QVERIFY(b.rounds->moveFirst());
        QCOMPARE(b.live->mode(), LiveRound::Mode::Viewing);
        QSignalSpy read(b.seat->watch(), &ClubWatch::handOversRead);

        Seat a(club, "keuken/jan");
        const QDateTime at = QDateTime(QDate(2026, 12, 16), QTime(19, 44, 0), Qt::UTC);
        a.writer->handToRunningSeat(round, {{"PD0LOS", "Lotte", "Zwolle", at, "keuken/jan"}});
        QTRY_VERIFY(a.writer->isIdle());
        QTRY_VERIFY(!read.isEmpty());   // B heard of it, and leaves it waiting
        QCOMPARE(testsupport::execIn(club, "SELECT count(*) FROM overdracht").toInt(), 1);
        QCOMPARE(storedCalls(club, round, 3), (QStringList{"PA3JAN", "PD0AAA", ""}));

        QVERIFY(b.rounds->moveLast());
        QCOMPARE(b.live->mode(), LiveRound::Mode::Entry);
        QTRY_COMPARE(b.live->round().rows[2].call, QStringLiteral("PD0LOS"));
        QCOMPARE(b.live->round().rows[2].name, QStringLiteral("Lotte"));
        QCOMPARE(b.times->timeOf(2), at);
        b.save();
        QCOMPARE(storedCalls(club, round, 4), (QStringList{"PA3JAN", "PD0AAA", "PD0LOS", ""}));
        QTRY_COMPARE(testsupport::execIn(club, "SELECT count(*) FROM overdracht").toInt(), 0);
        b.seat->release();
    }

    // A seat cut off in the middle of a write leaves its transaction open on
    // the server, the round's row locked: the server ends it after a
    // silence, and the seat that took the net over writes the round again.
    void seatCutOffInTheMiddleOfAWriteHoldsUpNoOtherSeat()
    {
        testsupport::TcpRelay relay(club);
        QVERIFY(relay.started());
        Seat b(club, "zolder/piet");
        beginNetWithoutWaiting(b);
        b.save();
        const qint64 round = b.live->liveId();
        QString error;
        auto cutOff = Database::openServer(relay.through(club), &error);
        QVERIFY2(cutOff, qPrintable(error));
        QVERIFY(cutOff->sql().transaction());
        QSqlQuery locking(cutOff->sql());
        locking.prepare(QStringLiteral("UPDATE ronde SET call2 = 'PD0CUT' WHERE id = ?"));
        locking.addBindValue(round);
        QVERIFY(locking.exec());
        QVERIFY(relay.cut());

        // B's next check-in waits for the lock (and is retried) only until
        // the server has ended the silent transaction.
        QVERIFY(b.live->checkIn("PD0AAA"));
        b.live->saveNow();
        QTRY_VERIFY_WITH_TIMEOUT(!b.rounds->isDirty() && b.writer->isIdle() && b.live->saveNotice().isEmpty(),
                                 ClubIdleInTransactionMs + 15000);
        QCOMPARE(storedCalls(club, round, 3), (QStringList{"PA3JAN", "PD0AAA", ""}));
        QVERIFY(relay.restore());
        b.seat->release();
    }

    void followingWindowShowsTheNetReadOnly()
    {
        Seat a(club, "keuken/jan");
        a.beginNet("PA3JAN", "Jan");
        a.checkIn(2, "PD0AAA");
        a.save();

        QTemporaryDir folder;
        QString error;
        auto database = testsupport::openForWindow(club, &error);
        app::ProgramContext context{folder.path(), settings::SettingsFiles(folder.path()), *database};
        app::frmMain window(context);
        testsupport::mainTimer(window, "tmrSplash")->stop();
        testsupport::mainTimer(window, "tmrRonde")->stop();
        testsupport::mainTimer(window, "startupTimer")->stop();
        window.startupTimerTick();   // no start choice while following
        QVERIFY(!window.startChoice());
        QCOMPARE(window.liveRound().mode(), LiveRound::Mode::Following);
        // Which club database is in use shows beside the clock, without a password.
        auto *club = window.findChild<QLabel *>("lblClubDatabase");
        QVERIFY(club && !club->isHidden());
        QCOMPARE(club->text(), QStringLiteral("Clubdatabase nv_clubround op deze computer"));
        QVERIFY(club->toolTip().contains(this->club.shown()));
        QCOMPARE(window.findChild<QLabel *>("Label7")->text(), QStringLiteral("Huidige Tijd:"));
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
        QVERIFY(!window.findChild<QWidget *>("Check2_1")->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A stored round's turns and away marks only show: they belong to it.
        QVERIFY(window.findChild<QWidget *>("cmdBeurt_1")->testAttribute(Qt::WA_TransparentForMouseEvents));
        window.closeProgram();
    }

    void windowWritesARoundKeptByAnEarlierRunFromTheWritersThread()
    {
        QTemporaryDir folder;
        const QDateTime at = QDateTime(QDate(2026, 3, 3), QTime(19, 31, 5), Qt::UTC);
        {
            ronde::RoundJournal journal(folder.path(), club.shown());
            QVERIFY(journal.keepTimes({{1, "PD0AAA", at}}));
            QVERIFY(journal.keepFacts(NetFacts));
            QVERIFY(journal.keep(-1, {{"rondecall", "PA3JAN"}, {"call1", "PA3JAN"}, {"call2", "PD0AAA"}}));
        }
        QString error;
        auto database = testsupport::openForWindow(club, &error);
        QVERIFY(database);
        app::ProgramContext context{folder.path(), settings::SettingsFiles(folder.path()), *database};
        app::frmMain window(context);
        testsupport::mainTimer(window, "tmrSplash")->stop();
        testsupport::mainTimer(window, "tmrRonde")->stop();
        testsupport::mainTimer(window, "startupTimer")->stop();
        // Aside at once, so a net begun now keeps a journal of its own...
        QVERIFY(!QFile::exists(QDir(folder.path()).filePath(ronde::RoundJournal::FileName)));
        // ...and on the server soon after, written by the writer's connection.
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::execIn(club, "SELECT count(*) FROM ronde").toInt(), 1, 5000);
        QTRY_VERIFY(QDir(folder.path()).entryList({"rondejournaal-*"}, QDir::Files).isEmpty());
        const qint64 round = testsupport::execIn(club, "SELECT id FROM ronde").toLongLong();
        QCOMPARE(storedCalls(club, round, 2), (QStringList{"PA3JAN", "PD0AAA"}));
        QCOMPARE(CheckInStore(*database).forRound(round).size(), 1);
        QCOMPARE(RoundFactsStore(*database).forRound(round).frequency, NetFacts.frequency);
        QVERIFY(dialogs.messages.isEmpty());
        window.closeProgram();
    }

    void programOnItsOwnFileHasNoSeat()
    {
        QTemporaryDir folder;
        testsupport::Program program(folder.path());
        app::frmMain &window = program.quietWindow();
        QVERIFY(!window.findChild<RoundSeat *>());
        QVERIFY(!window.findChild<QLabel *>("lblClubDatabase"));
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
            QVERIFY(a.live->saveNow());   // handed to the writer, which fails and retries by itself
            QTRY_COMPARE_WITH_TIMEOUT(a.live->saveNotice(),
                                      QStringLiteral("Ronde nog niet opgeslagen — server niet bereikbaar"), 5000);
            QVERIFY(!a.writer->isIdle());
            QVERIFY(a.live->canCheckIn());
            a.checkIn(3, "PD0BBB");
            QVERIFY(a.live->saveNow());
            QCOMPARE(a.journal->pending()->roundId, round);
            QCOMPARE(a.journal->pending()->values.value("call3").toString(), QStringLiteral("PD0BBB"));

            // Back again: the writer's next retry writes everything.
            QVERIFY(server.resume());
            QTRY_COMPARE_WITH_TIMEOUT(a.live->saveNotice(), QString(), 8000);
            QVERIFY(a.writer->isIdle());
            QVERIFY(!QFile::exists(journalFile));
            QCOMPARE(storedCalls(away, round, 3), (QStringList{"PA3JAN", "PD0AAA", "PD0BBB"}));
            a.seat->heartbeatTick();
            QTRY_COMPARE(claimHolder(away), QStringLiteral("keuken/jan"));

            // Away again, and the program is closed before it comes back.
            QVERIFY(server.pause());
            a.checkIn(4, "PD0CCC");
            QVERIFY(!a.live->saveForClose());
            a.seat->release();
        }
        QVERIFY(QFile::exists(journalFile));
        QVERIFY(server.resume());
        // The close could not give the claim up; by the next start its
        // heartbeat is stale (a fresh one stays: leftoverClaimOfThisFolder...).
        testsupport::execIn(away, "UPDATE zetel SET hartslag = now() - interval '31 seconds'");
        {
            // The next start writes the kept round and leaves no seat behind.
            Seat again(away, "keuken/jan", folder.path());
            QVERIFY(!QFile::exists(journalFile));
            QCOMPARE(storedCalls(away, round, 4), (QStringList{"PA3JAN", "PD0AAA", "PD0BBB", "PD0CCC"}));
            QTRY_VERIFY(!claimOn(away).has_value());   // given up by the writer at start
            QCOMPARE(again.live->mode(), LiveRound::Mode::Idle);

            // A net begun while the server is away reaches it as a new round.
            QVERIFY(server.pause());
            QVERIFY(again.live->beginNew());
            QVERIFY(again.live->begin());
            again.live->editHeader(ronde::HeaderField::ControllerCall, "PB0PIE");
            again.checkIn(1, "PB0PIE");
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

    void checkInTimesTakenWhileTheServerIsAwayReachItAtTheNextStart()
    {
        OwnServer server;
        QVERIFY(server.started());
        const ServerAddress away = server.clubDatabase("nv_times");
        QTemporaryDir folder;
        qint64 round = -1;
        QVector<QDateTime> when(3);
        {
            Seat a(away, "keuken/jan", folder.path());
            a.beginNet("PA3JAN", "Jan");
            round = a.live->liveId();
            QVERIFY(server.pause());
            a.checkIn(2, "PD0AAA");
            a.checkIn(3, "PD0BBB");
            for (int slot = 1; slot <= 3; ++slot)
                when[slot - 1] = a.times->timeOf(slot - 1);
            QVERIFY(!when[2].isNull());
            QCOMPARE(a.journal->pending()->times.size(), 3);
            QVERIFY(!a.live->saveForClose());
            a.seat->release();
        }
        QVERIFY(server.resume());
        Seat again(away, "keuken/jan", folder.path());
        QCOMPARE(again.told, QString());
        QCOMPARE(storedCalls(away, round, 3), (QStringList{"PA3JAN", "PD0AAA", "PD0BBB"}));
        const QVector<CheckInTime> stored = CheckInStore(*again.database).forRound(round);
        QCOMPARE(stored.size(), 3);
        for (const CheckInTime &t : stored) {
            QCOMPARE(t.call, (QStringList{"PA3JAN", "PD0AAA", "PD0BBB"}).at(t.slotIndex));
            QCOMPARE(t.utc, when.at(t.slotIndex));
        }
    }

    void damagedJournalIsKeptAsideAndTheControllerIsTold_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut in half") << "half";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("empty") << "empty";
    }

    void damagedJournalIsKeptAsideAndTheControllerIsTold()
    {
        QFETCH(QString, damage);
        QTemporaryDir folder;
        const QString journalFile = QDir(folder.path()).filePath(ronde::RoundJournal::FileName);
        {
            ronde::RoundJournal journal(folder.path(), club.shown());
            QVERIFY(journal.keep(-1, {{"rondecall", "PA3JAN"}, {"call1", "PA3JAN"}, {"call2", "PD0AAA"}}));
        }
        QFile file(journalFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        file.resize(0);
        file.seek(0);
        if (damage == "half")
            file.write(whole.left(whole.size() / 2));
        else if (damage == "random")
            file.write(QByteArray::fromHex("8f00fe11a7c3de0b5533"));
        file.close();
        QFile damaged(journalFile);
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        const QByteArray bytes = damaged.readAll();
        damaged.close();

        Seat a(club, "keuken/jan", folder.path());
        const QStringList aside = QDir(folder.path()).entryList({"rondejournaal-onleesbaar-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        const QString asidePath = QDir(folder.path()).filePath(aside.first());
        QCOMPARE(a.told, QStringLiteral("Het rondejournaal van een vorige keer (%1) is beschadigd en kon niet gelezen "
                                        "worden; wat erin staat is niet op de clubserver gezet. Het is bewaard als %2, "
                                        "zodat je de aanmeldingen er zelf uit kunt halen.")
                             .arg(journalFile, asidePath));
        QFile kept(asidePath);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
        kept.close();

        // The next net keeps a journal of its own beside it.
        a.beginNet("PB0PIE", "Piet");
        a.checkIn(2, "ON4BEL");
        QVERIFY(QFile::exists(journalFile));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
    }

    void keptRoundTheServerRefusesStaysAsideUntilItIsWritten()
    {
        QTemporaryDir folder;
        const QString journalFile = QDir(folder.path()).filePath(ronde::RoundJournal::FileName);
        const QDateTime at = QDateTime(QDate(2026, 3, 3), QTime(19, 31, 5), Qt::UTC);
        {
            ronde::RoundJournal journal(folder.path(), club.shown());
            QVERIFY(journal.keepTimes({{1, "PD0AAA", at}}));
            QVERIFY(journal.keep(-1, {{"rondecall", "PA3JAN"}, {"netvoerder", "Jan"}, {"datum", "dinsdag 3 maart 2026"},
                                      {"call1", "PA3JAN"}, {"call2", "PD0AAA"}}));
        }
        QVERIFY(testsupport::openClub(club));   // the tables, as any seat makes them
        testsupport::execIn(club, "CREATE FUNCTION weiger() RETURNS trigger LANGUAGE plpgsql AS "
                                  "$$ BEGIN RAISE EXCEPTION 'geweigerd door de test'; END $$");
        testsupport::execIn(club, "CREATE TRIGGER weiger BEFORE INSERT ON ronde FOR EACH ROW EXECUTE FUNCTION weiger()");

        QString asidePath;
        {
            Seat a(club, "keuken/jan", folder.path());
            const QStringList aside = QDir(folder.path()).entryList({"rondejournaal-bewaard-*"}, QDir::Files);
            QCOMPARE(aside.size(), 1);
            asidePath = QDir(folder.path()).filePath(aside.first());
            QVERIFY(!QFile::exists(journalFile));
            QVERIFY2(a.told.startsWith(QStringLiteral(
                         "Een ronde die op deze computer bewaard was (netvoerder PA3JAN Jan, dinsdag 3 maart 2026, "
                         "2 aanmelding(en): PA3JAN, PD0AAA) staat nog niet op de clubserver: de server weigerde het "
                         "schrijven. Ze blijft bewaard in %1; Netvoerder probeert haar bij elke start opnieuw te "
                         "schrijven.\n\nMelding van PostgreSQL: ").arg(asidePath)),
                     qPrintable(a.told));
            QVERIFY(a.told.contains("geweigerd door de test"));

            // A new net meanwhile: its own journal, the kept round untouched.
            testsupport::execIn(club, "DROP TRIGGER weiger ON ronde");
            a.beginNet("PB0PIE", "Piet");
            a.checkIn(2, "ON4BEL");
            QVERIFY(QFile::exists(asidePath));
            QCOMPARE(ronde::RoundJournal(folder.path(), club.shown(), aside.first()).pending()->values.value("call2"),
                     QVariant("PD0AAA"));
            QVERIFY(a.live->saveForClose());
            a.seat->release();
        }
        // The next start writes it, its check-in time with it.
        Seat b(club, "keuken/jan", folder.path());
        QCOMPARE(b.told, QString());
        QVERIFY(!QFile::exists(asidePath));
        QCOMPARE(b.rounds->count(), 2);
        b.rounds->moveLast();
        QCOMPARE(b.rounds->text("call2"), QStringLiteral("PD0AAA"));
        const QVector<CheckInTime> times = CheckInStore(*b.database).forRound(b.rounds->currentId());
        QCOMPARE(times.size(), 1);
        QCOMPARE(times.first().utc, at);
    }

    void tableLockedElsewhereFallsIntoTheRetryPathWithinSeconds()
    {
        Seat a(club, "keuken/jan");
        a.beginNet("PA3JAN", "Jan");
        const qint64 round = a.live->liveId();
        // Another session holds the round table, as for the 40 s of a
        // maintenance job; a second of it proves the limit.
        const QString name = QStringLiteral("locker");
        {
            QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            locker.setHostName(club.host);
            locker.setUserName(club.user);
            locker.setDatabaseName(club.databaseName);
            QVERIFY(locker.open());
            QVERIFY(locker.transaction());
            QSqlQuery lock(locker);
            QVERIFY(lock.exec(QStringLiteral("LOCK TABLE ronde IN ACCESS EXCLUSIVE MODE")));

            QElapsedTimer took;
            took.start();
            a.checkIn(2, "PD0AAA");
            QVERIFY(a.live->saveNow());
            // The window does not wait for the lock at all; the writer's
            // statement gives up after its second and says so.
            QVERIFY2(took.elapsed() < NetworkWaitMs, qPrintable(QString::number(took.elapsed())));
            QTRY_COMPARE_WITH_TIMEOUT(
                a.live->saveNotice(),
                QStringLiteral("Ronde nog niet opgeslagen — clubdatabase bezet, opnieuw over een seconde"), 5000);
            QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
            QVERIFY(!a.writer->isIdle());
            QCOMPARE(a.journal->pending()->values.value("call2").toString(), QStringLiteral("PD0AAA"));
            QVERIFY(locker.rollback());
        }
        QSqlDatabase::removeDatabase(name);
        // The retry writes it once the lock is gone.
        QTRY_COMPARE_WITH_TIMEOUT(a.live->saveNotice(), QString(), 5000);
        QCOMPARE(storedCalls(club, round, 2), (QStringList{"PA3JAN", "PD0AAA"}));
    }

    void userWhoLosesWriteRightsIsToldAndLosesNothing()
    {
        testsupport::adminExec("DO $$ BEGIN CREATE ROLE nv_schrijver LOGIN; EXCEPTION WHEN duplicate_object "
                               "THEN NULL; END $$");
        QVERIFY(testsupport::openClub(club));
        const QString grant = QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO "
                                             "nv_schrijver; GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO nv_schrijver");
        testsupport::execIn(club, grant);
        ServerAddress asUser = club;
        asUser.user = QStringLiteral("nv_schrijver");
        QTemporaryDir folder;
        const QString journalFile = QDir(folder.path()).filePath(ronde::RoundJournal::FileName);
        qint64 round = -1;
        {
            Seat a(asUser, "keuken/jan", folder.path());
            a.beginNet("PA3JAN", "Jan");
            round = a.live->liveId();
            testsupport::execIn(club, "REVOKE INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public FROM nv_schrijver");
            a.checkIn(2, "PD0AAA");
            QVERIFY(a.live->saveNow());
            QTRY_COMPARE_WITH_TIMEOUT(a.live->saveNotice(),
                                      QStringLiteral("Ronde nog niet opgeslagen — geen schrijfrechten op de clubdatabase"),
                                      5000);
            QVERIFY(!a.live->saveForClose());
            a.seat->release();
        }
        QVERIFY(QFile::exists(journalFile));

        // The next start says so before a net can begin, and keeps the round.
        QString error;
        QVERIFY(!Database::openServer(asUser, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Gebruiker nv_schrijver mag de tabellen van de clubdatabase %1 niet "
                                                 "wijzigen.").arg(asUser.shown())),
                 qPrintable(error));
        QVERIFY(QFile::exists(journalFile));

        // With the rights back, the kept round reaches the server.
        testsupport::execIn(club, grant);
        Seat b(asUser, "keuken/jan", folder.path());
        QCOMPARE(b.told, QString());
        QVERIFY(!QFile::exists(journalFile));
        QCOMPARE(storedCalls(club, round, 2), (QStringList{"PA3JAN", "PD0AAA"}));
    }

    void newNetIsClaimedAtItsFirstCallNotAfterTheAutosaveDelay()
    {
        Seat a(club, "keuken/jan");
        QVERIFY(a.live->beginNew());
        QVERIFY(a.live->begin());
        a.live->editHeader(ronde::HeaderField::ControllerCall, "PA3JAN");
        a.live->editHeader(ronde::HeaderField::ControllerName, "Jan");
        a.checkIn(1, "PA3JAN");
        a.live->autosaveTimer()->stop();   // only the write at once may claim it
        QTRY_VERIFY_WITH_TIMEOUT(a.seat->heldRound() >= 0, 2000);
        QTRY_COMPARE(claimedRound(club), a.live->liveId());
        QCOMPARE(storedCalls(club, a.live->liveId(), 1), QStringList{"PA3JAN"});
    }

    void seatOpenBeforeTheNetFollowsItWithoutARestart()
    {
        Seat b(club, "zolder/piet");   // open before the net, nothing begun
        QCOMPARE(b.live->mode(), LiveRound::Mode::Idle);
        Seat a(club, "keuken/jan");
        QElapsedTimer took;
        took.start();
        a.beginNet("PA3JAN", "Jan");
        QTRY_COMPARE_WITH_TIMEOUT(b.live->mode(), LiveRound::Mode::Following, 2000);
        QVERIFY(took.elapsed() < 2000);
        QCOMPARE(b.live->followedId(), a.live->liveId());
        QVERIFY(b.seat->followLine().startsWith(QStringLiteral("Volgen (alleen lezen) — netvoerder PA3JAN Jan, ")));
        a.checkIn(2, "PD0AAA");
        QTRY_COMPARE_WITH_TIMEOUT(b.rounds->text("call2"), QStringLiteral("PD0AAA"), 1000);
    }

    void seatViewingStoredRoundsIsOfferedTheNetAndNotPulledAway()
    {
        Seat a(club, "keuken/jan");
        a.beginNet("PA3JAN", "Jan");   // a first net, ended
        a.seat->release();
        Seat b(club, "zolder/piet");
        b.live->viewStored();
        const qint64 viewed = b.rounds->currentId();
        QCOMPARE(b.live->mode(), LiveRound::Mode::Viewing);

        a.beginNet("PA3JAN", "Jan");
        QTRY_COMPARE_WITH_TIMEOUT(b.seat->followLine(), QStringLiteral("PA3JAN Jan voert nu ronde 2 — volgen met Ctrl+End"),
                                  2000);
        QCOMPARE(b.live->mode(), LiveRound::Mode::Viewing);
        QCOMPARE(b.rounds->currentId(), viewed);
        // Ctrl+End, the navigator's last round, follows it.
        QVERIFY(b.rounds->moveLast());
        QTRY_COMPARE(b.live->mode(), LiveRound::Mode::Following);
        QCOMPARE(b.live->followedId(), a.live->liveId());

        // The net ends: the round stays, and the offer line goes.
        a.seat->release();
        QTRY_COMPARE_WITH_TIMEOUT(b.live->mode(), LiveRound::Mode::Viewing, 2000);
        QCOMPARE(b.seat->followLine(), QString());
    }

    void everyCheckInReachesAFollowingSeatByNotificationAlone()
    {
        // The anchor: one plain NOTIFY heard by a LISTEN on the same server
        // (the time of the NOTIFY statement itself not counted).
        QVector<qint64> anchor;
        {
            auto listener = testsupport::openClub(club);
            auto sender = testsupport::openClub(club);
            QVERIFY(listener && sender);
            qint64 heard = 0;
            QObject::connect(listener->sql().driver(), &QSqlDriver::notification, [&] { ++heard; });
            QVERIFY(listener->sql().driver()->subscribeToNotification("anker"));
            QSqlQuery notify(sender->sql());
            for (int i = 0; i < 20; ++i) {
                QVERIFY(notify.exec("NOTIFY anker"));
                anchor << timeUntil([&] { return heard == i + 1; });
                QVERIFY(anchor.last() >= 0);
            }
        }

        Seat a(club, "keuken/jan");
        a.beginNet("PA3JAN", "Jan");
        Seat b(club, "zolder/piet");
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);
        // The second's poll is the fallback; with it out of the way, a
        // check-in shows only when its notification reached the seat.
        auto *fallback = b.seat->findChild<QTimer *>(QStringLiteral("followTimer"));
        QVERIFY(fallback);
        fallback->setInterval(3600 * 1000);
        // The first check-in comes at once, before the follower's watch may
        // have its LISTEN in place: it must still be announced to the seat.
        QVector<qint64> follow;
        for (int slot = 2; slot <= 21; ++slot) {
            const QString call = QStringLiteral("PD%1AA").arg(slot, 2, 10, QLatin1Char('0'));
            QElapsedTimer took;
            took.start();
            a.checkIn(slot, call);   // written at once while followed
            const qint64 shown =
                timeUntil([&] { return b.rounds->text(QStringLiteral("call%1").arg(slot)) == call; }, 10000);
            QVERIFY2(shown >= 0, qPrintable(call + QStringLiteral(" never reached the following seat")));
            follow << took.elapsed();
        }
        const qint64 worst = *std::max_element(follow.cbegin(), follow.cend());
        qInfo("follow latency over %d check-ins: median %lld ms, worst %lld ms; plain NOTIFY/LISTEN: median %lld ms, "
              "worst %lld ms",
              int(follow.size()), median(follow), worst, median(anchor),
              *std::max_element(anchor.cbegin(), anchor.cend()));
        // The goal (median under half a second, worst under one) is judged
        // against its anchor in bench_follow; here the figures are reported.
    }

    void followingSeatNeverStallsWhileTheServerHangs()
    {
        OwnServer server;
        QVERIFY(server.started());
        const ServerAddress hung = server.clubDatabase("nv_hung");
        Seat a(hung, "keuken/jan");
        a.beginNet("PA3JAN", "Jan");
        Seat b(hung, "zolder/piet");
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);
        a.seat->heartbeatTimer()->stop();   // the controller's own seat is not measured here
        // Both watches connected, so the freeze catches their connections too.
        QSignalSpy aWatched(a.seat->watch(), &store::ClubWatch::claimRead);
        QSignalSpy bWatched(b.seat->watch(), &store::ClubWatch::claimRead);
        QTRY_VERIFY(!aWatched.isEmpty() && !bWatched.isEmpty());

        QVERIFY(server.freeze());
        QElapsedTimer since;
        since.start();
        qint64 noticedAfter = -1;
        QObject::connect(b.seat.get(), &RoundSeat::followLineChanged, [&](const QString &line) {
            if (noticedAfter < 0 && line.startsWith(QStringLiteral("Clubdatabase niet bereikbaar")))
                noticedAfter = since.elapsed();
        });
        const qint64 stall = longestStallDuring(6000);
        QVERIFY(server.thaw());
        qInfo("server frozen: longest stall of the following window %lld ms, noticed after %lld ms", stall,
              noticedAfter);
        // The 100-ms goal is judged against its anchor in bench_follow.
        QVERIFY2(stall < NetworkWaitMs, qPrintable(QString::number(stall)));
        QVERIFY(noticedAfter > 0 && noticedAfter <= 5000);
        QCOMPARE(b.live->mode(), LiveRound::Mode::Following);
        // Back: the line goes and following goes on.
        QTRY_VERIFY_WITH_TIMEOUT(b.seat->followLine().startsWith(QStringLiteral("Volgen (alleen lezen)")), 8000);
    }

    void watchOfAServerThatNeverAnswersLeavesTheWindowFree()
    {
        testsupport::SilentListener listener;   // takes the connection, never says a word
        QVERIFY(listener.port() > 0);
        ServerAddress silent = club;
        silent.host = QStringLiteral("127.0.0.1");
        silent.port = listener.port();
        store::ClubWatch watch(silent, "zolder/piet");
        QSignalSpy unreachable(&watch, &store::ClubWatch::reachableChanged);
        QElapsedTimer since;
        since.start();
        watch.start();
        const qint64 stall = longestStallDuring(6000);
        qInfo("silent listener: longest stall %lld ms", stall);
        // The 100-ms goal is judged against its anchor in bench_follow.
        QVERIFY2(stall < NetworkWaitMs, qPrintable(QString::number(stall)));
        QVERIFY(!watch.isReachable());
        QCOMPARE(unreachable.size(), 1);
    }

    void netWithCheckInsNeverStallsTheWindowWhileItsWritesHang_data()
    {
        QTest::addColumn<QString>("hang");
        QTest::addColumn<QString>("notice");
        QTest::newRow("a listener that never answers")
            << "silent" << "Ronde nog niet opgeslagen — server niet bereikbaar";
        QTest::newRow("the server paused with SIGSTOP")
            << "frozen" << "Ronde nog niet opgeslagen — server geeft geen antwoord";
        QTest::newRow("the round table locked by another session")
            << "locked" << "Ronde nog niet opgeslagen — clubdatabase bezet, opnieuw over een seconde";
    }

    void netWithCheckInsNeverStallsTheWindowWhileItsWritesHang()
    {
        QFETCH(QString, hang);
        QFETCH(QString, notice);
        OwnServer server;
        QVERIFY(server.started());
        const ServerAddress own = server.clubDatabase("nv_hang");
        testsupport::SilentListener listener;   // takes the writer's connection, never says a word
        QVERIFY(listener.port() > 0);
        ServerAddress silent = own;
        silent.host = QStringLiteral("127.0.0.1");
        silent.port = listener.port();
        QTemporaryDir folder;
        const QStringList calls{"PD0AAA", "PD0BBB", "PD0CCC", "PD0DDD", "PD0EEE", "PD0FFF"};
        {
            Seat a(own, "keuken/jan", folder.path(),
                   hang == "silent" ? std::optional<ServerAddress>(silent) : std::nullopt);
            a.seat->heartbeatTimer()->stop();   // the window's own club calls are not measured here
            beginNetWithoutWaiting(a);
            if (hang != "silent")
                a.save();
            const QString lockerName = QStringLiteral("locker-") + hang;
            {
                QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), lockerName);
                if (hang == "locked") {
                    locker.setHostName(own.host);
                    locker.setUserName(own.user);
                    locker.setDatabaseName(own.databaseName);
                    QVERIFY(locker.open());
                    QVERIFY(locker.transaction());
                    QVERIFY(QSqlQuery(locker).exec(QStringLiteral("LOCK TABLE ronde IN ACCESS EXCLUSIVE MODE")));
                }
                if (hang == "frozen")
                    QVERIFY(server.freeze());
                const qint64 stall = longestStallWhileCheckingIn(a, calls, 6000);
                const QString shown = a.live->saveNotice();
                if (hang == "frozen")
                    QVERIFY(server.thaw());   // before any check can fail
                if (hang == "locked")
                    QVERIFY(locker.rollback());
                qInfo("%s: longest stall of the window during the net %lld ms", qPrintable(hang), stall);
                QVERIFY2(stall >= 0 && stall < NetworkWaitMs, qPrintable(QString::number(stall)));
                QCOMPARE(shown, notice);
                QCOMPARE(a.journal->pending()->values.value("call7").toString(), calls.last());
            }
            QSqlDatabase::removeDatabase(lockerName);
            if (hang == "silent") {
                // Closed before the writer ever got through: all of it is in the journal.
                QVERIFY(!a.live->saveForClose());
                QCOMPARE(a.journal->pending()->times.size(), 7);
                QVERIFY(a.journal->pending()->facts.has_value());
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(a.writer->isIdle() && a.live->saveNotice().isEmpty(), 15000);
                QVERIFY(a.live->saveForClose());
            }
            a.seat->release();
        }
        // The next start writes what a closed net left in the journal.
        Seat next(own, "keuken/jan", folder.path());
        QCOMPARE(next.told, QString());
        QVERIFY(!QFile::exists(QDir(folder.path()).filePath(ronde::RoundJournal::FileName)));
        expectTheNetOnceOnTheServer(own, QStringList{"PA3JAN"} + calls);
    }

    void netRunWhileTheServerIsAwayReachesItWholeAtTheNextStart()
    {
        OwnServer server;
        QVERIFY(server.started());
        const ServerAddress away = server.clubDatabase("nv_heel");
        QTemporaryDir folder;
        const QStringList calls{"PD0AAA", "PD0BBB"};
        {
            Seat a(away, "keuken/jan", folder.path());
            QVERIFY(server.pause());
            beginNetWithoutWaiting(a);
            for (const QString &call : calls)
                QVERIFY(a.live->checkIn(call));
            QVERIFY(!a.live->saveForClose());
            a.seat->release();
            const ronde::RoundJournal::Entry kept = *a.journal->pending();
            QCOMPARE(kept.roundId, -1);
            QCOMPARE(kept.times.size(), 3);
            QVERIFY(kept.facts.has_value());
            QCOMPARE(kept.facts->frequency, NetFacts.frequency);
        }
        QVERIFY(server.resume());
        Seat next(away, "keuken/jan", folder.path());
        QCOMPARE(next.told, QString());
        expectTheNetOnceOnTheServer(away, QStringList{"PA3JAN"} + calls);
        // Started again, nothing is written twice.
        Seat third(away, "keuken/jan", folder.path());
        expectTheNetOnceOnTheServer(away, QStringList{"PA3JAN"} + calls);
    }

    // Browsing stored rounds, looking a station up and the seat's own beats
    // all read on the window's thread: with the server paused none of them
    // holds the window up, and once it answers again the round shown is
    // read after all and the directory answers as before.
    void windowReadsNeverWaitOnAPausedServerAndCatchUpAfterwards()
    {
        OwnServer server;
        QVERIFY(server.started());
        const ServerAddress own = server.clubDatabase("nv_lezen");
        const QStringList controllers{"PA3AAA", "PA3BBB", "PA3CCC"};
        {
            auto admin = testsupport::openClub(own);
            QSqlQuery insert(admin->sql());
            for (const QString &call : controllers) {
                QVERIFY(insert.prepare(QStringLiteral("INSERT INTO ronde (rondecall) VALUES (?)")));
                insert.addBindValue(call);
                QVERIFY(insert.exec());
            }
            QVERIFY(insert.exec(QStringLiteral("INSERT INTO qrz (call, naam) VALUES ('PD0XYZ', 'Xander')")));
        }
        Seat b(own, "zolder/piet");
        QVERIFY(b.rounds->moveFirst());
        QCOMPARE(b.rounds->text("rondecall"), controllers.first());
        store::RecordSet stations(*b.database, store::QrzTable, store::qrzColumns());
        QVERIFY(stations.open());
        const auto lookUp = [&] { return stations.findFirst(FindCriterion::equals("call", "PD0XYZ")); };
        QVERIFY(lookUp());

        QVERIFY(server.freeze());
        int step = 0;
        QTimer user;
        user.setInterval(250);
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (++step % 2)
                b.rounds->moveNext();
            else
                lookUp();
            b.seat->heartbeatTick();
            b.seat->followTick();
        });
        user.start();
        const qint64 stall = longestStallDuring(6000);
        user.stop();
        const int shownPosition = b.rounds->position();
        b.live->deleteShown();
        const QList<platform::Message> told = dialogs.messages;
        QVERIFY(server.thaw());   // before any check can fail
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().text, QStringLiteral("De ronde kon niet worden verwijderd: de server geeft geen "
                                                   "antwoord. Kijk zo weer of ze er nog is, en probeer het dan opnieuw."));
        qInfo("paused server: longest stall of the window while browsing %lld ms", stall);
        // The 100-ms goal is judged against its anchor in bench_club.
        QVERIFY2(stall >= 0 && stall < NetworkWaitMs, qPrintable(QString::number(stall)));
        QVERIFY(shownPosition > 0);

        // The round the window moved to while the server was paused is shown after all.
        QTRY_COMPARE_WITH_TIMEOUT(b.rounds->text("rondecall"), controllers.at(shownPosition), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(lookUp(), 20000);
        QCOMPARE(stations.text("naam"), QStringLiteral("Xander"));
        QVERIFY(b.rounds->movePrevious());
        QCOMPARE(b.rounds->text("rondecall"), controllers.at(shownPosition - 1));
    }

    // A check-in while the server is paused is placed at once, without the
    // station's details; they follow once the server answers, into fields
    // nobody typed in meanwhile.
    void checkInsWhileTheServerIsPausedGetTheirDetailsOnceItAnswers_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("paused (SIGSTOP)") << false;
        QTest::newRow("stopped") << true;
    }

    void checkInsWhileTheServerIsPausedGetTheirDetailsOnceItAnswers()
    {
        QFETCH(bool, stopped);
        OwnServer server;
        QVERIFY(server.started());
        const ServerAddress own = server.clubDatabase("nv_details");
        {
            auto admin = testsupport::openClub(own);
            testsupport::storeStations(*admin, {{"PD0XYZ", "Xander", "Zwolle", "JO32AM", "QRP"},
                                                {"PD0ABC", "Anna", "Delft", "JO22DA", "Mobiel"}});
        }
        QTemporaryDir folder;
        QString error;
        auto database = testsupport::openForWindow(own, &error);
        QVERIFY2(database, qPrintable(error));
        app::ProgramContext context{folder.path(), settings::SettingsFiles(folder.path()), *database};
        app::frmMain window(context);
        testsupport::mainTimer(window, "tmrSplash")->stop();
        testsupport::mainTimer(window, "tmrRonde")->stop();
        testsupport::mainTimer(window, "startupTimer")->stop();
        LiveRound &live = window.liveRound();
        QVERIFY(live.beginNew());
        QVERIFY(live.begin());
        QVERIFY(live.fillNewRound("PA3JAN", "Jan", "woensdag 16 december 2026"));

        QVERIFY(stopped ? server.pause() : server.freeze());
        const qint64 stall = longestStallDuring(1500, [&] {
            QVERIFY(live.checkIn("PD0XYZ"));
            QVERIFY(live.checkIn("PD0ABC"));
            const int abc = ronde::rowHolding(live.round(), "PD0ABC");
            QVERIFY(live.editSlot(abc, ronde::SlotField::Name, "Annie"));   // typed by the controller
        });
        const int xyz = ronde::rowHolding(live.round(), "PD0XYZ");
        const int abc = ronde::rowHolding(live.round(), "PD0ABC");
        const QString nameWhilePaused = live.round().rows[xyz].name;
        QVERIFY(stopped ? server.resume() : server.thaw());
        QVERIFY2(stall >= 0 && stall < NetworkWaitMs, qPrintable(QString::number(stall)));
        QVERIFY(xyz >= 0 && abc >= 0);
        QCOMPARE(nameWhilePaused, QString());

        QTRY_COMPARE_WITH_TIMEOUT(live.round().rows[xyz].name, QStringLiteral("Xander"), 20000);
        QCOMPARE(live.round().rows[xyz].qth, QStringLiteral("ZWOLLE"));
        QCOMPARE(live.round().rows[xyz].remark, QStringLiteral("QRP"));
        QTRY_COMPARE_WITH_TIMEOUT(live.round().rows[abc].qth, QStringLiteral("DELFT"), 20000);
        QCOMPARE(live.round().rows[abc].name, QStringLiteral("Annie"));
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Text2_%1").arg(xyz))->text(), QStringLiteral("Xander"));
        window.closeProgram();
    }

    // A search in the HAM-lijst the club server does not answer in time says
    // so: never "Niets gevonden", nor an offer to add a station that may well
    // be there. Asked again once the server answers, the station is found.
    void directorySearchTheServerDoesNotAnswerSaysSo()
    {
        OwnServer server;
        QVERIFY(server.started());
        const ServerAddress own = server.clubDatabase("nv_zoeken");
        QString error;
        auto database = testsupport::openForWindow(own, &error);
        QVERIFY2(database, qPrintable(error));
        testsupport::storeStations(*database, {{"PD0ABC", "Anna", "Delft"}, {"PD0XYZ", "Xander", "Zwolle"}});
        directory::Directory stations(*database);
        QTemporaryDir folder;
        directory::frmAmateur window(stations, folder.path());
        auto *text = window.findChild<QLineEdit *>("txtZoek");
        auto *search = window.findChild<QPushButton *>("Command1");
        QVERIFY(text && search);
        text->setText("PD0XYZ");

        QVERIFY(server.freeze());
        search->click();
        const QList<platform::Message> told = dialogs.messages;
        QVERIFY(server.thaw());
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().text, QStringLiteral("De clubdatabase geeft nu geen antwoord, dus er is niet gezocht. "
                                                   "Probeer het zo opnieuw."));
        QCOMPARE(told.first().buttons, platform::MessageButtons::Ok);

        bool found = false;
        for (int attempt = 0; attempt < 100 && !found; ++attempt) {
            dialogs.clear();
            search->click();
            found = dialogs.messages.isEmpty();
            if (!found)
                QTest::qWait(200);
        }
        QVERIFY(found);
        QCOMPARE(stations.records().text("naam"), QStringLiteral("Xander"));
    }
};

QTEST_MAIN(ClubRoundTest)
#include "test_clubround.moc"
