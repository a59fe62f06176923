#include "app/frmMain.h"
#include "platform/menuletters.h"
#include "app/frmNewOld.h"
#include "app/frmSplash.h"
#include "app/webaddresses.h"
#include "fakeplatform.h"
#include "programfixture.h"
#include "platform/modal.h"
#include "platform/recordnavigator.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"
#include "round/liveround.h"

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
#include "app/webaddresses.h"
#include <QtTest>

using namespace app;
using testsupport::FakePlatform;

using testsupport::Program;
using testsupport::storedValue;
using testsupport::storeRounds;

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fakes;
    std::unique_ptr<QTemporaryDir> dir;

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        fakes = std::make_unique<FakePlatform>();
        fakes->clock.setLocal(QDateTime(QDate(2025, 1, 13), QTime(20, 15, 0)), 3600);
        dir = std::make_unique<QTemporaryDir>();
        platform::setModalHook({});
    }
    void cleanup()
    {
        platform::setModalHook({});
        fakes.reset();
    }

    void freshFolderStartsWithDefaults()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        QVERIFY(!w.spraak->isChecked());
        QCOMPARE(w.lblRondeTijdIngelezen, QString());
        QCOMPARE(w.txtGroepsCall->text(), QString());
        QCOMPARE(w.txtGridHome->text(), QStringLiteral("JO32cd"));
        QCOMPARE(w.lblWeek->text(), QStringLiteral("Week 3"));   // Monday 13 January 2025
        QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Idle);
        QCOMPARE(w.windowTitle(), QStringLiteral("VUD ozedevividuv"));
        QCOMPARE(w.Label6[0]->text(), QStringLiteral(" 1"));
        QCOMPARE(w.Label6[9]->text(), QStringLiteral("10"));
        QCOMPARE(w.findChild<QLineEdit *>("Text1_29"), w.Text1[29]);
        QCOMPARE(w.minimumSize(), w.maximumSize());
    }

    void settingsFilesFillTheFields()
    {
        QFile basis(QDir(dir->path()).filePath("basis"));
        QVERIFY(basis.open(QIODevice::WriteOnly));
        basis.write("PI4NET\r\nZwolle\r\n145.575\r\n");
        basis.close();
        QFile tijd(QDir(dir->path()).filePath("rondetijd"));
        QVERIFY(tijd.open(QIODevice::WriteOnly));
        tijd.write("1,5\r\n");
        tijd.close();
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        QCOMPARE(w.txtGroepsCall->text(), QStringLiteral("PI4NET"));
        QCOMPARE(w.txtFrequentie->text(), QStringLiteral("145.575"));
        QCOMPARE(w.txtBand->text(), QString());
        QCOMPARE(w.txtGridHome->text(), QStringLiteral("JO32cd"));
        QCOMPARE(w.lblRondeTijdIngelezen, QStringLiteral("1,5"));
    }

    void startUpMovesToTheLatestRound()
    {
        Program program(dir->path());
        storeRounds(*program.database, {"PA1AAA", "PA2BBB"});
        frmMain &w = program.quietWindow();
        QCOMPARE(w.txtNetvoerderCall->text(), QStringLiteral("PA1AAA"));
        QCOMPARE(w.Data1->caption(), QStringLiteral("Ronde : 1 van de 2"));
        w.tmrRondeTick();
        QCOMPARE(w.txtNetvoerderCall->text(), QStringLiteral("PA2BBB"));
        QCOMPARE(w.Data1->caption(), QStringLiteral("Ronde : 2 van de 2"));
        QCOMPARE(w.txtRondeNR->text(), QStringLiteral("2"));
    }

    void noStoredRoundShowsZeroAndMakesNone()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        w.tmrRondeTick();
        QCOMPARE(w.txtRondeNR->text(), QStringLiteral("0"));
        w.Data1->findChild<QToolButton *>("navNext")->click();
        QCOMPARE(w.rounds().count(), 0);
    }

    void startTimelineShowsSplashThenChoice()
    {
        Program program(dir->path());
        storeRounds(*program.database, {"PA1AAA"});
        QStringList seen;
        platform::setModalHook([&](QDialog &dialog) {
            seen << dialog.objectName();
            if (auto *choice = qobject_cast<frmNewOld *>(&dialog)) {
                QVERIFY(!program.main->splash() || !program.main->splash()->isVisible());
                choice->CancelButton->click();
            }
        });
        frmMain &w = program.window();
        QTRY_VERIFY_WITH_TIMEOUT(seen.contains("frmNewOld"), 5000);
        QCOMPARE(seen.first(), QStringLiteral("frmSplash"));
        QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Viewing);
        QCOMPARE(program.context->settings.flag(), QStringLiteral("uit"));
        w.clockTick();
        QVERIFY(!w.Command1->isEnabled());
    }

    void splashVersionText()
    {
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
        w.rounds().moveTo(2);
        w.verwijderRonde->trigger();
        QCOMPARE(w.Data1->caption(), QStringLiteral("Ronde : 4 van de 4"));
        QCOMPARE(w.txtNetvoerderCall->text(), QStringLiteral("R5"));
        QCOMPARE(w.txtRondeNR->text(), QStringLiteral("4"));
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    void lastRoundIsNeverDeleted()
    {
        Program program(dir->path());
        storeRounds(*program.database, {"R1"});
        frmMain &w = program.quietWindow();
        w.verwijderRonde->trigger();
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QCOMPARE(fakes->dialogs.messages[0].text, QStringLiteral("Je hebt alle rondes inmiddels verwijderd!"));
        QCOMPARE(fakes->dialogs.messages[0].title, QStringLiteral("Ho maar..."));
        QCOMPARE(fakes->dialogs.messages[0].icon, platform::MessageIcon::Information);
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
            set.setValue("weg3", "95");
            set.setValue("luis3", true);
            set.update();
        }
        frmMain &w = program.quietWindow();
        QCOMPARE(w.Text1[2]->text(), QStringLiteral("PA3XYZ"));
        QCOMPARE(w.Text5[2]->text(), QString());
        QVERIFY(w.Check2[2]->isChecked());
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
        w.Text4[0]->setText("Nieuwe antenne");
        w.txtGroepsCall->setText("PI4ZWL");
        w.close();
        QVERIFY(fakes->dialogs.messages.isEmpty());
        QCOMPARE(storedValue(dir->path(), 0, "on1"), QStringLiteral("Nieuwe antenne"));
        QCOMPARE(program.context->settings.stationFields().groepsCall, QStringLiteral("PI4ZWL"));
        QCOMPARE(program.context->settings.stationFields().gridHome, QStringLiteral("JO32cd"));
    }

    void closingInEntryModeReportsTheRound_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("message");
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
        fakes->clock.setLocal(QDateTime(QDate(2025, 1, 13), QTime(18, 0, 0)));
        Program program(dir->path());
        storeRounds(*program.database, {"R1"});
        program.context->settings.writeFlag(flag);
        frmMain &w = program.quietWindow();
        if (changed)
            w.Text4[0]->setText("Nieuwe antenne");
        w.txtRondeNR->setText("58");
        w.exitProgramma->trigger();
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
        QVERIFY(refuse.exec("CREATE TRIGGER weiger BEFORE UPDATE ON ronde BEGIN SELECT RAISE(ABORT, 'schijf vol'); END"));
        w.Text4[0]->setText("Gaat verloren");
        w.txtGroepsCall->setText("PI4ZWL");
        w.close();
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        const platform::Message &shown = fakes->dialogs.messages[0];
        QVERIFY(!shown.text.contains("Ronde is opgeslagen!"));
        QVERIFY2(shown.text.contains("schijf vol"), qPrintable(shown.text));
        QCOMPARE(shown.icon, platform::MessageIcon::Critical);
        QCOMPARE(program.context->settings.stationFields().groepsCall, QStringLiteral("PI4ZWL"));
    }

    void menuBarOrderAndShortcuts()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        QStringList bar;
        for (QAction *action : w.menuBar()->actions())
            bar << platform::withoutMenuLetter(action->text());
        QCOMPARE(bar, (QStringList{"Opties", "Ronde Tijd", "Apps", "HAM-lijst", "Help", "Versie Info"}));
        QStringList items;
        for (QAction *action : w.opties->actions())
            items << platform::withoutMenuLetter(action->text()) + "|" + action->shortcut().toString();
        QCOMPARE(items, (QStringList{"Nieuwe Ronde Starten|Ctrl+S", "Ronde Uitprinten|Ctrl+P", "Printer Setup|",
                                     "Ronde Exporteren naar PDF|Ctrl+E", "Spraak |", "Spraakinstellingen…|", "Verwijder onderliggende ronde|Ctrl+D",
                                     "|", "Geschiedenis|", "Handleiding|", "|", "Exit  programma|Ctrl+X"}));
        QCOMPARE(w.apps->actions().size(), 2);
    }

    void appLinksOpenTheirAddressesEachTime()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        w.whatsapp->trigger();
        w.whatsapp->trigger();
        w.jitsy->trigger();
        QCOMPARE(fakes->web.opened.size(), 3);
        QCOMPARE(fakes->web.opened[0].toString(), app::webAddresses().messengerWebAddress);
        QCOMPARE(fakes->web.opened[1].toString(), app::webAddresses().messengerWebAddress);
        QCOMPARE(fakes->web.opened[2].toString(), app::webAddresses().meetingRoomAddress);
    }

    // An empty database: the date box keeps today's date, and the navigator's
    // buttons leave no busy pointer behind.
    void emptyDatabaseShowsTodayAndNoBusyPointer()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        QCOMPARE(w.txtDatum->text(), QStringLiteral("maandag 13 januari 2025"));
        w.tmrRonde->start();
        QTRY_COMPARE(w.txtRondeNR->text(), QStringLiteral("0"));
        const QList<QToolButton *> buttons = w.Data1->findChildren<QToolButton *>();
        QCOMPARE(buttons.size(), 4);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        for (QToolButton *button : buttons) {
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::overrideCursor(), nullptr, 500);
        }
        QCOMPARE(w.txtDatum->text(), QStringLiteral("maandag 13 januari 2025"));
        QVERIFY(w.rounds().isEmpty());
    }

    // A web address that is refused, or that nothing can open, is told in Dutch.
    void anAddressThatCannotOpenIsTold()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        const app::WebAddresses saved = app::webAddresses();
        app::WebAddresses edited = saved;
        edited.meetingRoomAddress = QStringLiteral("file:///etc/passwd");
        app::setWebAddresses(edited);
        w.jitsy->trigger();
        app::setWebAddresses(saved);
        QVERIFY(fakes->web.opened.isEmpty());
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QCOMPARE(fakes->dialogs.messages[0].text,
                 QStringLiteral("Het webadres \"file:///etc/passwd\" wordt niet geopend: alleen adressen die met "
                                "http:// of https:// beginnen worden geopend.\n\nHet adres staat in het bestand "
                                "webadressen in de programmamap."));
        QCOMPARE(fakes->dialogs.messages[0].title, QStringLiteral("Webadres openen"));
        QCOMPARE(fakes->dialogs.messages[0].icon, platform::MessageIcon::Exclamation);

        fakes->web.opens = false;
        w.whatsapp->trigger();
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
            dialog.done(0);
        });
        w.hamlijst->trigger();
        w.help->trigger();
        QCOMPARE(seen, (QStringList{"frmAmateur", "frmTip"}));
    }

    void escapeOnTheWindowAnswersJa()
    {
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Text4[3]->setFocus();
        QTest::keyClick(w.Text4[3], Qt::Key_Escape);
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
        w.spraak->trigger();
        QVERIFY(w.spraak->isChecked());
        QCOMPARE(program.context->settings.speechMark(), true);
        w.spraak->trigger();
        QVERIFY(!w.spraak->isChecked());
        QCOMPARE(program.context->settings.speechMark(), false);
        // Turned on it says so aloud; turned off it falls silent. No box either way.
        QCOMPARE(fakes->dialogs.texts(), QStringList());
        QCOMPARE(fakes->speech.said, QStringList{"Spraak aan"});
        QCOMPARE(fakes->speech.stops, 1);
    }

    void clockShowsLocalAndUtc()
    {
        fakes->clock.setLocal(QDateTime(QDate(2025, 6, 1), QTime(14, 3, 9)), 2 * 3600);
        Program program(dir->path());
        frmMain &w = program.quietWindow();
        w.clockTick();
        QCOMPARE(w.lblKlok->text(), QStringLiteral("14:03:09"));
        QCOMPARE(w.lblUTC->text(), QStringLiteral("12:03:09"));
        fakes->clock.setLocal(QDateTime(QDate(2025, 6, 1), QTime(7, 0, 0)), 0);
        w.clockTick();
        QCOMPARE(w.lblKlok->text(), QStringLiteral("07:00:00"));
        QCOMPARE(w.lblUTC->text(), QStringLiteral("07:00:00"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
