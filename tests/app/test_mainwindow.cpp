/*
 * Works the main window through its menus, boxes and buttons, with a fake platform that sets the
 * clock and records messages, opened addresses and speech. A typical test prepares a temporary
 * program folder, builds the window through Program, acts, and then checks the screen, the
 * recorded messages or what was stored. The order matters: settings files are written before
 * Program is made, and rounds are stored before the window is asked for. Where a timer would do
 * the work, most tests call its function directly, so that they need not wait.
 */
#include "app/frmMain.h"
#include "platform/menuletters.h"
#include "app/frmNewOld.h"
#include "app/frmSplash.h"
#include "settings/webaddresses.h"
#include "fakeplatform.h"
#include "maincontrols.h"
#include "programfixture.h"
#include "sheetcontrols.h"
#include "platform/modal.h"
#include "platform/recordnavigator.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"
#include "round/liveround.h"
#include "round/roundtiming.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QSqlQuery>
#include <QMenuBar>
#include "settings/webaddresses.h"
#include <QtTest>

using namespace app;
using testsupport::FakePlatform;

using testsupport::Program;
using testsupport::headerBox;
using testsupport::mainButton;
using testsupport::mainLabel;
using testsupport::navigator;
using testsupport::menuItem;
using testsupport::mainTimer;
using testsupport::storedValue;
using testsupport::storeRounds;

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fakes;
    // Held by pointer so that init() can put a new folder in its place. The assignment destroys
    // the old object, and a QTemporaryDir removes its folder when it goes.
    std::unique_ptr<QTemporaryDir> dir;

