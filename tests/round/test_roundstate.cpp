// The live round's owner: every path from start to close as one table of
// (start, events) -> (mode, flag, what is stored), and the paths along which
// a net used to be lost or misplaced: a locked database, Ctrl+D on the live
// round, a stray key in a stored round, the home fields, the notes.

#include "app/frmNewOld.h"
#include "fakeplatform.h"
#include "maincontrols.h"
#include "notes/frmNotities.h"
#include "platform/modal.h"
#include "programfixture.h"
#include "sheetcontrols.h"
#include "round/checkin.h"
#include "round/frmDialog.h"
#include "round/frmToevoegen.h"
#include "round/liveround.h"
#include "round/turnsandmarks.h"
#include "round/typeahead.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace app;
using Mode = ronde::LiveRound::Mode;
using testsupport::FakePlatform;
using testsupport::Program;
using testsupport::headerBox;
using testsupport::mainButton;
using testsupport::menuItem;

namespace {

// Every stored round as "rondecall:call1,call2,..." (filled slots only), joined by "|".
QString storedRounds(const QString &folder)
{
    // Reads through a connection of its own, so the result is what reached the database file, not
    // what the window shows. A round R1 that also holds PA3ABC in its second slot comes back as
    // R1:R1,PA3ABC.
    QString error;
    auto db = store::Database::open(QDir(folder).filePath(store::DatabaseFileName), &error);
    // The error text takes the place of the rounds, so the comparison in the calling test fails
    // with the reason in its output.
    if (!db)
        return error;
    store::RecordSet set(*db, store::RondeTable, store::rondeColumns());
    set.open();
    QStringList rounds;
    for (int position = 0; position < set.count(); ++position) {
        set.moveTo(position);
        QStringList calls;
        for (int slot = 0; slot < 30; ++slot) {
            // Empty slots are skipped, so a gap does not show in the result: a round with slots 1
            // and 3 filled reads the same as one with slots 1 and 2 filled.
            const QString call = set.text(store::slotColumn(QStringLiteral("call"), slot));
            if (!call.isEmpty())
                calls << call;
        }
        rounds << set.text(QStringLiteral("rondecall")) + QLatin1Char(':') + calls.join(QLatin1Char(','));
    }
    return rounds.join(QLatin1Char('|'));
}

// Turns the mode into text, so that a table row can name it and a failed comparison prints a word.
// A value outside the three gives an empty string, which matches no row.
QString modeName(Mode mode)
{
    switch (mode) {
    case Mode::Idle: return QStringLiteral("Idle");
    case Mode::Entry: return QStringLiteral("Entry");
    case Mode::Viewing: return QStringLiteral("Viewing");
    }
    return QString();
}

} // namespace

