// A whole net as a user runs it, on the program's own timers: start-up,
// the start choice, the welcome dialog, a series of check-ins typed on the
// keyboard, turns and marks, a remark, the planned time, the notes, the PDF
// export and the close; then a second start on the same folder.

#include "app/frmMain.h"
#include "round/roundtiming.h"
#include "app/frmNewOld.h"
#include "app/frmSplash.h"
#include "fakeplatform.h"
#include "maincontrols.h"
#include "netfolder.h"
#include "notes/frmNotities.h"
#include "output/pdffileprinter.h"
#include "output/printerservice.h"
#include "output/recordingprinter.h"
#include "platform/modal.h"
#include "platform/recordnavigator.h"
#include "programfixture.h"
#include "sheetcontrols.h"
#include "round/checkin.h"
#include "round/frmDialog.h"
#include "round/frmToevoegen.h"

#include "round/liveround.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using app::frmMain;
using testsupport::FakePlatform;
using testsupport::Program;
using testsupport::headerBox;
using testsupport::mainButton;
using testsupport::mainLabel;
using testsupport::progressBar;
using testsupport::navigator;
using testsupport::menuItem;

namespace {

// What a row of the sheet shows: call, name, QTH, distance, topic.
QStringList shownRow(const frmMain &w, int row)
{
    return {testsupport::sheetBox(w, "Text1", row)->text(), testsupport::sheetBox(w, "Text2", row)->text(), testsupport::sheetBox(w, "Text3", row)->text(), testsupport::sheetBox(w, "Text5", row)->text(),
            testsupport::sheetBox(w, "Text4", row)->text()};
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

QString storedNote(store::Database &db, int number)
{
    store::RecordSet notes(db, store::NotesTable, store::notesColumns());
    notes.open();
    notes.moveLast();
    return notes.text(QStringLiteral("n%1").arg(number));
}

void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void clickMenuBarItem(QMainWindow &window, QAction *action)
{
    QMenuBar *bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
}

} // namespace

class WholeNetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fakes;
    QTemporaryDir dir;
    std::unique_ptr<Program> program;
    output::RecordingPrinter *paper = nullptr;   // the printer current at start

    QStringList windowsSeen;
    // Typed into the add window one after another; the fifth is a duplicate.
    QStringList checkIns = {"qq1aaa", "QQ2BBB", "qq3ccc", "QQ9ZZZ", "QQ1AAA", "  qq4ddd  ",
                            "QQ1MAK", "QQ5EEE", "qq6fff", "QQ7GGG", "QQ8HHH", "QQ2XYZ"};
    bool seriesEnded = false;
    const QString agenda = QStringLiteral("1. Opening\n2. Rondvraag");
    const QString note1 = QStringLiteral("Antenne clubhuis\nnieuwe coax");