private slots:
    // Qt Test calls this before each test function, and again for each data row, so rows do not
    // see each other's rounds or settings.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        fakes = std::make_unique<FakePlatform>();
        // Monday evening, one hour (3600 seconds) ahead of UTC. The expected dates and week number
        // depend on this day.
        fakes->clock.setLocal(QDateTime(QDate(2025, 1, 13), QTime(20, 15, 0)), 3600);
        dir = std::make_unique<QTemporaryDir>();
        platform::setModalHook({});
    }
    void cleanup()
    {
        // The hook is shared by the whole process, and the hooks set below capture local variables
        // by reference. One that outlived its test would use variables that are gone.
        platform::setModalHook({});
        // A test holds its Program as a local variable, so the window is destroyed before the
        // fakes it was using.
        fakes.reset();
    }

    void freshFolderStartsWithDefaults()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        QVERIFY(!menuItem(w, "spraak")->isChecked());
        QCOMPARE(w.timing().plannedTime(), QString());
        QCOMPARE(headerBox(w, "txtGroepsCall")->text(), QString());
        // Without a settings file this box gets a default, while the group call stays empty.
        QCOMPARE(headerBox(w, "txtGridHome")->text(), QStringLiteral("JO32cd"));
        // By the Thursday rule: the Thursday is 16 January, and (16 - 1) / 7 + 1 = 3 in whole
        // numbers.
        QCOMPARE(mainLabel(w, "lblWeek")->text(), QStringLiteral("Week 3"));   // Monday 13 January 2025
        QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Idle);
        QCOMPARE(w.windowTitle(), QStringLiteral("VUD ozedevividuv"));
        // Row labels count from 1 and are filled with a blank to two characters, while the index
        // counts from 0.
        QCOMPARE(testsupport::rowLabel(w, 0)->text(), QStringLiteral(" 1"));
        QCOMPARE(testsupport::rowLabel(w, 9)->text(), QStringLiteral("10"));
        // The boxes can be found by name as well: the name of the group, an underscore and the
        // index from 0.
        QCOMPARE(w.findChild<QLineEdit *>("Text1_29"), testsupport::sheetBox(w, "Text1", 29));
        // An equal smallest and largest size means that the user cannot resize the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
    }

    void settingsFilesFillTheFields()
    {
        QFile basis(QDir(dir->path()).filePath("basis"));
        QVERIFY(basis.open(QIODevice::WriteOnly));
        basis.write("PI4NET\r\nZwolle\r\n145.575\r\n");
        // Closed before Program is made, so that the window finds the whole text on disk.
        basis.close();
        QFile tijd(QDir(dir->path()).filePath("rondetijd"));
        QVERIFY(tijd.open(QIODevice::WriteOnly));
        tijd.write("1,5\r\n");
        tijd.close();
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        QCOMPARE(headerBox(w, "txtGroepsCall")->text(), QStringLiteral("PI4NET"));
        QCOMPARE(headerBox(w, "txtFrequentie")->text(), QStringLiteral("145.575"));
        QCOMPARE(headerBox(w, "txtBand")->text(), QString());
        // The file stops after three lines. Band stays empty, but the grid box gets its default;
        // SettingsFiles itself gives an empty value for such a line, so the default is added after
        // reading.
        QCOMPARE(headerBox(w, "txtGridHome")->text(), QStringLiteral("JO32cd"));
        // The planned time is kept as the text in the file, with its decimal comma, and is not
        // turned into a number here.
        QCOMPARE(w.timing().plannedTime(), QStringLiteral("1,5"));
    }

    void startUpMovesToTheLatestRound()
    {
        Program program(dir->path());
        storeRounds(*program.database, {"PA1AAA", "PA2BBB"});
        frmMain &w = program.quietWindow();
        // The window opens on the first round and goes to the last one only with the timer's tick,
        // so both states are checked.
        QCOMPARE(headerBox(w, "txtNetvoerderCall")->text(), QStringLiteral("PA1AAA"));
        QCOMPARE(navigator(w)->caption(), QStringLiteral("Ronde : 1 van de 2"));
        w.tmrRondeTick();
        QCOMPARE(headerBox(w, "txtNetvoerderCall")->text(), QStringLiteral("PA2BBB"));
        QCOMPARE(navigator(w)->caption(), QStringLiteral("Ronde : 2 van de 2"));
        QCOMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("2"));
    }

    void noStoredRoundShowsZeroAndMakesNone()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        w.tmrRondeTick();
        QCOMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("0"));
        // With no round stored, "next" has nowhere to go and must not add an empty round.
        navigator(w)->findChild<QToolButton *>("navNext")->click();
        QCOMPARE(w.rounds().count(), 0);
    }

    void startTimelineShowsSplashThenChoice()
    {
        Program program(dir->path());
        storeRounds(*program.database, {"PA1AAA"});
        QStringList seen;
        // Receives the modal dialogs that open and notes their order. A failing QVERIFY in here
        // leaves only the hook, not the test.
        platform::setModalHook([&](QDialog &dialog) {
            seen << dialog.objectName();
            if (auto *choice = qobject_cast<frmNewOld *>(&dialog)) {
                // The splash has to be out of sight, or gone, by the time the choice is shown.
                QVERIFY(!program.main->splash() || !program.main->splash()->isVisible());
                choice->CancelButton->click();
            }
        });
        // Takes window() where the other tests take quietWindow(), because this one is about the
        // dialogs at the start.
        frmMain &w = program.window();
        // Keeps handling events for at most 5 seconds, so that the start can run its course; a
        // plain check would come too early.
        QTRY_VERIFY_WITH_TIMEOUT(seen.contains("frmNewOld"), 5000);
        QCOMPARE(seen.first(), QStringLiteral("frmSplash"));
        // Cancelling the choice means looking at stored rounds: the mode becomes Viewing and the
        // flag file gets "uit".
        QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Viewing);
        QCOMPARE(program.context->settings.flag(), QStringLiteral("uit"));
        w.clockTick();
        // A tick of the clock may not bring the button back in this mode.
        QVERIFY(!mainButton(w, "Command1")->isEnabled());
    }

    void splashVersionText()
    {
        // Both results read as the two numbers written after each other and filled with zeros to
        // five digits: 1 and 5 give 00015, 12 and 0 give 00120.
        QCOMPARE(frmSplash::versionText(1, 5), QStringLiteral("00015"));
        QCOMPARE(frmSplash::versionText(12, 0), QStringLiteral("00120"));
        frmSplash splash;
        QVERIFY(splash.lblRevision->text().startsWith("Revisie nummer : "));
        QVERIFY(splash.lblMakerMark->text().endsWith("2025"));
    }

    void deleteThreeOfFive()
    {
        Program program(dir->path());
        storeRounds(*program.database, {"R1", "R2", "R3", "R4", "R5"});
        frmMain &w = program.quietWindow();
        // Rows count from 0, so this is R3.
        w.rounds().moveTo(2);
        menuItem(w, "verwijderronde")->trigger();
        // After the removal the sheet goes to the last round and not to the neighbour: R5, which
        // is now number 4 of 4.
        QCOMPARE(navigator(w)->caption(), QStringLiteral("Ronde : 4 van de 4"));
        QCOMPARE(headerBox(w, "txtNetvoerderCall")->text(), QStringLiteral("R5"));
        QCOMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("4"));
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    void lastRoundIsNeverDeleted()
    {
        Program program(dir->path());
        storeRounds(*program.database, {"R1"});
        frmMain &w = program.quietWindow();
        menuItem(w, "verwijderronde")->trigger();
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QCOMPARE(fakes->dialogs.messages[0].text, QStringLiteral("Je hebt alle rondes inmiddels verwijderd!"));
        QCOMPARE(fakes->dialogs.messages[0].title, QStringLiteral("Ho maar..."));
        QCOMPARE(fakes->dialogs.messages[0].icon, platform::MessageIcon::Information);
        // The message alone is not enough; the round must still be there.
        QCOMPARE(w.rounds().count(), 1);
    }

    void showingARoundChangesNothingStored()
    {
        Program program(dir->path());
        {
            store::RecordSet set(*program.database, store::RondeTable, store::rondeColumns());
            set.open();
            set.addNew();
            set.setValue("call3", "PA3XYZ");
            // The sheet does not show this value: the box checked below stays empty. Were the
            // boxes simply written back at closing, 95 would be lost.
            set.setValue("weg3", "95");
            set.setValue("luis3", true);
            set.update();
        }
        frmMain &w = program.quietWindow();
        // Field names count from 1 and boxes from 0, so call3 is shown in the box with index 2.
        QCOMPARE(testsupport::sheetBox(w, "Text1", 2)->text(), QStringLiteral("PA3XYZ"));
        QCOMPARE(testsupport::sheetBox(w, "Text5", 2)->text(), QString());
        QVERIFY(testsupport::markBox(w, "Check2", 2)->isChecked());
        // Filling the boxes from the database also changes their text; that must not count as an
        // edit by the user.
        QVERIFY(!w.rounds().isDirty());
        w.close();
        QCOMPARE(storedValue(dir->path(), 0, "weg3"), QStringLiteral("95"));
    }

    void closingInViewModeCommitsQuietlyAndWritesBasis()
    {
        Program program(dir->path());
        storeRounds(*program.database, {"R1", "R2"});
        program.context->settings.writeFlag("uit");
        frmMain &w = program.quietWindow();
        testsupport::sheetBox(w, "Text4", 0)->setText("Nieuwe antenne");
        headerBox(w, "txtGroepsCall")->setText("PI4ZWL");
        w.close();
        QVERIFY(fakes->dialogs.messages.isEmpty());
        // Read back from the database in the folder, so this shows that closing stored the edit,
        // though no message was given.
        QCOMPARE(storedValue(dir->path(), 0, "on1"), QStringLiteral("Nieuwe antenne"));
        QCOMPARE(program.context->settings.stationFields().groepsCall, QStringLiteral("PI4ZWL"));
        // No settings file existed before. Closing writes the default grid along with the changed
        // group call.
        QCOMPARE(program.context->settings.stationFields().gridHome, QStringLiteral("JO32cd"));
    }

    void closingInEntryModeReportsTheRound_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("message");
        // The message needs both: a flag that is exactly "aan" and a round changed in this run.
        // Each of the other rows lacks one of the two.
        QTest::newRow("aan, round changed") << "aan" << true << true;
        // "aan" left by an earlier run: this run saved nothing.
        QTest::newRow("aan, nothing changed") << "aan" << false << false;
        QTest::newRow("AAN") << "AAN" << true << false;
        QTest::newRow("uit") << "uit" << true << false;
    }
    void closingInEntryModeReportsTheRound()
    {
        QFETCH(QString, flag);
        QFETCH(bool, changed);
        QFETCH(bool, message);
        // 18 is the first hour that gets the evening greeting, which is the one expected in the
        // message.
        fakes->clock.setLocal(QDateTime(QDate(2025, 1, 13), QTime(18, 0, 0)));
        Program program(dir->path());
        QStringList stored;
        // As many rounds as the number in the expected title, which names the round on the sheet.
        for (int n = 1; n <= 58; ++n)
            stored << QStringLiteral("R%1").arg(n);
        storeRounds(*program.database, stored);
        program.context->settings.writeFlag(flag);
        frmMain &w = program.quietWindow();
        w.tmrRondeTick();   // round 58 of 58 on the sheet
        if (changed)
            testsupport::sheetBox(w, "Text4", 0)->setText("Nieuwe antenne");
        menuItem(w, "exitprogramma")->trigger();
        QCOMPARE(fakes->dialogs.messages.size(), message ? 1 : 0);
        if (message) {
            const platform::Message &shown = fakes->dialogs.messages[0];
            QCOMPARE(shown.title, QStringLiteral("Afsluiten en opslaan van ronde 58"));
            QCOMPARE(shown.text, QStringLiteral("Ronde is opgeslagen! Een prettige avond verder.\n 73 van QQ1MAK"));
            QCOMPARE(shown.icon, platform::MessageIcon::Information);
        }
    }

    void refusedCommitAtCloseIsReportedNotPraised()
    {
        Program program(dir->path());
        storeRounds(*program.database, {"R1"});
        program.context->settings.writeFlag("aan");
        frmMain &w = program.quietWindow();
        QSqlQuery refuse(program.database->sql());
        // From here on the database refuses any change to a stored round, with 'schijf vol' as the
        // reason. The trigger is made after the round is stored and guards updates only.
        QVERIFY(refuse.exec("CREATE TRIGGER weiger BEFORE UPDATE ON ronde BEGIN SELECT RAISE(ABORT, 'schijf vol'); END"));
        testsupport::sheetBox(w, "Text4", 0)->setText("Gaat verloren");
        // This value goes to a settings file and not to the database, so it has to be saved even
        // though the round is refused.
        headerBox(w, "txtGroepsCall")->setText("PI4ZWL");
        w.close();
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        const platform::Message &shown = fakes->dialogs.messages[0];
        QVERIFY(!shown.text.contains("Ronde is opgeslagen!"));
        // The reason the database gave must reach the user within the message.
        QVERIFY2(shown.text.contains("schijf vol"), qPrintable(shown.text));
        QCOMPARE(shown.icon, platform::MessageIcon::Critical);
        QCOMPARE(program.context->settings.stationFields().groepsCall, QStringLiteral("PI4ZWL"));
    }

    void menuBarOrderAndShortcuts()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        QStringList bar;
        // The marks for the menu letters are taken out, so another choice of letter does not break
        // this test.
        for (QAction *action : w.menuBar()->actions())
            bar << platform::withoutMenuLetter(action->text());
        QCOMPARE(bar, (QStringList{"Opties", "Ronde Tijd", "Apps", "HAM-lijst", "Help", "Versie Info"}));
        QStringList items;
        for (QAction *action : testsupport::menu(w, "opties")->actions())
            items << platform::withoutMenuLetter(action->text()) + "|" + action->shortcut().toString();
        // Each item is its text, a bar and its shortcut. A separator has neither, which leaves the
        // bar alone. The blank after "Spraak" and the two blanks in "Exit  programma" are part of
        // the expected texts.
        QCOMPARE(items, (QStringList{"Nieuwe Ronde Starten|Ctrl+S", "Ronde Uitprinten|Ctrl+P", "Printer Setup|",
                                     "Ronde Exporteren naar PDF|Ctrl+E", "Spraak |", "Spraakinstellingen…|", "Verwijder onderliggende ronde|Ctrl+D", "Ongedaan maken|Ctrl+Z",
                                     "|", "Geschiedenis|", "Nog niet aangemeld|F9", "Draaiboek…|", "Handleiding|", "Callbook…|",
                                     "Live meekijken|", "|", "Exit  programma|Ctrl+X"}));
        QCOMPARE(testsupport::menu(w, "apps")->actions().size(), 2);
    }

    void appLinksOpenTheirAddressesEachTime()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        menuItem(w, "whatsapp")->trigger();
        // The same item twice, to show that a second choice opens the address again.
        menuItem(w, "whatsapp")->trigger();
        menuItem(w, "jitsy")->trigger();
        QCOMPARE(fakes->web.opened.size(), 3);
        QCOMPARE(fakes->web.opened[0].toString(), settings::webAddresses().messengerWebAddress);
        QCOMPARE(fakes->web.opened[1].toString(), settings::webAddresses().messengerWebAddress);
        QCOMPARE(fakes->web.opened[2].toString(), settings::webAddresses().meetingRoomAddress);
    }

    // An empty database: the date box keeps today's date, and the navigator's
    // buttons leave no busy pointer behind.
    void emptyDatabaseShowsTodayAndNoBusyPointer()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        QCOMPARE(headerBox(w, "txtDatum")->text(), QStringLiteral("maandag 13 januari 2025"));
        // Here the timer really runs, and the next line waits for it. The label reads 0 once the
        // tick has been handled.
        mainTimer(w, "tmrRonde")->start();
        QTRY_COMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("0"));
        const QList<QToolButton *> buttons = navigator(w)->findChildren<QToolButton *>();
        QCOMPARE(buttons.size(), 4);
        // Qt gives a null pointer when no busy pointer is set.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        for (QToolButton *button : buttons) {
            QTest::mouseClick(button, Qt::LeftButton);
            // A click may set the busy pointer for a moment; it has half a second to disappear
            // again.
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::overrideCursor(), nullptr, 500);
        }
        QCOMPARE(headerBox(w, "txtDatum")->text(), QStringLiteral("maandag 13 januari 2025"));
        QVERIFY(w.rounds().isEmpty());
    }

    // A web address that is refused, or that nothing can open, is told in Dutch.
    void anAddressThatCannotOpenIsTold()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        const settings::WebAddresses saved = settings::webAddresses();
        settings::WebAddresses edited = saved;
        edited.meetingRoomAddress = QStringLiteral("file:///etc/passwd");
        settings::setWebAddresses(edited);
        menuItem(w, "jitsy")->trigger();
        // The addresses are shared by the whole process. They are put back before the checks,
        // because a failing check leaves the test at once and later tests would then get the
        // edited address.
        settings::setWebAddresses(saved);
        // The refusal comes before the platform is asked: nothing was handed over to be opened.
        QVERIFY(fakes->web.opened.isEmpty());
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QCOMPARE(fakes->dialogs.messages[0].text,
                 QStringLiteral("Het webadres \"file:///etc/passwd\" wordt niet geopend: alleen adressen die met "
                                "http:// of https:// beginnen worden geopend.\n\nHet adres staat in het bestand "
                                "webadressen in de programmamap."));
        QCOMPARE(fakes->dialogs.messages[0].title, QStringLiteral("Webadres openen"));
        QCOMPARE(fakes->dialogs.messages[0].icon, platform::MessageIcon::Exclamation);

        // Now the fake says that it could not open the address. It records the attempt all the
        // same, so one address is listed and a second message appears.
        fakes->web.opens = false;
        menuItem(w, "whatsapp")->trigger();
        QCOMPARE(fakes->web.opened.size(), 1);
        QCOMPARE(fakes->dialogs.messages.size(), 2);
        QCOMPARE(fakes->dialogs.messages[1].text,
                 QStringLiteral("Het webadres %1 kon niet worden geopend: er is geen webbrowser of ander programma "
                                "gevonden dat het opent.").arg(saved.messengerWebAddress));
    }

    void directoryAndTipsOpenModalOverTheSheet()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        QStringList seen;
        platform::setModalHook([&](QDialog &dialog) {
            seen << dialog.objectName();
            QCOMPARE(dialog.parentWidget(), &w);
            QVERIFY(dialog.isModal());
            // Ends the dialog from within the hook, as nobody is there to close it.
            dialog.done(0);
        });
        menuItem(w, "hamlijst")->trigger();
        menuItem(w, "help")->trigger();
        QCOMPARE(seen, (QStringList{"frmAmateur", "frmTip"}));
    }

    void escapeOnTheWindowAnswersJa()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        w.show();
        // Focus and keys need a window that is really on the screen, so the test waits for that
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testsupport::sheetBox(w, "Text4", 3)->setFocus();
        // In a box of the sheet Escape must not give the window's answer. Only after the focus is
        // taken away does the same key bring up "Ja".
        QTest::keyClick(testsupport::sheetBox(w, "Text4", 3), Qt::Key_Escape);
        QVERIFY(fakes->dialogs.messages.isEmpty());
        QApplication::focusWidget()->clearFocus();
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(fakes->dialogs.texts(), QStringList{"Ja"});
        QCOMPARE(fakes->dialogs.messages[0].title, QStringLiteral("Netvoerder"));
    }

    void speechMarkTwiceRestoresMarkAndFile()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        menuItem(w, "spraak")->trigger();
        QVERIFY(menuItem(w, "spraak")->isChecked());
        // The mark is compared with the file after each of the two clicks, so menu and file cannot
        // drift apart.
        QCOMPARE(program.context->settings.speechMark(), true);
        menuItem(w, "spraak")->trigger();
        QVERIFY(!menuItem(w, "spraak")->isChecked());
        QCOMPARE(program.context->settings.speechMark(), false);
        // Turned on it says so aloud; turned off it falls silent. No box either way.
        QCOMPARE(fakes->dialogs.texts(), QStringList());
        QCOMPARE(fakes->speech.said, QStringList{"Spraak aan"});
        // Only turning it off stops the speech; turning it on gives the one spoken text.
        QCOMPARE(fakes->speech.stops, 1);
    }

    void clockShowsLocalAndUtc()
    {
        // Two hours ahead of UTC: 14:03:09 minus 7200 seconds is 12:03:09. With an offset of 0,
        // further on, both labels must be equal.
        fakes->clock.setLocal(QDateTime(QDate(2025, 6, 1), QTime(14, 3, 9)), 2 * 3600);
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        w.clockTick();
        QCOMPARE(mainLabel(w, "lblKlok")->text(), QStringLiteral("14:03:09"));
        QCOMPARE(mainLabel(w, "lblUTC")->text(), QStringLiteral("12:03:09"));
        fakes->clock.setLocal(QDateTime(QDate(2025, 6, 1), QTime(7, 0, 0)), 0);
        w.clockTick();
        QCOMPARE(mainLabel(w, "lblKlok")->text(), QStringLiteral("07:00:00"));
        QCOMPARE(mainLabel(w, "lblUTC")->text(), QStringLiteral("07:00:00"));
    }
};

// Makes a full QApplication, which widgets need; the tests without windows use QTEST_GUILESS_MAIN
// instead.
QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