// Each test gets a fresh folder and a fake platform from init(). start() fills the database and
// opens the window, run() plays one event by its name, and actInDialog() answers the dialogs that
// those events open. The station directory has to be set before start(), which stores it; the
// dialog answers are set by run() for each event.
class RoundStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fakes;
    std::unique_ptr<QTemporaryDir> dir;
    // Declared after the folder and the fakes, so it is destroyed before them; cleanup() also
    // resets it before the fakes.
    std::unique_ptr<Program> program;

    // What the welcome dialog and the start choice do when they open.
    QStringList welcomeScript;
    // "new", "old", or any other text for the close box. It stays set after use, while
    // welcomeScript is used up step by step.
    QString choiceAnswer;
    QList<QStringList> stations;   // the directory of the next start

    // Prepares the database with one program and runs the test in a second, so what the window
    // shows has come from the file. The returned window belongs to program and is gone after
    // cleanup().
    frmMain &start(const QStringList &storedCalls, const QString &oldFlag = QStringLiteral("uit"))
    {
        {
            // The block ends this first program before the second one opens the same folder.
            Program setup(dir->path());
            testsupport::storeRounds(*setup.database, storedCalls);
            testsupport::storeStations(*setup.database, stations);
            setup.context->settings.writeFlag(oldFlag);
        }
        program = std::make_unique<Program>(dir->path());
        frmMain &w = program->quietWindow();
        // Plays the start-up move to the latest round at once instead of waiting for its timer.
        // The dialog hook is set after it, so the script answers dialogs from the first event on.
        w.tmrRondeTick();
        platform::setModalHook([this](QDialog &dialog) { actInDialog(dialog); });
        return w;
    }

    // Called by the modal hook, and by itself when one welcome step has to be followed by another
    // on the same dialog. Dialogs of other types than the three handled here are left as they are.
    void actInDialog(QDialog &dialog)
    {
        if (auto *choice = qobject_cast<frmNewOld *>(&dialog)) {
            if (choiceAnswer == "new")
                choice->OKButton->click();
            else if (choiceAnswer == "old")
                choice->CancelButton->click();
            else
                choice->reject();   // its close box
            return;
        }
        if (auto *welcome = qobject_cast<ronde::frmDialog *>(&dialog)) {
            // A script that has run out means Escape, so a welcome dialog that opens unexpectedly
            // is closed rather than left waiting.
            const QString step = welcomeScript.isEmpty() ? QStringLiteral("escape") : welcomeScript.takeFirst();
            if (step == "begin") {
                welcome->Text1->setText("PB9Q");
                welcome->Text2->setText("Jos");
                welcome->OKButton->click();
            } else if (step == "escape") {
                QTest::keyClick(welcome->Text1, Qt::Key_Escape);
            } else if (step == "tick") {
                // The start-up move to the latest round comes while the dialog is open.
                program->main->tmrRondeTick();
                // A tick does not close the dialog, so the next step is played on it: tick+begin
                // first moves through the rounds, then fills in the call and the name.
                actInDialog(*welcome);
            } else if (step.startsWith("choice:")) {
                // The start choice comes up over the open welcome dialog.
                choiceAnswer = step.mid(7);
                // The start choice opens inside this call, so the hook enters actInDialog() a
                // second time, now with the frmNewOld, before the call returns.
                program->main->startupTimerTick();
                // After "old" the welcome dialog is closed and the rest of the script stays
                // unused. After "new" it is still open, and the next step has to end it.
                if (welcome->isVisible())
                    actInDialog(*welcome);
            }
            return;
        }
        if (qobject_cast<ronde::frmToevoegen *>(&dialog))
            dialog.reject();   // Escape: the series ends
    }

    // The add window closed by the scripted Escape goes at the event loop's
    // next turn; offscreen nothing hands the keyboard back to the sheet, as
    // the window manager does on a desktop.
    static void settleAfterSeries(frmMain &w)
    {
        // The wait lets the event loop carry out the pending close before the window is activated.
        // A failed check returns only from this helper: the calling test runs on, already marked
        // as failed.
        QTest::qWait(100);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    // Events are text, so a table row can list them; what follows the colon is the answer or the
    // script. For ctrl+s:tick+begin the prefix of seven characters is cut off first, so only the
    // rest is split at the plus, into tick and begin.
    void run(frmMain &w, const QString &event)
    {
        if (event.startsWith("choice:")) {
            choiceAnswer = event.mid(7);
            w.startupTimerTick();
        } else if (event.startsWith("ctrl+s:")) {
            welcomeScript = event.mid(7).split('+');
            menuItem(w, "nieuweronde")->trigger();
        } else if (event.startsWith("choice-new:")) {
            // Both answers are set before the tick, because the start choice and the welcome
            // dialog it leads to open one after the other inside that single call.
            choiceAnswer = "new";
            welcomeScript = event.mid(11).split('+');
            w.startupTimerTick();
        } else if (event.startsWith("in:")) {
            // The entry is placed without asking canCheckIn() first, so in a mode that takes no
            // check-ins the program itself has to drop the call.
            w.checkIn().placeEntry(event.mid(3));
            // The series ends here, as after Escape in the add window.
            w.checkIn().tmrToeVoeg->stop();
            w.checkIn().typeAhead().end(false);
        } else if (event == "first") {
            w.rounds().moveFirst();
        } else if (event == "last") {
            w.rounds().moveLast();
        } else if (event.startsWith("ctrl+d")) {
            // A bare ctrl+d queues no answer, for the row in which no question may come. An answer
            // has to be queued before the menu item is triggered, since the question is put and
            // answered inside that call.
            if (event == "ctrl+d:no")
                fakes->dialogs.answers.enqueue(platform::MessageAnswer::No);
            else if (event == "ctrl+d:yes")
                fakes->dialogs.answers.enqueue(platform::MessageAnswer::Yes);
            menuItem(w, "verwijderronde")->trigger();
        } else {
            QFAIL(qPrintable("unknown event " + event));
        }
    }

private slots:
    void init()
    {
        // Sets one locale for the whole test, so texts that depend on it do not vary with the
        // machine.
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        fakes = std::make_unique<FakePlatform>();
        // Replacing the object also removes the folder of the test before; by then cleanup() has
        // ended the program that used it.
        dir = std::make_unique<QTemporaryDir>();
        welcomeScript.clear();
        choiceAnswer.clear();
        stations.clear();
        platform::setModalHook({});
    }
    void cleanup()
    {
        // The hook refers to this object and its scripts, so it goes before the program is torn
        // down: a dialog at shutdown is then not answered from a leftover script.
        platform::setModalHook({});
        program.reset();
        fakes.reset();
    }

    // Mode, check-in and flag are the state expected while the window is still open; the stored
    // rounds and the saved message are looked at after it has closed.
    void everyPathEndsInTheRightModeAndRound_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("oldFlag");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("canCheckIn");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("rounds");   // stored after the close
        QTest::addColumn<bool>("savedMessage");

        const QStringList r1 = {"R1"};
        // PB9Q comes from the welcome dialog and becomes both the rondecall and the first slot, so
        // PA3ABC lands in the second slot: PB9Q:PB9Q,PA3ABC.
        QTest::newRow("start choice new, begin, check-in")
            << r1 << "uit" << QStringList{"choice-new:begin", "in:PA3ABC"}
            << "Entry" << true << "aan" << "R1:R1|PB9Q:PB9Q,PA3ABC" << true;
        QTest::newRow("start choice new, Escape in the welcome dialog")
            << r1 << "uit" << QStringList{"choice-new:escape", "in:PA3ABC"}
            << "Viewing" << false << "uit" << "R1:R1" << false;
        QTest::newRow("start choice old: no check-in anywhere")
            << r1 << "uit" << QStringList{"choice:old", "in:PA3ABC"}
            << "Viewing" << false << "uit" << "R1:R1" << false;
        // Closing the choice leaves the mode Idle with check-in allowed. PA3ABC then makes R1 the
        // live round, which moves the mode to Entry and the flag to aan.
        QTest::newRow("start choice closed: the first check-in takes the shown round")
            << r1 << "uit" << QStringList{"choice:close", "in:PA3ABC"}
            << "Entry" << true << "aan" << "R1:R1,PA3ABC" << true;
        // The flag aan is left over from before this start. The message depends on a net held in
        // this run, not on the flag, so closing in Idle gives none.
        QTest::newRow("start choice closed, nothing done, old flag aan: no saved message")
            << r1 << "aan" << QStringList{"choice:close"}
            << "Idle" << true << "aan" << "R1:R1" << false;
        // Idle alone does not decide about check-in: there is no shown round to take here, so
        // canCheckIn() is false where the row above, with R1, has true.
        QTest::newRow("empty database, start choice closed: check-ins go nowhere")
            << QStringList{} << "aan" << QStringList{"choice:close", "in:PA3ABC"}
            << "Idle" << false << "aan" << "" << false;
        QTest::newRow("empty database, new round")
            << QStringList{} << "uit" << QStringList{"choice-new:begin", "in:PA3ABC"}
            << "Entry" << true << "aan" << "PB9Q:PB9Q,PA3ABC" << true;
        QTest::newRow("Ctrl+S mid-net, Escape: back to the live round in entry")
            << r1 << "uit" << QStringList{"choice-new:begin", "in:PA3ABC", "ctrl+s:escape", "in:PD1XYZ"}
            << "Entry" << true << "aan" << "R1:R1|PB9Q:PB9Q,PA3ABC,PD1XYZ" << true;
        QTest::newRow("Ctrl+S mid-net, begin: the next round is live")
            << r1 << "uit" << QStringList{"choice-new:begin", "in:PA3ABC", "ctrl+s:begin", "in:PD1XYZ"}
            << "Entry" << true << "aan" << "R1:R1|PB9Q:PB9Q,PA3ABC|PB9Q:PB9Q,PD1XYZ" << true;
        // ON4OLD is refused while R1 is shown and may turn up in neither round. Moving to the last
        // round restores Entry, so PD1XYZ follows PA3ABC.
        QTest::newRow("browsing back during a net views, browsing forward returns")
            << r1 << "uit" << QStringList{"choice-new:begin", "in:PA3ABC", "first", "in:ON4OLD", "last", "in:PD1XYZ"}
            << "Entry" << true << "aan" << "R1:R1|PB9Q:PB9Q,PA3ABC,PD1XYZ" << true;
        // Viewing describes the round that is shown. The net itself is still running, so the flag
        // stays aan and closing still reports the save.
        QTest::newRow("browsing to a stored round ends check-ins there")
            << r1 << "uit" << QStringList{"choice-new:begin", "in:PA3ABC", "first", "in:ON4OLD"}
            << "Viewing" << false << "aan" << "R1:R1|PB9Q:PB9Q,PA3ABC" << true;
        QTest::newRow("Ctrl+D on the live round answered No keeps it")
            << r1 << "uit" << QStringList{"choice-new:begin", "in:PA3ABC", "ctrl+d:no", "in:PD1XYZ"}
            << "Entry" << true << "aan" << "R1:R1|PB9Q:PB9Q,PA3ABC,PD1XYZ" << true;
        // With the live round gone the flag drops to uit and R1 is shown for viewing, so PD1XYZ
        // has nowhere to go and closing has no net to report.
        QTest::newRow("Ctrl+D on the live round answered Yes: no mode points at it")
            << r1 << "uit" << QStringList{"choice-new:begin", "in:PA3ABC", "ctrl+d:yes", "in:PD1XYZ"}
            << "Viewing" << false << "uit" << "R1:R1" << false;
        // Removing R1 does not end the net: without a move to the last round the mode is Entry
        // again, and PD1XYZ reaches the live round.
        QTest::newRow("Ctrl+D on a stored round while a net runs: no question, the net goes on")
            << QStringList{"R1", "R2"} << "uit" << QStringList{"choice-new:begin", "in:PA3ABC", "first", "ctrl+d", "in:PD1XYZ"}
            << "Entry" << true << "aan" << "R2:R2|PB9Q:PB9Q,PA3ABC,PD1XYZ" << true;
        QTest::newRow("Ctrl+S during start-up, then Oud bekijken closes the welcome dialog")
            << r1 << "uit" << QStringList{"ctrl+s:choice:old+begin", "in:PA3ABC"}
            << "Viewing" << false << "uit" << "R1:R1" << false;
        // The tick runs while the welcome dialog is open; the new round must still come after R1
        // and R2 and be the one that takes PA3ABC.
        QTest::newRow("Ctrl+S before the start-up move to the latest round")
            << QStringList{"R1", "R2"} << "uit" << QStringList{"ctrl+s:tick+begin", "in:PA3ABC"}
            << "Entry" << true << "aan" << "R1:R1|R2:R2|PB9Q:PB9Q,PA3ABC" << true;
        // The answer "old" is ready but not asked for: with a net running, the tick has to leave
        // mode and round alone.
        QTest::newRow("a net begun with Ctrl+S during start-up gets no start choice")
            << r1 << "uit" << QStringList{"ctrl+s:begin", "choice:old", "in:PA3ABC"}
            << "Entry" << true << "aan" << "R1:R1|PB9Q:PB9Q,PA3ABC" << true;
        // Two requests for a new round overlap, one from the menu and one from the start choice,
        // yet only one PB9Q round may be stored.
        QTest::newRow("Ctrl+S during start-up, then Nieuwe Ronde keeps the one new round")
            << r1 << "uit" << QStringList{"ctrl+s:choice:new+begin", "in:PA3ABC"}
            << "Entry" << true << "aan" << "R1:R1|PB9Q:PB9Q,PA3ABC" << true;
    }
    void everyPathEndsInTheRightModeAndRound()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, oldFlag);
        QFETCH(QStringList, events);
        QFETCH(QString, mode);
        QFETCH(bool, canCheckIn);
        QFETCH(QString, flag);
        QFETCH(QString, rounds);
        QFETCH(bool, savedMessage);

        frmMain &w = start(stored, oldFlag);
        for (const QString &event : events)
            run(w, event);
        QVERIFY(!w.findChild<ronde::frmDialog *>());   // no welcome dialog left open
        QCOMPARE(modeName(w.liveRound().mode()), mode);
        QCOMPARE(w.liveRound().canCheckIn(), canCheckIn);
        // The button has to follow canCheckIn(), so the user can see beforehand that a check-in
        // would be refused.
        QCOMPARE(mainButton(w, "Command1")->isEnabled(), canCheckIn);
        QCOMPARE(w.context().settings.flag(), flag);
        // Messages from the events are dropped, so the search below sees only what closing the
        // window reports.
        fakes->dialogs.clear();
        w.close();
        // Read while the program object still exists, so the data has to be in the file once
        // close() returns.
        QCOMPARE(storedRounds(dir->path()), rounds);
        bool saved = false;
        for (const platform::Message &m : fakes->dialogs.messages)
            saved = saved || m.text.startsWith("Ronde is opgeslagen!");
        QCOMPARE(saved, savedMessage);
    }

    void deletingTheLiveRoundAsksFirst()
    {
        frmMain &w = start({"R1"});
        run(w, "choice-new:begin");
        // A filled-in round number does not alter the question: the text expected below has no
        // number in it.
        headerBox(w, "txtRondeNR")->setText("2");
        fakes->dialogs.answers.enqueue(platform::MessageAnswer::No);
        menuItem(w, "verwijderronde")->trigger();
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        const platform::Message &asked = fakes->dialogs.messages[0];
        QCOMPARE(asked.text, QStringLiteral("Dit is de ronde die je nu voert. Weet je zeker dat je deze ronde wilt verwijderen?"));
        QCOMPARE(asked.title, QStringLiteral("Verwijder onderliggende ronde"));
        QCOMPARE(asked.buttons, platform::MessageButtons::YesNoSafe);
        QCOMPARE(headerBox(w, "txtNetvoerderCall")->text(), QStringLiteral("PB9Q"));
    }

    // A second program holds the write lock for about three seconds during a
    // net: the notice shows, nothing typed meanwhile is lost, the notice goes.
    void aLockedDatabaseDelaysSavingButLosesNothing()
    {
        frmMain &w = start({"R1"});
        run(w, "choice-new:begin");
        // A save that succeeds first shows that the later failure comes from the lock, and that
        // the test begins with the notice hidden.
        QVERIFY(w.liveRound().saveNow());
        auto *notice = w.findChild<QLabel *>("lblSaveNotice");
        QVERIFY(notice && notice->isHidden());

        const QString lockerName = QStringLiteral("second-program");
        {
            // The block destroys the query and the connection before removeDatabase() is called;
            // Qt would otherwise report the connection as still in use.
            QSqlDatabase locker = QSqlDatabase::addDatabase("QSQLITE", lockerName);
            locker.setDatabaseName(QDir(dir->path()).filePath(store::DatabaseFileName));
            QVERIFY(locker.open());
            QSqlQuery lock(locker);
            // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write, and
            // holds it until the COMMIT below.
            QVERIFY2(lock.exec("BEGIN IMMEDIATE"), qPrintable(lock.lastError().text()));

            QElapsedTimer locked;
            locked.start();
            // The pauses spread the three check-ins over about 0.9 seconds of the lock, so calls
            // keep coming in while no save can succeed.
            for (const QString &call : {"PA3ABC", "PD1XYZ", "ON4NEW"}) {
                run(w, "in:" + call);
                QTest::qWait(300);
            }
            // Rows count from 0 and columns from 1, so the remark in row 1 is read back below from
            // on2.
            testsupport::sheetBox(w, "Text4", 1)->setText("Typt tijdens de blokkade");
            QTRY_VERIFY_WITH_TIMEOUT(!notice->isHidden(), 3000);
            QCOMPARE(notice->text(), QStringLiteral("Ronde nog niet opgeslagen — database bezet"));
            QCOMPARE(w.liveRound().saveNotice(), notice->text());
            // A write against the lock gives up quickly: the window never hangs for seconds.
            QElapsedTimer attempt;
            attempt.start();
            QVERIFY(!w.liveRound().saveNow());
            QVERIFY2(attempt.elapsed() < 1500, qPrintable(QString::number(attempt.elapsed())));
            // Waits out the rest of the three seconds since locking: with 2200 ms passed that is
            // 800 ms. qMax keeps the wait from going negative when more time has passed.
            QTest::qWait(int(qMax<qint64>(0, 3000 - locked.elapsed())));
            QVERIFY(!notice->isHidden());
            QVERIFY(lock.exec("COMMIT"));
            locker.close();
        }
        QSqlDatabase::removeDatabase(lockerName);

        // No save is asked for after the COMMIT: the program has to try again by itself, and the
        // notice goes once that succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(notice->isHidden(), 3000);
        QVERIFY(w.liveRound().saveNotice().isEmpty());
        QCOMPARE(storedRounds(dir->path()), QStringLiteral("R1:R1|PB9Q:PB9Q,PA3ABC,PD1XYZ,ON4NEW"));
        QCOMPARE(testsupport::storedValue(dir->path(), 1, "on2"), QStringLiteral("Typt tijdens de blokkade"));
    }

    void noticeNamesTheCause_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("notice");
        // This text and the next carry a tail after the cause, so the cause has to be recognised
        // inside the text, not by comparing the whole.
        QTest::newRow("locked") << "database is locked Unable to fetch row"
                                << "Ronde nog niet opgeslagen — database bezet";
        QTest::newRow("full") << "database or disk is full Unable to fetch row"
                              << "Ronde nog niet opgeslagen — schijf vol";
        QTest::newRow("read-only") << "attempt to write a readonly database"
                                   << "Ronde nog niet opgeslagen — database alleen-lezen";
        // An error without a notice of its own is repeated between brackets, so the cause is not
        // lost.
        QTest::newRow("other") << "disk I/O error" << "Ronde nog niet opgeslagen — schrijffout (disk I/O error)";
    }
    void noticeNamesTheCause()
    {
        QFETCH(QString, error);
        QFETCH(QString, notice);
        QCOMPARE(ronde::LiveRound::noticeFor(error), notice);
    }

    // A key in a call box of a stored round asks before it empties the row.
    void aStrayKeyInAStoredRoundAsksFirst_data()
    {
        QTest::addColumn<platform::MessageAnswer>("answer");
        QTest::addColumn<QString>("left");
        // Whatever the answer, the typed A itself does not end up in the box: it holds R1 or
        // nothing.
        QTest::newRow("No keeps the participant") << platform::MessageAnswer::No << "R1";
        QTest::newRow("Yes empties the row") << platform::MessageAnswer::Yes << "";
    }
    void aStrayKeyInAStoredRoundAsksFirst()
    {
        QFETCH(platform::MessageAnswer, answer);
        QFETCH(QString, left);
        frmMain &w = start({"R1"});
        run(w, "choice:old");
        // Focus and keys need an active window, so it is shown and waited for first.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        testsupport::sheetBox(w, "Text1", 0)->setFocus();
        // Queued before the key is sent, because the question is put and answered while the key is
        // being handled.
        fakes->dialogs.answers.enqueue(answer);
        QTest::keyClick(testsupport::sheetBox(w, "Text1", 0), Qt::Key_A);
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QCOMPARE(fakes->dialogs.messages[0].text, QStringLiteral("Wil je R1 uit deze ronde verwijderen?"));
        QCOMPARE(fakes->dialogs.messages[0].buttons, platform::MessageButtons::YesNoSafe);
        QCOMPARE(testsupport::sheetBox(w, "Text1", 0)->text(), left);
    }

    // The same key as in the stored round, now in the net itself: PA3ABC in row 1 goes at once,
    // without a question, and the typed A does not stay behind.
    void aKeyInACallBoxOfTheLiveRoundEmptiesItAsBefore()
    {
        frmMain &w = start({"R1"});
        run(w, "choice-new:begin");
        run(w, "in:PA3ABC");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        settleAfterSeries(w);
        testsupport::sheetBox(w, "Text1", 1)->setFocus();
        QTest::keyClick(testsupport::sheetBox(w, "Text1", 1), Qt::Key_A);
        QVERIFY(fakes->dialogs.messages.isEmpty());
        QCOMPARE(testsupport::sheetBox(w, "Text1", 1)->text(), QString());
    }

    // Moves grey rows (a stored listening mark) and disable buttons (leaving
    // the live round): wherever the focus was, it must not move on into a
    // call box by itself, where the next key would empty a slot.
    void focusNeverLandsInACallBoxAfterAMove_data()
    {
        // Besides the two buttons, the names belong to rows 0 and 29, the rows that carry a
        // listening mark in R1.
        QTest::addColumn<QString>("focused");
        for (const char *name : {"Command1", "Command3", "Text2_0", "Text4_0", "Check1_0", "Check2_0", "Text4_29"})
            QTest::newRow(name) << name;
    }
    void focusNeverLandsInACallBoxAfterAMove()
    {
        QFETCH(QString, focused);
        {
            // R1 is stored here and not by start(), because its marks have to be in the database
            // before the window opens: luis1 and luis30 belong to rows 0 and 29.
            Program setup(dir->path());
            testsupport::storeRounds(*setup.database, {"R1"});
            QSqlQuery mark(setup.database->sql());
            QVERIFY(mark.exec("UPDATE ronde SET luis1 = 1, luis30 = 1, call30 = 'PA9Z' WHERE rondecall = 'R1'"));
        }
        frmMain &w = start({});
        run(w, "choice-new:begin");
        run(w, "in:PA3ABC");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        settleAfterSeries(w);
        // This local name hides start() for the rest of the test, so the window has to be opened
        // before it.
        auto *start = w.findChild<QWidget *>(focused);
        QVERIFY(start);
        start->setFocus();
        // If the widget had not taken the focus, the checks below could pass without testing
        // anything.
        QCOMPARE(QApplication::focusWidget(), start);
        w.rounds().moveFirst();
        QCOMPARE(w.liveRound().mode(), Mode::Viewing);
        // Qt passes the focus on when the focused widget is disabled, and a call box may be next
        // in line, so each of them is checked.
        for (QLineEdit *call : testsupport::callBoxes(w))
            QVERIFY2(QApplication::focusWidget() != call, qPrintable(call->objectName()));
        w.rounds().moveLast();
        QCOMPARE(w.liveRound().mode(), Mode::Entry);
        for (QLineEdit *call : testsupport::callBoxes(w))
            QVERIFY2(QApplication::focusWidget() != call, qPrintable(call->objectName()));
    }

    void aNewRoundStartsClean()
    {
        frmMain &w = start({"R1"});
        run(w, "choice-new:begin");
        run(w, "in:PA3ABC");
        run(w, "in:PD1XYZ");
        // Row 1, PA3ABC, gets two turns, and row 2, PD1XYZ, gets a mark, so the checks after the
        // new round have something that must have been cleared.
        w.turns().giveTurn(1);
        w.turns().giveTurn(1);
        testsupport::markBox(w, "Check1", 2)->setChecked(true);
        run(w, "ctrl+s:begin");
        for (int row = 0; row < 30; ++row) {
            QCOMPARE(testsupport::turnButton(w, row)->text(), QStringLiteral("Beurt"));
            QVERIFY(!testsupport::turnButton(w, row)->font().bold());
            QVERIFY(!testsupport::markBox(w, "Check1", row)->isChecked());
            QVERIFY(testsupport::turnButton(w, row)->isEnabled());
            QVERIFY(testsupport::sheetBox(w, "Text1", row)->palette().color(QPalette::Base) != ronde::TurnsAndMarks::activeRowColour());
        }
        // Escape after Ctrl+S goes back to the net with its turns as they were.
        w.turns().giveTurn(0);
        // Row 0 of the second net has had one turn. A caption without a number would mean that
        // merely opening the welcome dialog had cleared the turns.
        run(w, "ctrl+s:escape");
        QCOMPARE(testsupport::turnButton(w, 0)->text(), QStringLiteral("Beurt  1"));
    }

    // The grid edited and left for a menu or shortcut: its rule runs before
    // a new round, a check-in or the basis file use it.
    void homeFieldRulesRunBeforeUse_data()
    {
        QTest::addColumn<QString>("use");
        QTest::newRow("new round") << "ctrl+s:begin";
        QTest::newRow("check-in") << "in:PA3ABC";
        QTest::newRow("close") << "close";
    }
    void homeFieldRulesRunBeforeUse()
    {
        QFETCH(QString, use);
        // Set before start(), which stores the directory. Both calls have a grid there, so a
        // distance can be worked out for either of them.
        stations = {{"PA3ABC", "JAN", "ZWOLLE", "JO32ce", ""}, {"PB9Q", "JOS", "DORP", "JO22aa", ""}};
        frmMain &w = start({"R1"});
        run(w, "choice:close");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The focus stays in the grid box: the shortcut or menu is used from there.
        headerBox(w, "txtGridHome")->setFocus();
        headerBox(w, "txtGridHome")->selectAll();
        // With blanks around it and its letters in mixed case, the text differs from the normal
        // form JO32cd, so the checks below show whether the rule ran.
        QTest::keyClicks(headerBox(w, "txtGridHome"), " jo32CD ");
        QCOMPARE(w.locatorPanel().txtLoc[0], QStringLiteral("JO32cd"));   // the stored one, as loaded
        // The loaded value already equals the expected one; overwriting it makes the later
        // comparison prove that the rule wrote it anew.
        w.locatorPanel().txtLoc[0] = "stale";
        if (use == "close") {
            w.close();
            // The context belongs to program, so the saved fields can still be read after the
            // window has closed.
            QCOMPARE(program->context->settings.stationFields().gridHome, QStringLiteral("JO32cd"));
            return;
        }
        run(w, use);
        QCOMPARE(headerBox(w, "txtGridHome")->text(), QStringLiteral("JO32cd"));
        QCOMPARE(w.locatorPanel().txtLoc[0], QStringLiteral("JO32cd"));
        // A check-in lands behind R1 in row 1, while a new round has PB9Q in row 0; the distance
        // is looked for in that row.
        const int row = use == "in:PA3ABC" ? 1 : 0;
        QVERIFY2(!testsupport::sheetBox(w, "Text5", row)->text().isEmpty(), "the distance comes from the normalised grid");
    }

    // Notes typed into a database whose notes table has no row are stored.
    void notesAreKeptWhenTheTableHadNoRow()
    {
        Program setup(dir->path());
        QSqlQuery empty(setup.database->sql());
        QVERIFY(empty.exec("DELETE FROM notes"));
        {
            notes::frmNotities window(*setup.database, nullptr);
            window.txtNot(1)->setPlainText("Eerst getypt");
            // The timer's handler is called directly, after the typing, because this late move is
            // what could replace text already in the box.
            window.tmrOpstart_Timer();   // the move to the last row 444 ms after opening
            QCOMPARE(window.txtNot(1)->toPlainText(), QStringLiteral("Eerst getypt"));
            window.txtNot(2)->setPlainText("Daarna");
            window.Command1_Click();
        }
        QSqlQuery stored(setup.database->sql());
        QVERIFY(stored.exec("SELECT n1, n2 FROM notes"));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), QStringLiteral("Eerst getypt"));
        QCOMPARE(stored.value(1).toString(), QStringLiteral("Daarna"));
        // One row has to hold both texts; a second would mean that what was typed before and after
        // the move had been stored apart.
        QVERIFY(!stored.next());
    }

    // Slots of the live round announce their calls; other rounds do not.
    void slotSignalsFollowTheLiveRoundOnly()
    {
        frmMain &w = start({"R1"});
        run(w, "choice-new:begin");
        // The spies are attached after the round has begun, so the controller's own call is not
        // counted.
        QSignalSpy placed(&w.liveRound(), &ronde::LiveRound::callPlaced);
        QSignalSpy emptied(&w.liveRound(), &ronde::LiveRound::slotEmptied);
        run(w, "in:pa3abc");
        QCOMPARE(placed.size(), 1);
        // The signal numbers slots from 1, so row 1 is announced as 2, and it carries the call in
        // capitals, not as typed.
        QCOMPARE(placed[0], (QVariantList{2, QStringLiteral("PA3ABC")}));
        testsupport::sheetBox(w, "Text1", 1)->clear();
        QCOMPARE(emptied.size(), 1);
        QCOMPARE(emptied[0], QVariantList{2});
        run(w, "first");
        testsupport::sheetBox(w, "Text1", 0)->clear();   // a stored round: no signal
        QCOMPARE(emptied.size(), 1);
    }
};

// Makes a QApplication, which the windows in these tests need. The moc include after it is there
// because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(RoundStateTest)
#include "test_roundstate.moc"