    QString folderFile(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // The program as it starts: its folder, its database and the main window,
    // with a paper printer current and the built-in PDF printer.
    frmMain &startProgram()
    {
        program = std::make_unique<Program>(dir.path());
        auto printers = std::make_unique<output::PrinterService>();
        paper = &printers->emplace<output::RecordingPrinter>(QStringLiteral("Kantoor"));
        printers->emplace<output::PdfFilePrinter>();
        program->main = std::make_unique<frmMain>(*program->context, std::move(printers));
        program->main->show();
        return *program->main;
    }

    // Back to the main window once a modal window has closed, as the user's
    // click would (the offscreen platform has no window manager to do it).
    static bool backTo(QWidget &window)
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // The keyboard goes where the focus is, as it does for the user.
    static void type(const QString &text) { QTest::keyClicks(focused(), text); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), key, modifiers);
    }

    // --- the first run: what the user does in each window as it comes up ----
    void firstRunWindow(QDialog &dialog)
    {
        windowsSeen << dialog.objectName();
        if (qobject_cast<app::frmSplash *>(&dialog))
            return;   // the start choice closes it
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (auto *choice = qobject_cast<app::frmNewOld *>(&dialog)) {
            QVERIFY(!program->main->splash() || !program->main->splash()->isVisible());
            QCOMPARE(focused(), choice->OKButton);
            press(Qt::Key_Space);   // "Nieuwe Ronde"
        } else if (auto *welcome = qobject_cast<ronde::frmDialog *>(&dialog)) {
            QCOMPARE(focused(), welcome->Text1);
            type(QStringLiteral("qq0net"));
            QCOMPARE(welcome->Text1->text(), QStringLiteral("QQ0NET"));
            // Enter leaves the call box: the directory knows the call, so the round begins.
            press(Qt::Key_Return);
        } else if (auto *add = qobject_cast<ronde::frmToevoegen *>(&dialog)) {
            while (add->isVisible()) {
                QTRY_COMPARE(focused(), add->Text1);   // the sheet hands the keyboard on
                if (checkIns.isEmpty()) {
                    press(Qt::Key_Escape);
                    seriesEnded = true;
                    return;
                }
                type(checkIns.takeFirst());
                press(Qt::Key_Return);   // a duplicate leaves the window open with an empty box
                if (add->isVisible())
                    QCOMPARE(add->Text1->text(), QString());
            }
        } else if (auto *notes = qobject_cast<notes::frmNotities *>(&dialog)) {
            // The window moves its focus into the first note by itself.
            QTRY_COMPARE(focused(), static_cast<QWidget *>(notes->txtNot(1)));
            QTRY_VERIFY(!notes->tmrOpstart->isActive());
            type(QStringLiteral("Antenne clubhuis"));
            press(Qt::Key_Return);
            type(QStringLiteral("nieuwe coax"));
            clickTab(notes->SSTab1, 9);
            QCOMPARE(notes->Label1->text(), QStringLiteral("Je werkt in tabblad 10"));
            QTest::mouseClick(notes->txtNot(10)->viewport(), Qt::LeftButton);
            QCOMPARE(focused(), static_cast<QWidget *>(notes->txtNot(10)));
            type(QStringLiteral("1. Opening"));
            press(Qt::Key_Return);
            type(QStringLiteral("2. Rondvraag"));
            QTest::mouseClick(notes->Command1, Qt::LeftButton);   // "OK"
        } else {
            QFAIL(qPrintable(QStringLiteral("unexpected window %1").arg(dialog.objectName())));
        }
    }

    // --- the second start -------------------------------------------------
    void secondStartWindow(QDialog &dialog)
    {
        windowsSeen << dialog.objectName();
        if (qobject_cast<app::frmSplash *>(&dialog))
            return;
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (auto *choice = qobject_cast<app::frmNewOld *>(&dialog)) {
            QCOMPARE(focused(), choice->OKButton);
            press(Qt::Key_Tab);
            QCOMPARE(focused(), choice->CancelButton);
            press(Qt::Key_Space);   // "Oud bekijken"
        } else if (auto *notes = qobject_cast<notes::frmNotities *>(&dialog)) {
            QTRY_VERIFY(!notes->tmrOpstart->isActive());
            QCOMPARE(notes->txtNot(1)->toPlainText(), note1);
            QCOMPARE(notes->txtNot(2)->toPlainText(), QStringLiteral(" "));
            QCOMPARE(notes->txtNot(10)->toPlainText(), agenda);
            press(Qt::Key_Escape);
        } else {
            QFAIL(qPrintable(QStringLiteral("unexpected window %1").arg(dialog.objectName())));
        }
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        QVERIFY(dir.isValid());
        QCOMPARE(wholenet::prepareFolder(dir.path()), QString());
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext (poppler-utils) is needed to read the exported round back");
    }

    void init()
    {
        fakes = std::make_unique<FakePlatform>();
        windowsSeen.clear();
    }

    void cleanup()
    {
        platform::setModalHook({});
        program.reset();
        fakes.reset();
    }

    void aWholeNet()
    {
        fakes->clock.setLocal(QDateTime(QDate(2025, 2, 3), QTime(19, 30)), 3600);
        platform::setModalHook([this](QDialog &dialog) { firstRunWindow(dialog); });
        frmMain &w = startProgram();
        // A fresh folder: no settings files yet.
        QCOMPARE(headerBox(w, "txtGridHome")->text(), QStringLiteral("JO32cd"));
        QCOMPARE(mainLabel(w, "lblWeek")->text(), QStringLiteral("Week 6"));   // Monday 3 February 2025

        // Splash, start choice, welcome dialog and the whole series run on the
        // program's own timers; the series ends with Escape.
        QTRY_VERIFY_WITH_TIMEOUT(seriesEnded && !w.checkIn().openWindow(), 30000);
        QVERIFY(!w.checkIn().tmrToeVoeg->isActive());
        QCOMPARE(windowsSeen.mid(0, 3), (QStringList{"frmSplash", "frmNewOld", "frmDialog"}));
        QCOMPARE(windowsSeen.count("frmToevoegen"), 12);   // eleven placed, one Escape
        QCOMPARE(windowsSeen.size(), 15);
        QVERIFY(backTo(w));

        // Without a planned time there is nothing to measure: no end message.
        QCOMPARE(fakes->dialogs.texts(), (QStringList{"QQ1AAA doet al mee in deze ronde"}));
        QCOMPARE(fakes->dialogs.messages[0].title, QStringLiteral("Dubbele invoer"));
        QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Entry);
        QCOMPARE(program->context->settings.flag(), QStringLiteral("aan"));
        QCOMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("2"));
        QCOMPARE(headerBox(w, "txtNetvoerderCall")->text(), QStringLiteral("QQ0NET"));
        QCOMPARE(headerBox(w, "txtNetvoerderNaam")->text(), QStringLiteral("KEES"));
        QCOMPARE(headerBox(w, "txtDatum")->text(), QStringLiteral("maandag 03 februari 2025"));
        // Without a planned time no end is expected (none equal to the start).
        QCOMPARE(mainLabel(w, "Label5")->text(), QStringLiteral("Ronde is gestart om 19:30 uur. "));

        const QList<QStringList> sheet = {
            {"QQ0NET", "KEES", "DEVENTER", "19", "Netvoerder"},
            {"QQ1AAA", "JAN", "ZWOLLE", "43", "Bouwt antennes"},
            {"QQ2BBB", "PIET", "ARNHEM", "", "Geen locator bekend"},
            {"QQ3CCC", "ANNA", "ENSCHEDE", "47", ""},
            {"QQ9ZZZ", "", "", "", ""},
            {"QQ4DDD", "HENK", "APELDOORN", "13", "Mobiel"},
            {"QQ1MAK", "MAKER", "ERGENS", "95", "Maker van deze app."},
            {"QQ5EEE", "GERDA", "HENGELO", "43", ""},
            {"QQ6FFF", "WIM", "KAMPEN", "50", "QRP"},
            {"QQ7GGG", "SASKIA", "EMMEN", "83", ""},
            {"QQ8HHH", "RUUD", "ALMELO", "42", ""},
            {"QQ2XYZ", "LIES", "HATTEM", "38", "Nieuw lid"},
            {"", "", "", "", ""},
        };
        for (int row = 0; row < sheet.size(); ++row)
            QCOMPARE(shownRow(w, row), sheet[row]);

        // The station fields, typed from one to the next; the band box left empty becomes "Mhz".
        QTest::mouseClick(headerBox(w, "txtGroepsCall"), Qt::LeftButton);
        QCOMPARE(focused(), headerBox(w, "txtGroepsCall"));
        type(QStringLiteral("QQ0ZND"));
        press(Qt::Key_Tab);
        type(QStringLiteral("Deventer"));
        press(Qt::Key_Tab);
        type(QStringLiteral("145.575"));
        press(Qt::Key_Tab);
        QCOMPARE(focused(), headerBox(w, "txtGridHome"));
        press(Qt::Key_Tab);
        QCOMPARE(focused(), headerBox(w, "txtBand"));
        QTest::mouseClick(testsupport::sheetBox(w, "Text4", 12), Qt::LeftButton);
        QCOMPARE(headerBox(w, "txtBand")->text(), QStringLiteral("Mhz"));

        // Turns: JAN twice, ANNA, the controller, then the maker has the microphone.
        for (int row : {1, 1, 3, 0, 6})
            QTest::mouseClick(testsupport::turnButton(w, row), Qt::LeftButton);
        QCOMPARE(testsupport::turnButton(w, 1)->text(), QStringLiteral("Beurt  2"));
        QCOMPARE(testsupport::turnButton(w, 3)->text(), QStringLiteral("Beurt  1"));
        QCOMPARE(testsupport::turnButton(w, 6)->text(), QStringLiteral("Beurt  1"));
        QCOMPARE(testsupport::turnButton(w, 2)->text(), QStringLiteral("Beurt"));
        for (int row = 0; row < 12; ++row)
            QCOMPARE(testsupport::sheetBox(w, "Text2", row)->palette().color(QPalette::Base) == QColor(255, 255, 192), row == 6);

        // GERDA has gone for a moment, SASKIA only listens.
        QTest::mouseClick(testsupport::markBox(w, "Check1", 7), Qt::LeftButton);
        QTest::mouseClick(testsupport::markBox(w, "Check2", 9), Qt::LeftButton);
        QVERIFY(testsupport::markBox(w, "Check1", 7)->isChecked() && testsupport::markBox(w, "Check2", 9)->isChecked());
        for (int row : {7, 9}) {
            QVERIFY(!testsupport::sheetBox(w, "Text1", row)->isEnabled() && !testsupport::sheetBox(w, "Text4", row)->isEnabled());
            QVERIFY(!testsupport::turnButton(w, row)->isEnabled());
        }
        QVERIFY(!testsupport::markBox(w, "Check2", 7)->isEnabled() && !testsupport::markBox(w, "Check1", 9)->isEnabled());

        // The unknown station gets a name, a place and a remark typed into its row.
        QTest::mouseClick(testsupport::sheetBox(w, "Text2", 4), Qt::LeftButton);
        type(QStringLiteral("BRAM"));
        press(Qt::Key_Tab);
        type(QStringLiteral("kampen"));
        QCOMPARE(testsupport::sheetBox(w, "Text3", 4)->text(), QStringLiteral("KAMPEN"));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(focused(), testsupport::sheetBox(w, "Text4", 4));
        type(QStringLiteral("Eerste keer in de ronde"));
        press(Qt::Key_Tab);
        // Nothing typed waits for the close: the round reaches the database within seconds.
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedValue(dir.path(), 1, "on5"),
                                  QStringLiteral("Eerste keer in de ronde"), 3000);
        QCOMPARE(testsupport::storedValue(dir.path(), 1, "call12"), QStringLiteral("QQ2XYZ"));
        QCOMPARE(testsupport::storedValue(dir.path(), 1, "luis10"), QStringLiteral("1"));

        // Ten minutes in, the controller plans 45 minutes.
        fakes->clock.advanceMs(10 * 60 * 1000);
        fakes->dialogs.inputAnswers.enqueue(QStringLiteral("45"));
        clickMenuBarItem(w, menuItem(w, "rondetijd"));
        QCOMPARE(fakes->dialogs.inputs.size(), 1);
        QCOMPARE(fakes->dialogs.inputs[0].defaultAnswer, QString());
        QCOMPARE(program->context->settings.plannedTime(), QStringLiteral("45"));
        QCOMPARE(mainLabel(w, "Label5")->text(), QStringLiteral("Ronde is gestart om 19:30 uur.   Geplande eindtijd 20:25 uur."));
        // The count was running all along; it goes on from 0 against 45 minutes.
        QVERIFY(w.timing().running());
        fakes->clock.advanceMs(5 * 60 * 1000);
        QTRY_COMPARE(progressBar(w)->value(), 5 * 3540);
        QCOMPARE(progressBar(w)->maximum(), 45 * 3540);

        // The notes: a topic in the first note and the agenda.
        QTest::mouseClick(mainButton(w, "Command2"), Qt::LeftButton);
        QCOMPARE(windowsSeen.last(), QStringLiteral("frmNotities"));
        QCOMPARE(storedNote(*program->database, 1), note1);
        QCOMPARE(storedNote(*program->database, 5), QStringLiteral(" "));
        QCOMPARE(storedNote(*program->database, 10), agenda);

        // The round as a PDF file, Ctrl+E.
        QVERIFY(backTo(w));
        const QString pdf = folderFile(QStringLiteral("Ronde-2.pdf"));
        fakes->dialogs.saveAnswers.enqueue(pdf);
        fakes->dialogs.clear();
        press(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(fakes->dialogs.saveTitles, QStringList{"Opslaglocatie Ronde-2.pdf"});
        QCOMPARE(fakes->dialogs.texts(), QStringList{"Ronde succesvol opgeslagen"});
        QCOMPARE(fakes->dialogs.messages[0].title, QStringLiteral("Bestand geëxporteerd naar PDF bestand"));
        QVERIFY(paper->operations.isEmpty());
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString page = QString::fromUtf8(pdftotext.readAllStandardOutput());
        const QStringList printed = {
            "Radioronde QQ0ZND van maandag 03 februari 2025",
            "QQ0NET +KEES +DEVENTER +19 +Km +1 x",
            "QQ1AAA +JAN +ZWOLLE +43 +Km +2 x",
            "QQ2BBB +PIET +ARNHEM\\n",
            "QQ9ZZZ +BRAM +KAMPEN\\n",
            "QQ1MAK +MAKER +ERGENS +95 +Km +1 x",
            "QQ2XYZ +LIES +HATTEM +38 +Km\\n",
            "Netvoerder: QQ0NET, KEES via QQ0ZND op 145.575 Mhz",
        };
        for (const QString &line : printed)
            QVERIFY2(page.contains(QRegularExpression(line)), qPrintable(line + "\n--- page ---\n" + page));

        // Closing, Ctrl+X: the round is reported as saved, with the evening greeting.
        fakes->dialogs.clear();
        press(Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!w.isVisible());
        QCOMPARE(fakes->dialogs.texts(), QStringList{"Ronde is opgeslagen! Een prettige avond verder.\n 73 van QQ1MAK"});
        QCOMPARE(fakes->dialogs.messages[0].title, QStringLiteral("Afsluiten en opslaan van ronde 2"));
        QCOMPARE(fakes->dialogs.messages[0].icon, platform::MessageIcon::Information);
        const settings::StationFields fields = program->context->settings.stationFields();
        QCOMPARE((QStringList{fields.groepsCall, fields.locatie, fields.frequentie, fields.band, fields.gridHome}),
                 (QStringList{"QQ0ZND", "Deventer", "145.575", "Mhz", "JO32cd"}));
    }

    // The next morning the same folder shows that round as the latest one.
    void theNextStart()
    {
        fakes->clock.setLocal(QDateTime(QDate(2025, 2, 4), QTime(9, 15)), 3600);
        platform::setModalHook([this](QDialog &dialog) { secondStartWindow(dialog); });
        frmMain &w = startProgram();
        QTRY_COMPARE_WITH_TIMEOUT(w.liveRound().mode(), ronde::LiveRound::Mode::Viewing, 10000);
        QCOMPARE(windowsSeen, (QStringList{"frmSplash", "frmNewOld"}));
        QCOMPARE(program->context->settings.flag(), QStringLiteral("uit"));
        QTRY_VERIFY(!mainButton(w, "Command1")->isEnabled());

        QCOMPARE(navigator(w)->caption(), QStringLiteral("Ronde : 2 van de 2"));
        QCOMPARE(headerBox(w, "txtRondeNR")->text(), QStringLiteral("2"));
        QCOMPARE(headerBox(w, "txtNetvoerderCall")->text(), QStringLiteral("QQ0NET"));
        QCOMPARE(headerBox(w, "txtDatum")->text(), QStringLiteral("maandag 03 februari 2025"));
        QCOMPARE(shownRow(w, 1), (QStringList{"QQ1AAA", "JAN", "ZWOLLE", "", "Bouwt antennes"}));
        QCOMPARE(shownRow(w, 4), (QStringList{"QQ9ZZZ", "BRAM", "KAMPEN", "", "Eerste keer in de ronde"}));
        QCOMPARE(shownRow(w, 11), (QStringList{"QQ2XYZ", "LIES", "HATTEM", "", "Nieuw lid"}));
        QCOMPARE(shownRow(w, 12), (QStringList{"", "", "", "", ""}));
        // Listening, away marks and turns are kept with the round: the stored
        // round shows its own, read-only.
        QVERIFY(testsupport::markBox(w, "Check2", 9)->isChecked() && !testsupport::sheetBox(w, "Text1", 9)->isEnabled());
        QVERIFY(testsupport::markBox(w, "Check1", 7)->isChecked() && !testsupport::sheetBox(w, "Text1", 7)->isEnabled());
        QVERIFY(testsupport::markBox(w, "Check1", 7)->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(testsupport::turnButton(w, 1)->text(), QStringLiteral("Beurt  2"));
        QCOMPARE(testsupport::turnButton(w, 3)->text(), QStringLiteral("Beurt  1"));
        QCOMPARE(testsupport::turnButton(w, 2)->text(), QStringLiteral("Beurt"));
        QCOMPARE((QStringList{headerBox(w, "txtGroepsCall")->text(), headerBox(w, "txtLocatie")->text(),
                              headerBox(w, "txtFrequentie")->text(),
                              headerBox(w, "txtBand")->text(), headerBox(w, "txtGridHome")->text()}),
                 (QStringList{"QQ0ZND", "Deventer", "145.575", "Mhz", "JO32cd"}));

        // Browsing: last week's round, and back again.
        QTest::mouseClick(navigator(w)->findChild<QToolButton *>("navPrevious"), Qt::LeftButton);
        QCOMPARE(navigator(w)->caption(), QStringLiteral("Ronde : 1 van de 2"));
        QCOMPARE(headerBox(w, "txtNetvoerderNaam")->text(), QStringLiteral("Kees"));
        QCOMPARE(shownRow(w, 1), (QStringList{"QQ3CCC", "ANNA", "ENSCHEDE", "", "Vorige week"}));
        QVERIFY(!testsupport::markBox(w, "Check2", 9)->isChecked() && testsupport::sheetBox(w, "Text1", 9)->isEnabled());
        QTest::mouseClick(navigator(w)->findChild<QToolButton *>("navNext"), Qt::LeftButton);
        QCOMPARE(navigator(w)->caption(), QStringLiteral("Ronde : 2 van de 2"));
        QCOMPARE(shownRow(w, 4), (QStringList{"QQ9ZZZ", "BRAM", "KAMPEN", "", "Eerste keer in de ronde"}));
        QVERIFY(testsupport::markBox(w, "Check2", 9)->isChecked());

        // The notes as they were left.
        QTest::mouseClick(mainButton(w, "Command2"), Qt::LeftButton);
        QCOMPARE(windowsSeen.last(), QStringLiteral("frmNotities"));

        // Closing while viewing says nothing and keeps both rounds.
        QVERIFY(backTo(w));
        fakes->dialogs.clear();
        press(Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!w.isVisible());
        QVERIFY(fakes->dialogs.messages.isEmpty());
        QCOMPARE(w.rounds().count(), 2);
        QCOMPARE(testsupport::storedValue(dir.path(), 1, "naam5"), QStringLiteral("BRAM"));
        QCOMPARE(testsupport::storedValue(dir.path(), 0, "on2"), QStringLiteral("Vorige week"));
    }
};

QTEST_MAIN(WholeNetTest)
#include "test_wholenet.moc"
