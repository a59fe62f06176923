/*
 * Drives the main window through a whole round without a user, and checks the sheet, the dialogs
 * and the database after each step. init() sets up a fake platform, a fixed clock and an empty
 * folder; start() or startInEntry() then builds a Program on that folder and returns its window.
 * The tests act on widgets or call the handlers directly, and read the result back from the live
 * round, the widgets, the fake's recorded dialogs or the stored rounds. Modal windows are played
 * by a hook, message boxes by queued answers. The program has to go before the fakes it runs on.
 */
#include "settings/webaddresses.h"
#include "fakeplatform.h"
#include "maincontrols.h"
#include "platform/modal.h"
#include "platform/twips.h"
#include "programfixture.h"
#include "sheetcontrols.h"
#include "app/frmNewOld.h"
#include "round/checkin.h"
#include "round/frmDialog.h"
#include "store/historystore.h"
#include "store/roundturnsstore.h"
#include "round/frmToevoegen.h"
#include "round/liveround.h"
#include "store/roundturnsstore.h"
#include "round/roundtiming.h"
#include "round/sheetrows.h"
#include "round/turnsandmarks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include "platform/recordnavigator.h"

using namespace app;
using testsupport::FakePlatform;
using testsupport::Program;
using testsupport::headerBox;
using testsupport::mainButton;
using testsupport::mainLabel;
using testsupport::progressBar;
using testsupport::navigator;
using testsupport::menuItem;

class LiveRoundTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fakes;
    // Holds the database of the running test. init() replaces it, so each test begins with an
    // empty folder. It is declared before program, so it is also destroyed after it and the folder
    // outlives the program that has files in it.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Program> program;

    // Calling it again within a test destroys the earlier program, and with it the window an
    // earlier reference points to. The rounds a test needs are therefore stored beforehand through
    // a separate Program.
    frmMain &start()
    {
        program = std::make_unique<Program>(dir->path());
        // The stations differ on purpose. PD1XYZ has no grid, so its distance stays empty; QQ1MAK
        // has a stored remark that the sheet replaces with a text of its own; PA0NET has no remark
        // and serves as the controller. Changing a field here changes what
        // checkInSeriesByKeyboard() expects.
        testsupport::storeStations(*program->database,
                                   {{"PA3ABC", "JAN", "ZWOLLE", "JO32ce", "Bouwt antennes"},
                                    {"PD1XYZ", "PIET", "ARNHEM", "", "Geen grid"},
                                    {"QQ1MAK", "MAKER", "ERGENS", "JO22xx", "Iets anders"},
                                    {"PA0NET", "KEES", "ENSCHEDE", "JO32cd", ""}});
        return program->quietWindow();
    }

    // Started with a new round on the sheet, as after "Nieuwe Ronde".
    frmMain &startInEntry()
    {
        frmMain &w = start();
        // QVERIFY returns without a value, which a function returning a reference cannot do, so a
        // failure here stops the whole run with qFatal.
        if (!w.liveRound().beginNew())
            qFatal("no new round");
        return w;
    }

    // Types a line of keys into the open add window and presses Enter, or Escape.
    static void typeInAddWindow(QDialog &dialog, const QString &text, Qt::Key finish = Qt::Key_Return)
    {
        auto *entry = dialog.findChild<QLineEdit *>("Text1");
        // An empty text sends no keys at all, so with Escape as the finish key the window gets
        // just that Escape.
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, finish);
    }

private slots:
    // QtTest runs init() before and cleanup() after every test function, and again for each row of
    // a data-driven one, also when the test in between failed.
    void init()
    {
        // Pins the default locale, so that dates formatted with it do not follow the machine's
        // language. The tests compare with Dutch text such as "maandag 03 februari 2025".
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        fakes = std::make_unique<FakePlatform>();
        // Several expected texts hang on this moment: the date in the header, "gestart om 19:30
        // uur", and the end time 20:15 that follows from it with 45 planned minutes.
        fakes->clock.setLocal(QDateTime(QDate(2025, 2, 3), QTime(19, 30, 0)), 3600);
        dir = std::make_unique<QTemporaryDir>();
        platform::setModalHook({});
    }
    void cleanup()
    {
        // The hooks are lambdas that capture the test's local variables by reference. Those are
        // gone by now, so the hook is dropped before the program is torn down and could still open
        // a window.
        platform::setModalHook({});
        // The program goes first, while the fake dialogs and clock it works with still exist.
        program.reset();
        fakes.reset();
    }

    void welcomeDialogEnablesBeginRoundFromThreeLetters()
    {
        frmMain &w = start();
        const auto welcome = w.makeWelcomeDialog();
        ronde::frmDialog &dialog = *welcome;
        // Two conditions together enable the button: a call, and a name of at least three letters.
        // "PB9Q" with "Jo" is not enough, "Jos" is, and emptying the call disables the button
        // again although the name still fits.
        QVERIFY(!dialog.OKButton->isEnabled());
        dialog.Text1->setText("PB9Q");
        dialog.Text2->setText("Jo");
        QVERIFY(!dialog.OKButton->isEnabled());
        dialog.Text2->setText("Jos");
        QVERIFY(dialog.OKButton->isEnabled());
        dialog.Text1->clear();
        QVERIFY(!dialog.OKButton->isEnabled());
    }

    void escapeInTheWelcomeDialogDropsTheNewRound()
    {
        // A second Program on the same folder stores the rounds before start() opens it, so the
        // window finds them from the beginning. It is a local and is destroyed before cleanup()
        // ends the program under test.
        Program setup(dir->path());
        testsupport::storeRounds(*setup.database, {"R1", "R2"});
        frmMain &w = start();
        w.tmrRondeTick();
        {
            // Making the dialog is what begins the round: before any key is typed the number is
            // already 3 and the mode is Entry. The block ends the dialog's life before the checks
            // that follow.
            const auto welcome = w.makeWelcomeDialog();
            ronde::frmDialog &dialog = *welcome;
            QCOMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("3"));
            QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Entry);
            QTest::keyClick(dialog.Text1, Qt::Key_Escape);
        }
        QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Viewing);
        // Round 3 must leave no trace: the count is back at the two stored rounds, round 2 shows
        // again, and the buttons for adding and for wiping are disabled as they are for a round
        // that is merely viewed.
        QCOMPARE(w.rounds().count(), 2);
        QCOMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("2"));
        QCOMPARE(headerBox(w, "txtNetvoerderCall")->text(), QStringLiteral("R2"));
        QVERIFY(!mainButton(w, "Command1")->isEnabled());
        QVERIFY(!mainButton(w, "Command3")->isEnabled());
    }

    void newRoundFromTheStartChoice()
    {
        Program setup(dir->path());
        testsupport::storeRounds(*setup.database, {"R1", "R2"});
        frmMain &w = start();
        w.tmrRondeTick();
        QStringList seen;
        // The hook gets each modal window in turn and plays the user: OK in the start choice, then
        // Escape in the welcome dialog that follows from it. A failing QVERIFY or QCOMPARE in here
        // returns from the lambda, not from the test.
        platform::setModalHook([&](QDialog &dialog) {
            seen << dialog.objectName();
            if (auto *choice = qobject_cast<app::frmNewOld *>(&dialog)) {
                choice->OKButton->click();
            } else if (auto *welcome = qobject_cast<ronde::frmDialog *>(&dialog)) {
                // The start choice has to be gone or hidden by the time the welcome dialog
                // appears, or two windows would ask for an answer at once.
                QVERIFY(!w.startChoice() || !w.startChoice()->isVisible());
                QCOMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("3"));
                QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Entry);
                QCOMPARE(w.context().settings.flag(), QStringLiteral("aan"));
                QVERIFY(w.rounds().isAdding());
                QVERIFY(mainButton(w, "Command1")->isEnabled() && mainButton(w, "Command3")->isEnabled());
                QTest::keyClick(welcome->Text1, Qt::Key_Escape);
            }
        });
        w.startupTimerTick();
        // The exact list proves both the order and that neither window came up twice.
        QCOMPARE(seen, (QStringList{"frmNewOld", "frmDialog"}));
        QCOMPARE(w.rounds().count(), 2);
        QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Viewing);
    }

    void newRoundFromTheMenuStoresTheShownRoundFirst()
    {
        frmMain &w = start();
        QVERIFY(w.liveRound().beginNew());
        headerBox(w, "txtNetvoerderCall")->setText("PA0NET");
        testsupport::sheetBox(w, "Text1", 0)->setText("PA0NET");
        platform::setModalHook([&](QDialog &dialog) {
            if (auto *welcome = qobject_cast<ronde::frmDialog *>(&dialog)) {
                // By the time the dialog shows, round 1 is counted as stored and the sheet is
                // already empty for round 2. No saveNow() was called before, so the menu action
                // itself has to store the shown round.
                QCOMPARE(w.rounds().count(), 1);
                QCOMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("2"));
                QCOMPARE(testsupport::sheetBox(w, "Text1", 0)->text(), QString());
                QTest::keyClick(welcome->Text1, Qt::Key_Escape);
            }
        });
        menuItem(w, "nieuweronde")->trigger();
        QCOMPARE(w.rounds().count(), 1);
        // After the Escape round 1 comes back from what was stored, with the call that was typed
        // before the menu was used.
        QCOMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("1"));
        QCOMPARE(testsupport::sheetBox(w, "Text1", 0)->text(), QStringLiteral("PA0NET"));
    }

    // The header boxes show the header of the round shown, and what is
    // typed into them goes into that round only, as a request of the live round.
    void theHeaderBoxesAreRequestsToTheRoundShown()
    {
        Program setup(dir->path());
        testsupport::storeRounds(*setup.database, {"R1", "R2"});
        frmMain &w = start();
        w.tmrRondeTick();   // the latest round shows
        QLineEdit *name = headerBox(w, "txtNetvoerderNaam");
        QCOMPARE(headerBox(w, "txtNetvoerderCall")->text(), QStringLiteral("R2"));
        name->setFocus();
        QTest::keyClicks(name, "Kees");
        QCOMPARE(w.liveRound().round().controllerName, QStringLiteral("Kees"));
        // Moves from R2 to R1 without an explicit save. The empty name box afterwards shows that
        // "Kees" stayed with R2 and did not travel along to the next round shown.
        navigator(w)->firstClicked();
        QCOMPARE(headerBox(w, "txtNetvoerderCall")->text(), QStringLiteral("R1"));
        QCOMPARE(name->text(), QString());
        headerBox(w, "txtDatum")->setText("dinsdag 04 februari 2025");
        QCOMPARE(w.liveRound().round().date, QStringLiteral("dinsdag 04 februari 2025"));
        QVERIFY(w.liveRound().saveNow());
        QStringList stored;
        // Joins call, controller name and date with slashes, so that one comparison catches a
        // value in the wrong round as well as a missing one. "R1//dinsdag 04 februari 2025" is R1
        // with a date and no name, "R2/Kees/" is R2 with a name and no date.
        for (const store::StoredRound &round : store::readRounds(*setup.database, {}))
            stored << round.rondecall + QLatin1Char('/') + round.netvoerder + QLatin1Char('/') + round.datum;
        QCOMPARE(stored, (QStringList{"R1//dinsdag 04 februari 2025", "R2/Kees/"}));
        navigator(w)->lastClicked();
        QCOMPARE(name->text(), QStringLiteral("Kees"));
        QCOMPARE(headerBox(w, "txtDatum")->text(), QString());
    }

    // The check-in rule runs once, in the live round: the home fields' leave
    // rules are asked for once, and the check-in is told once.
    void aCheckInRunsItsRuleOnce()
    {
        frmMain &w = startInEntry();
        // The spies count signals, because a rule that ran twice could leave the same sheet behind
        // and would not show in the widgets.
        QSignalSpy needed(&w.liveRound(), &ronde::LiveRound::homeFieldsNeeded);
        QSignalSpy checkedIn(&w.liveRound(), &ronde::LiveRound::stationCheckedIn);
        QSignalSpy edited(&w.liveRound(), &ronde::LiveRound::slotEdited);
        QVERIFY(w.checkIn().placeEntry("PD1XYZ"));
        QCOMPARE(needed.size(), 1);
        QCOMPARE(checkedIn.size(), 1);
        QCOMPARE(checkedIn.first(), (QVariantList{1, QStringLiteral("PD1XYZ")}));
        QCOMPARE(edited.size(), 1);
        // A duplicate is refused by the same rule, once, with its message.
        QVERIFY(!w.checkIn().placeEntry("PD1XYZ"));
        // The home fields are asked for at every attempt, also one that is then refused, so this
        // count goes to 2. The check-in count stays at 1, because the duplicate never got a row.
        QCOMPARE(needed.size(), 2);
        QCOMPARE(checkedIn.size(), 1);
        QCOMPARE(fakes->dialogs.texts(), QStringList{"PD1XYZ doet al mee in deze ronde"});
    }

    void closeBoxOfTheWelcomeDialogIsRefused()
    {
        frmMain &w = start();
        const auto welcome = w.makeWelcomeDialog();
        ronde::frmDialog &dialog = *welcome;
        dialog.show();
        dialog.close();
        QVERIFY(dialog.isVisible());
        // Closing with empty boxes is refused with a message. With "X" typed it is refused again
        // but silently, which is why the message count below is still 1.
        QCOMPARE(fakes->dialogs.texts(), QStringList{"vul wat in"});
        dialog.Text1->setText("X");
        dialog.close();
        QVERIFY(dialog.isVisible());
        QCOMPARE(fakes->dialogs.messages.size(), 1);
    }

    // A whole series: the controller found in the directory begins the round,
    // then check-ins by keyboard, a duplicate, an unknown call, Escape.
    void checkInSeriesByKeyboard()
    {
        frmMain &w = start();
        w.context().settings.writePlannedTime("45");
        // Five entries and an Escape take five windows: pa3abc, PD1XYZ, then PA3ABC with ON4NEW in
        // the same window because the duplicate keeps it open, qq1mak, and a last one closed by
        // Escape once the script is empty.
        QStringList script = {"pa3abc", "PD1XYZ", "PA3ABC", "ON4NEW", "qq1mak"};
        int windowsSeen = 0;
        platform::setModalHook([&](QDialog &dialog) {
            if (auto *welcome = qobject_cast<ronde::frmDialog *>(&dialog)) {
                // Focus changes reach the widgets in the active window, and the lookup of the
                // controller starts when the call box loses focus. Without this line, moving to
                // Text2 might trigger nothing.
                QApplication::setActiveWindow(welcome);
                welcome->Text1->setFocus();
                QTest::keyClicks(welcome->Text1, "pa0net");
                welcome->Text2->setFocus();   // leaving the call box finds KEES and begins
                return;
            }
            if (qobject_cast<ronde::frmToevoegen *>(&dialog)) {
                ++windowsSeen;
                if (script.isEmpty()) {
                    typeInAddWindow(dialog, "", Qt::Key_Escape);
                    return;
                }
                const QString call = script.takeFirst();
                typeInAddWindow(dialog, call);
                // Compares with the text as scripted, not as the program changes it. The first
                // entry is "pa3abc" in small letters and does not match, so only the later, real
                // duplicate types a second call.
                if (call == "PA3ABC") // the duplicate keeps the window open for the next call
                    typeInAddWindow(dialog, script.takeFirst());
            }
        });
        w.show();
        w.startNewRoundFromMenu();
        // All three conditions are needed. The script is empty while the last window is still to
        // come, and between two windows none is open but the timer that brings up the next one is
        // running.
        QTRY_VERIFY_WITH_TIMEOUT(script.isEmpty() && !w.checkIn().openWindow() && !w.checkIn().tmrToeVoeg->isActive(), 10000);

        QCOMPARE(headerBox(w, "txtNetvoerderCall")->text(), QStringLiteral("PA0NET"));
        QCOMPARE(headerBox(w, "txtNetvoerderNaam")->text(), QStringLiteral("KEES"));
        QCOMPARE(headerBox(w, "txtDatum")->text(), QStringLiteral("maandag 03 februari 2025"));
        QCOMPARE(testsupport::sheetBox(w, "Text1", 0)->text(), QStringLiteral("PA0NET"));
        QCOMPARE(testsupport::sheetBox(w, "Text2", 0)->text(), QStringLiteral("KEES"));
        QCOMPARE(testsupport::sheetBox(w, "Text3", 0)->text(), QStringLiteral("ENSCHEDE"));
        QCOMPARE(testsupport::sheetBox(w, "Text4", 0)->text(), QStringLiteral("Netvoerder"));
        QCOMPARE(testsupport::sheetBox(w, "Text5", 0)->text(), QStringLiteral("1"));
        QCOMPARE(mainLabel(w, "Label5")->text(), QStringLiteral("Ronde is gestart om 19:30 uur.   Verwachtte eindtijd 20:15 uur."));

        QCOMPARE(testsupport::sheetBox(w, "Text1", 1)->text(), QStringLiteral("PA3ABC"));
        QCOMPARE(testsupport::sheetBox(w, "Text2", 1)->text(), QStringLiteral("JAN"));
        QCOMPARE(testsupport::sheetBox(w, "Text4", 1)->text(), QStringLiteral("Bouwt antennes"));
        QCOMPARE(testsupport::sheetBox(w, "Text5", 1)->text(), QStringLiteral("6"));
        QCOMPARE(testsupport::sheetBox(w, "Text1", 2)->text(), QStringLiteral("PD1XYZ"));
        QCOMPARE(testsupport::sheetBox(w, "Text5", 2)->text(), QString());   // no grid, no distance
        // A call that is not in the directory is accepted too; its row gets the call and an empty
        // name.
        QCOMPARE(testsupport::sheetBox(w, "Text1", 3)->text(), QStringLiteral("ON4NEW"));
        QCOMPARE(testsupport::sheetBox(w, "Text2", 3)->text(), QString());
        QCOMPARE(testsupport::sheetBox(w, "Text1", 4)->text(), QStringLiteral("QQ1MAK"));
        QCOMPARE(testsupport::sheetBox(w, "Text4", 4)->text(), QStringLiteral("Maker van deze app."));
        QCOMPARE(testsupport::sheetBox(w, "Text5", 4)->text(), QStringLiteral("95"));
        // One message for the whole series: the duplicate was recognised although the first entry
        // was typed in small letters.
        QCOMPARE(fakes->dialogs.texts(), QStringList{"PA3ABC doet al mee in deze ronde"});
        QCOMPARE(fakes->dialogs.messages[0].title, QStringLiteral("Dubbele invoer"));
        QCOMPARE(windowsSeen, 5);
        QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Entry);
    }

    void thirtiethAcceptedThirtyFirstRefused()
    {
        frmMain &w = startInEntry();
        // Fills rows 0 to 28 directly, which leaves index 29 as the one free row. PB30 takes it,
        // and PB31 finds the round full.
        for (int i = 0; i < 29; ++i)
            testsupport::sheetBox(w, "Text1", i)->setText(QStringLiteral("PA%1X").arg(i));
        QVERIFY(w.checkIn().placeEntry("PB30"));
        QCOMPARE(testsupport::sheetBox(w, "Text1", 29)->text(), QStringLiteral("PB30"));
        QVERIFY(w.checkIn().tmrToeVoeg->isActive());
        // True although PB31 gets no row. The result tells whether the entry is finished with: a
        // duplicate gives false and keeps the window open, while a full round and an empty entry
        // give true. What differs after true is the timer, which stops when the round is full.
        QVERIFY(w.checkIn().placeEntry("PB31"));
        QCOMPARE(fakes->dialogs.texts(), QStringList{"De ronde is vol"});
        QVERIFY(!w.checkIn().tmrToeVoeg->isActive());
    }

    void duplicateOfAMarkedStationIsRefused()
    {
        frmMain &w = startInEntry();
        testsupport::sheetBox(w, "Text1", 4)->setText("PA3ABC");
        testsupport::markBox(w, "Check1", 4)->setChecked(true);
        // The spaces around the call are ignored in the comparison, and a station marked away
        // still counts as taking part.
        QVERIFY(!w.checkIn().placeEntry(" PA3ABC "));
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QCOMPARE(fakes->dialogs.messages[0].icon, platform::MessageIcon::Critical);
    }

    void emptyEntryPlacesNothingAndReopens()
    {
        frmMain &w = startInEntry();
        QVERIFY(w.checkIn().placeEntry(""));
        QCOMPARE(testsupport::sheetBox(w, "Text1", 0)->text(), QString());
        QVERIFY(w.checkIn().tmrToeVoeg->isActive());
    }

    void emptyGridRefusesTheAddWindow()
    {
        frmMain &w = startInEntry();
        headerBox(w, "txtGridHome")->clear();
        mainButton(w, "Command1")->click();
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QCOMPARE(fakes->dialogs.messages[0].title, QStringLiteral("Voer alsnog gridlocator in"));
        // The expected address is read from the settings, so the check holds whatever address is
        // configured there.
        QVERIFY(fakes->dialogs.messages[0].text.endsWith(settings::webAddresses().gridHelpAddress));
        QVERIFY(fakes->dialogs.messages[0].text.startsWith("Je hebt de zender GRID locatie niet ingevoerd\nWeet je jouw GRID niet? kijk dan hier :\n"));
    }

    void callKeyRuleEmptiesOnlyForRealKeys()
    {
        frmMain &w = startInEntry();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testsupport::sheetBox(w, "Text1", 1)->setText("PA3ABC");
        testsupport::sheetBox(w, "Text1", 1)->setFocus();
        // Tab, Ctrl+P and Shift must leave the row alone, because they are used to pass through
        // the box or to give a command. Tab moves the focus away, hence the second setFocus()
        // before the next keys.
        QTest::keyClick(testsupport::sheetBox(w, "Text1", 1), Qt::Key_Tab);
        QCOMPARE(testsupport::sheetBox(w, "Text1", 1)->text(), QStringLiteral("PA3ABC"));
        testsupport::sheetBox(w, "Text1", 1)->setFocus();
        QTest::keyClick(testsupport::sheetBox(w, "Text1", 1), Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(testsupport::sheetBox(w, "Text1", 1), Qt::Key_Shift);
        QCOMPARE(testsupport::sheetBox(w, "Text1", 1)->text(), QStringLiteral("PA3ABC"));
        QCOMPARE(testsupport::sheetBox(w, "Text2", 1)->text(), QStringLiteral("JAN"));
        // An arrow key does count as a real key: it empties the call, and the name and place that
        // belonged to it go along.
        QTest::keyClick(testsupport::sheetBox(w, "Text1", 1), Qt::Key_Left);
        QCOMPARE(testsupport::sheetBox(w, "Text1", 1)->text(), QString());
        QCOMPARE(testsupport::sheetBox(w, "Text2", 1)->text(), QString());
        QCOMPARE(testsupport::sheetBox(w, "Text3", 1)->text(), QString());
    }

    void rowRules()
    {
        frmMain &w = startInEntry();
        testsupport::sheetBox(w, "Text3", 5)->setText("zwolle");
        QCOMPARE(testsupport::sheetBox(w, "Text3", 5)->text(), QStringLiteral("ZWOLLE"));
        w.sheet().rowFieldLeft(5);   // no call in row 6: the row empties
        QCOMPARE(testsupport::sheetBox(w, "Text3", 5)->text(), QString());
        testsupport::sheetBox(w, "Text1", 6)->setText("PA3ABC");
        w.sheet().callDoubleClicked(6);
        QCOMPARE(fakes->web.opened.size(), 1);
        QCOMPARE(fakes->web.opened[0].toString(), settings::webAddresses().callPageAddress + "PA3ABC");
        // Row index 7 has no call, so no page opens and the count stays at 1.
        w.sheet().callDoubleClicked(7);
        QCOMPARE(fakes->web.opened.size(), 1);
    }

    void wisAsksAndEmptiesAllRowsButKeepsTurnsAndMarks()
    {
        Program setup(dir->path());
        testsupport::storeRounds(*setup.database, {"R1"});
        frmMain &w = startInEntry();
        QCOMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("2"));
        testsupport::sheetBox(w, "Text1", 0)->setText("PA3ABC");
        w.turns().giveTurn(0);
        testsupport::markBox(w, "Check2", 3)->setChecked(true);
        // One answer is queued for two clicks. The first gets Cancel and must change nothing; the
        // second finds the queue empty, and the fake's own answer lets the wipe go ahead.
        fakes->dialogs.answers.enqueue(platform::MessageAnswer::Cancel);
        mainButton(w, "Command3")->click();
        QCOMPARE(testsupport::sheetBox(w, "Text1", 0)->text(), QStringLiteral("PA3ABC"));
        QCOMPARE(fakes->dialogs.messages[0].title, QStringLiteral("Verwijder alle deelnemers van ronde 2"));
        QCOMPARE(fakes->dialogs.messages[0].text, QStringLiteral("Hiermee verwijder je alle huidige ronde deelnemers"));
        QCOMPARE(fakes->dialogs.messages[0].buttons, platform::MessageButtons::OkCancelSafe);
        mainButton(w, "Command3")->click();
        QCOMPARE(testsupport::sheetBox(w, "Text1", 0)->text(), QString());
        QCOMPARE(testsupport::sheetBox(w, "Text2", 0)->text(), QString());
        // Wiping empties the text of the rows but leaves the turn count of row 0 and the mark in
        // row 3 standing.
        QCOMPARE(testsupport::turnButton(w, 0)->text(), QStringLiteral("Beurt  1"));
        QVERIFY(testsupport::markBox(w, "Check2", 3)->isChecked());
        w.rounds().moveFirst();   // a stored round, not the live one
        QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Viewing);
        testsupport::sheetBox(w, "Text1", 0)->setText("PA3ABC");
        // In a viewed round the button does nothing and does not even ask, so the message count
        // stays at the two questions from before.
        mainButton(w, "Command3")->click();
        QCOMPARE(testsupport::sheetBox(w, "Text1", 0)->text(), QStringLiteral("PA3ABC"));
        QCOMPARE(fakes->dialogs.messages.size(), 2);
    }

    void turnsCountAndMoveTheActiveRow()
    {
        frmMain &w = startInEntry();
        testsupport::sheetBox(w, "Text1", 1)->setText("PA3ABC");
        testsupport::sheetBox(w, "Text1", 4)->setText("PD1XYZ");
        w.turns().giveTurn(9);   // no call: nothing
        QCOMPARE(testsupport::turnButton(w, 9)->text(), QStringLiteral("Beurt"));
        testsupport::turnButton(w, 1)->click();
        QCOMPARE(testsupport::turnButton(w, 1)->text(), QStringLiteral("Beurt  1"));
        QVERIFY(testsupport::turnButton(w, 1)->font().bold());
        QCOMPARE(testsupport::sheetBox(w, "Text2", 1)->palette().color(QPalette::Base), ronde::TurnsAndMarks::activeRowColour());
        testsupport::turnButton(w, 1)->click();
        QCOMPARE(testsupport::turnButton(w, 1)->text(), QStringLiteral("Beurt  2"));
        testsupport::turnButton(w, 4)->click();
        // One row at a time carries the active colour: giving row 4 a turn takes it away from row
        // 1.
        QVERIFY(testsupport::sheetBox(w, "Text2", 1)->palette().color(QPalette::Base) != ronde::TurnsAndMarks::activeRowColour());
        QCOMPARE(testsupport::sheetBox(w, "Text2", 4)->palette().color(QPalette::Base), ronde::TurnsAndMarks::activeRowColour());
        // Row 4 already has one turn from the click above. The loop runs from 2 to 1000, which is
        // 999 more and makes 1000; the next click gives 1001. The count must not wrap or be cut
        // off in the button text.
        for (int turn = 2; turn <= 1000; ++turn)
            w.turns().giveTurn(4);
        QCOMPARE(testsupport::turnButton(w, 4)->text(), QStringLiteral("Beurt  1000"));
        testsupport::turnButton(w, 4)->click();
        QCOMPARE(testsupport::turnButton(w, 4)->text(), QStringLiteral("Beurt  1001"));
        QCOMPARE(w.liveRound().round().rows[4].turns, 1001);
    }

    void marksExcludeEachOtherAndBelongToTheirRound()
    {
        Program setup(dir->path());
        testsupport::storeRounds(*setup.database, {"R1", "R2"});
        frmMain &w = startInEntry();   // the live round is round 3
        testsupport::sheetBox(w, "Text1", 2)->setText("PA3ABC");
        testsupport::markBox(w, "Check1", 2)->setChecked(true);
        // Away locks the call box, the other mark and the turn button of the row, but not the
        // distance box. Taking the mark off releases them again.
        QVERIFY(!testsupport::sheetBox(w, "Text1", 2)->isEnabled());
        QVERIFY(!testsupport::markBox(w, "Check2", 2)->isEnabled());
        QVERIFY(!testsupport::turnButton(w, 2)->isEnabled());
        QVERIFY(testsupport::sheetBox(w, "Text5", 2)->isEnabled());
        testsupport::markBox(w, "Check1", 2)->setChecked(false);
        QVERIFY(testsupport::sheetBox(w, "Text1", 2)->isEnabled() && testsupport::markBox(w, "Check2", 2)->isEnabled());

        testsupport::sheetBox(w, "Text1", 3)->setText("PD1XYZ");
        testsupport::sheetBox(w, "Text1", 7)->setText("PE1AAA");
        testsupport::turnButton(w, 2)->click();
        // Listening comes back on the sheet after moveLast() below, yet the list from
        // RoundTurnsStore has no entry for index 3. It holds index 2 with its one turn as the last
        // turn given, and index 7 as away.
        testsupport::markBox(w, "Check2", 3)->setChecked(true);   // listening on row 4
        testsupport::markBox(w, "Check1", 7)->setChecked(true);   // away on row 8
        w.rounds().moveFirst();   // round 1 has marks and turns of its own: none
        QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Viewing);
        QVERIFY(!testsupport::markBox(w, "Check2", 3)->isChecked());
        QVERIFY(!testsupport::markBox(w, "Check1", 7)->isChecked());
        QCOMPARE(testsupport::turnButton(w, 2)->text(), QStringLiteral("Beurt"));
        // Its "Beurt" and "Weg" only show.
        QVERIFY(testsupport::turnButton(w, 0)->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(testsupport::markBox(w, "Check1", 0)->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The widgets ignoring the mouse is one barrier, the live round refusing the request is
        // the other. Calling it directly proves that the second holds without the first.
        QVERIFY(!w.liveRound().giveTurn(0));
        QVERIFY(!w.liveRound().markAway(0, true));
        w.rounds().moveLast();
        QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Entry);
        QVERIFY(testsupport::markBox(w, "Check2", 3)->isChecked());
        QVERIFY(!testsupport::sheetBox(w, "Text1", 3)->isEnabled());
        QVERIFY(testsupport::markBox(w, "Check1", 7)->isChecked());
        QCOMPARE(testsupport::turnButton(w, 2)->text(), QStringLiteral("Beurt  1"));
        QVERIFY(!testsupport::turnButton(w, 2)->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Kept beside the round: slot 3 had the last turn, slot 8 is away.
        const QVector<store::SlotTurns> kept = store::RoundTurnsStore(*setup.database).forRound(w.liveRound().liveId());
        // The round-level row first (slot 0): this round keeps its turns.
        QCOMPARE(kept, (QVector<store::SlotTurns>{{-1, 0, false, false}, {2, 1, false, true}, {7, 0, true, false}}));
    }

    void roundTimerEndsOncePausesAndResumes()
    {
        frmMain &w = start();
        w.timing().setPlannedTime("1");
        w.timing().startRound();
        fakes->clock.advanceMs(30000);
        w.timing().tick();
        // A planned minute is 3540 steps on the bar, or 59 for each second. After 30 seconds that
        // gives 30 × 59 = 1770, half of the maximum.
        QCOMPARE(progressBar(w)->maximum(), 3540);
        QCOMPARE(progressBar(w)->value(), 1770);
        w.timing().barClicked();
        QCOMPARE(fakes->dialogs.texts().last(), QStringLiteral("Tijd gepauzeerd"));
        QCOMPARE(mainLabel(w, "Label5")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Ten minutes pass during the pause, far more than the planned minute, and the bar does
        // not move. After resuming, another 30 seconds complete the minute: 30 before the pause
        // and 30 after it.
        fakes->clock.advanceMs(600000);
        w.timing().tick();
        QCOMPARE(progressBar(w)->value(), 1770);
        w.timing().barClicked();
        QCOMPARE(fakes->dialogs.texts().last(), QStringLiteral("Tijd gaat verder"));
        fakes->clock.advanceMs(30000);
        w.timing().tick();
        QCOMPARE(fakes->dialogs.texts().last(), QStringLiteral("Ronde tijd zit er op, brei er maar een eind aan!"));
        QVERIFY(!w.timing().running());
        const int shown = fakes->dialogs.messages.size();
        // A tick after the end must not repeat the message.
        w.timing().tick();
        QCOMPARE(fakes->dialogs.messages.size(), shown);
    }

    // The timer line and its bar belong to the round's timing and stand at
    // their designed places on whatever page it is given; a click on the
    // bar pauses the count.
    void timerLineAndBarStandAtTheirPlacesAndAClickOnTheBarPauses()
    {
        QWidget page;
        // No Program is needed here. The timing gets a bare page and two functions, one that
        // supplies the planned time and one that takes a new one and drops it. It is declared
        // after the page, so it is destroyed before it.
        ronde::RoundTiming timing(page, {[] { return QStringLiteral("10"); }, [](const QString &) {}}, nullptr);
        auto *line = page.findChild<QLabel *>("Label5");
        auto *bar = page.findChild<QProgressBar *>("ProgressBar1");
        QVERIFY(line && bar);
        QCOMPARE(line->text(), QStringLiteral("Voortgang geplande tijd"));
        // Positions are mapped to the page, so the check also holds when the label or bar sits
        // inside another widget.
        QCOMPARE(QRect(line->mapTo(&page, QPoint(0, 0)), line->size()), platform::twRect(5400, 12560, 13000, 270));
        QCOMPARE(QRect(bar->mapTo(&page, QPoint(0, 0)), bar->size()), platform::twRect(5400, 12830, 13100, 230));
        QCOMPARE(bar->accessibleName(), QStringLiteral("Voortgang geplande tijd"));

        timing.readPlannedTime();
        QCOMPARE(timing.plannedTime(), QStringLiteral("10"));
        timing.startRound();
        QTest::mouseClick(bar, Qt::LeftButton);
        QVERIFY(!timing.running());
        QCOMPARE(fakes->dialogs.texts().last(), QStringLiteral("Tijd gepauzeerd"));
        QCOMPARE(line->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The red text alone tells a screen reader nothing, so the pause is also put in front of
        // the bar's description and must disappear from it on resuming.
        QVERIFY(bar->accessibleDescription().startsWith(QStringLiteral("Tijd gepauzeerd. ")));
        QTest::mouseClick(bar, Qt::LeftButton);
        QVERIFY(timing.running());
        QVERIFY(!bar->accessibleDescription().startsWith(QStringLiteral("Tijd gepauzeerd. ")));
    }

    void timerMaximumForPlannedTimes_data()
    {
        QTest::addColumn<QString>("planned");
        QTest::addColumn<int>("maximum");
        QTest::newRow("1") << "1" << 3540;
        // The decimal comma is understood: 1.5 × 3540 = 5310.
        QTest::newRow("1,5") << "1,5" << 5310;
        // Zero is a valid time that is over at once: the first tick shows the end message and
        // stops the timing. An empty or unreadable time gives a maximum of 1 instead, and the
        // timing goes on without a message.
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("none planned: no bar, no end message") << "" << 1;
        QTest::newRow("no number") << "driekwartier" << 1;
    }
    void timerMaximumForPlannedTimes()
    {
        QFETCH(QString, planned);
        QFETCH(int, maximum);
        frmMain &w = start();
        w.timing().setPlannedTime(planned);
        w.timing().startRound();
        w.timing().tick();
        QCOMPARE(progressBar(w)->maximum(), maximum);
        QCOMPARE(w.timing().running(), maximum > 0);
        QCOMPARE(fakes->dialogs.messages.size(), maximum > 0 ? 0 : 1);
    }

    void newPlannedTimeFromTheMenu()
    {
        fakes->clock.setLocal(QDateTime(QDate(2025, 2, 3), QTime(12, 0)));
        frmMain &w = start();
        w.context().settings.writePlannedTime("30");
        // Puts a start time in the label that differs from the clock, to show where the end time
        // is counted from. With 45 minutes at 12:00 it becomes 12:45, counted from now, and not
        // 12:35, counted from the start at 11:50.
        mainLabel(w, "Label5")->setText("Ronde is gestart om 11:50 uur. ");
        fakes->dialogs.inputAnswers.enqueue("45");
        menuItem(w, "rondetijd")->trigger();
        QCOMPARE(fakes->dialogs.inputs.size(), 1);
        QCOMPARE(fakes->dialogs.inputs[0].prompt, QStringLiteral("Voer de geplande rondetijd in minuten in: "));
        QCOMPARE(fakes->dialogs.inputs[0].title, QStringLiteral("Hoelang moet de ronde ongeveer duren"));
        QCOMPARE(fakes->dialogs.inputs[0].defaultAnswer, QStringLiteral("30"));
        QCOMPARE(mainLabel(w, "Label5")->text(), QStringLiteral("Ronde is gestart om 11:50 uur.   Geplande eindtijd 12:45 uur."));
        QCOMPARE(w.context().settings.plannedTime(), QStringLiteral("45"));
        fakes->clock.setLocal(QDateTime(QDate(2025, 2, 3), QTime(12, 10)));
        fakes->dialogs.inputAnswers.enqueue("60");
        menuItem(w, "rondetijd")->trigger();   // a second planned time replaces the first in the label
        QCOMPARE(mainLabel(w, "Label5")->text(), QStringLiteral("Ronde is gestart om 11:50 uur.   Geplande eindtijd 13:10 uur."));
        // No input answer is queued any more, which the fake treats as a cancelled question.
        menuItem(w, "rondetijd")->trigger();   // cancelled: nothing changes
        QCOMPARE(w.context().settings.plannedTime(), QStringLiteral("60"));
        QCOMPARE(mainLabel(w, "Label5")->text(), QStringLiteral("Ronde is gestart om 11:50 uur.   Geplande eindtijd 13:10 uur."));
        QCOMPARE(w.timing().plannedTime(), QStringLiteral("60"));
    }

    void checkInsReachTheDatabaseWithinSeconds()
    {
        frmMain &w = start();
        QVERIFY(w.liveRound().beginNew());
        testsupport::sheetBox(w, "Text1", 0)->setText("PA3ABC");
        testsupport::sheetBox(w, "Text4", 0)->setText("Eerste QSO");
        QVERIFY(w.liveRound().autosaveTimer()->isActive());
        // Nothing calls saveNow(), so the value can only arrive through the autosave timer. The
        // check polls the database for up to three seconds, and the remark typed along with the
        // call is expected to be there without a second wait.
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedValue(dir->path(), 0, "call1"), QStringLiteral("PA3ABC"), 3000);
        QCOMPARE(testsupport::storedValue(dir->path(), 0, "on1"), QStringLiteral("Eerste QSO"));
        QCOMPARE(navigator(w)->caption(), QStringLiteral("Ronde : 1 van de 1"));
    }

    void homeGridAndBandRules()
    {
        frmMain &w = start();
        // Spaces go, the first letters become capitals and the last two small: "  jo32CD " turns
        // into "JO32cd". The locator panel gets the same text, and it is emptied too when the grid
        // is cleared.
        headerBox(w, "txtGridHome")->setText("  jo32CD ");
        // setText() does not move the focus, so the handler for leaving the box is called by hand,
        // as is bandLeft() below.
        w.gridHomeLeft();
        QCOMPARE(headerBox(w, "txtGridHome")->text(), QStringLiteral("JO32cd"));
        QCOMPARE(w.locatorPanel().txtLoc[0], QStringLiteral("JO32cd"));
        headerBox(w, "txtGridHome")->clear();
        w.gridHomeLeft();
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QCOMPARE(w.locatorPanel().txtLoc[0], QString());
        headerBox(w, "txtBand")->clear();
        w.bandLeft();
        QCOMPARE(headerBox(w, "txtBand")->text(), QStringLiteral("Mhz"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(LiveRoundTest)
#include "test_liveround.moc"
