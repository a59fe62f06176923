// The help windows of a net on the main window: the script filled as the
// round changes, kept whole or not at all, printed; the regulars' list
// following the check-ins.
#include "app/frmMain.h"
#include "fakeplatform.h"
#include "history/firsttimermarks.h"
#include "history/regularswindow.h"
#include "notes/netscriptwindow.h"
#include "output/netscriptprintout.h"
#include "output/recordingprinter.h"
#include "platform/modal.h"
#include "programfixture.h"
#include "round/checkin.h"
#include "round/liveround.h"
#include "scratchdisk.h"
#include "store/netscriptstore.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace app;
using testsupport::FakePlatform;
using testsupport::Program;

// Runs a real main window in a temporary folder on a faked platform, and reads the help windows
// through the texts they show. init() sets locale, clock and folder afresh for each test; most
// tests then call netBegun(), which stores a history and starts a fourth round on it. The tests on
// a full disk and on printing do without a net. cleanup() takes the program down before the fakes
// it runs on.
class NetHelpWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fakes;
    // Not reset in cleanup(): the next init() replaces it, by which time the program using the
    // folder is gone.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Program> program;

    // A net begun by PA0NET on a history of three rounds in which PA3ABC came
    // to all and PD1XYZ to two.
    frmMain &netBegun()
    {
        program = std::make_unique<Program>(dir->path());
        // The names given here come back in the expected texts: JAN and PIET in the regulars'
        // lines, PIET also in the row of the checked-in station.
        testsupport::storeStations(*program->database, {{"PA3ABC", "JAN", "ZWOLLE", "JO32ce", ""},
                                                        {"PD1XYZ", "PIET", "ARNHEM", "", ""},
                                                        {"PA0NET", "KEES", "ENSCHEDE", "JO32cd", ""}});
        store::RecordSet set(*program->database, store::RondeTable, store::rondeColumns());
        set.open();
        // PD1XYZ is missing from the middle round, which gives "2 van 3" against "3 van 3" for
        // PA3ABC. Three stored rounds also make the new one number 4.
        const QList<QStringList> rounds = {{"PA0NET", "PA3ABC", "PD1XYZ"}, {"PA0NET", "PA3ABC"}, {"PA0NET", "PA3ABC", "PD1XYZ"}};
        for (const QStringList &calls : rounds) {
            set.addNew();
            set.setValue("rondecall", "PA0NET");
            set.setValue("datum", "maandag 27 januari 2025");
            // Slots count from 0, with the net leader in slot 0. The two-call round leaves its
            // third slot unset.
            for (int i = 0; i < calls.size(); ++i)
                set.setValue(store::slotColumn("call", i), calls.at(i));
            set.update();
        }
        // Asked for after the rounds are stored, so that the history is there when the net begins.
        frmMain &w = program->quietWindow();
        // The steps run in this order and stop at the first that fails. QVERIFY cannot be used
        // here, since it returns without a value and this method must return a reference; a
        // failure therefore ends the whole run.
        if (!w.liveRound().beginNew() || !w.liveRound().begin()
            || !w.liveRound().fillNewRound("PA0NET", "Kees", "maandag 03 februari 2025"))
            qFatal("no net begun");
        return w;
    }

    history::RegularsWindow *regulars(frmMain &w) { return w.findChild<history::RegularsWindow *>("frmNogNietAangemeld"); }
    // Both the type and the object name must match, or findChild() gives null. The tests trigger
    // the "draaiboek" action before they ask for this window.
    notes::NetScriptWindow *script(frmMain &w) { return w.findChild<notes::NetScriptWindow *>("frmDraaiboek"); }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        fakes = std::make_unique<FakePlatform>();
        // The offset is in seconds: 20:05 local time less 3600 is 19:05 UTC, as the script test
        // expects. This Monday falls in week 6.
        fakes->clock.setLocal(QDateTime(QDate(2025, 2, 3), QTime(20, 5, 0)), 3600);
        dir = std::make_unique<QTemporaryDir>();
        // A modal dialog would wait for a user who is not there, so each is rejected at once.
        platform::setModalHook([](QDialog &dialog) { dialog.reject(); });
    }
    void cleanup()
    {
        // The program goes first, while the hook still rejects a dialog and the fakes still exist.
        program.reset();
        platform::setModalHook({});
        fakes.reset();
    }

    void theListFollowsTheCheckIns()
    {
        frmMain &w = netBegun();
        // PA0NET was in all three rounds too but is not listed, as it is already in this round.
        // PD1XYZ, with two of three, falls outside the starting rule.
        QCOMPARE(regulars(w)->lines(), QStringList{"PA3ABC  JAN  3 van 3"});
        regulars(w)->setRule({2, 8});
        QCOMPARE(regulars(w)->lines(), (QStringList{"PA3ABC  JAN  3 van 3", "PD1XYZ  PIET  2 van 3"}));
        regulars(w)->checkInLine(1);   // as Enter on the line
        QCOMPARE(w.liveRound().round().rows[1].call, QString("PD1XYZ"));
        QCOMPARE(w.liveRound().round().rows[1].name, QString("PIET"));
        QCOMPARE(regulars(w)->lines(), QStringList{"PA3ABC  JAN  3 van 3"});
        // The series goes on as after a call typed in the add window.
        QVERIFY(w.checkIn().tmrToeVoeg->isActive());
        QCOMPARE(QFile(dir->filePath(history::RegularsSettingsFileName)).exists(), true);
    }

    void aFirstTimerIsMarkedAndTold()
    {
        frmMain &w = netBegun();
        // PD9NEW is in none of the stored rounds, PA3ABC in all of them. They take rows 1 and 2
        // behind PA0NET, so only row 1 may carry the mark.
        QVERIFY(w.checkIn().placeEntry("PD9NEW"));
        QVERIFY(w.checkIn().placeEntry("PA3ABC"));
        const auto *marks = w.findChild<history::FirstTimerMarks *>("firstTimerMarks");
        QVERIFY(marks->isMarked(1));
        QVERIFY(!marks->isMarked(2));
        QVERIFY(!marks->isMarked(0));
        const auto *star = w.findChild<QLabel *>("lblVoorHetEerst_1");
        QCOMPARE(star->toolTip(), QString("Voor het eerst in de ronde"));
        QCOMPARE(star->accessibleName(), QString("Voor het eerst in de ronde"));
        // PA3ABC was placed after PD9NEW, so the check-in of a known station leaves this message
        // standing.
        QCOMPARE(w.findChild<QLabel *>("lblMelding")->text(), QString("PD9NEW doet voor het eerst mee"));
    }

    void theScriptFollowsTheRoundWhileOpen()
    {
        frmMain &w = netBegun();
        w.findChild<QAction *>("draaiboek")->trigger();
        notes::NetScriptWindow *window = script(w);
        QVERIFY(window->isVisible());
        // One script with all the fields under test, plus one unknown field that must come through
        // unchanged, braces included.
        window->setScript("Ronde {ronde} van {datum}, week {week}, {tijd} ({utc} UTC), {netvoerder} {naam}: "
                          "{aantal} stations: {deelnemers}; nieuw: {nieuw}. {onbekend}");
        QCOMPARE(window->filledText(), QString("Ronde 4 van maandag 03 februari 2025, week 6, 20:05 (19:05 UTC), "
                                               "PA0NET Kees: 1 stations: PA0NET; nieuw: geen. {onbekend}"));
        // The window is not touched between the two comparisons: the count, the participants and
        // the newcomers must follow from the check-in alone.
        QVERIFY(w.checkIn().placeEntry("PD9NEW"));
        QCOMPARE(window->filledText(), QString("Ronde 4 van maandag 03 februari 2025, week 6, 20:05 (19:05 UTC), "
                                               "PA0NET Kees: 2 stations: PA0NET, PD9NEW; nieuw: PD9NEW. {onbekend}"));
        QCOMPARE(window->findChild<QLabel *>("lblOnbekend")->text(),
                 QString("Onbekend invulveld, blijft staan zoals getypt: {onbekend}"));
    }

    void theScriptIsKeptWholeOrNotAtAll()
    {
        frmMain &w = netBegun();
        w.findChild<QAction *>("draaiboek")->trigger();
        notes::NetScriptWindow *window = script(w);
        // What is saved is the script as typed: {ronde} must come back as a field and not as the
        // number 4.
        window->setScript("Welkom bij ronde {ronde}.\nTot volgende week.");
        QVERIFY(window->save());
        QString error;
        // A failed read turns into an empty text here, which cannot equal the script, so it fails
        // the comparison as well.
        QCOMPARE(store::readNetScript(*program->database, dir->path(), &error).value_or(QString()),
                 QString("Welkom bij ronde {ronde}.\nTot volgende week."));
    }

    void aFullDiskKeepsTheOldScript()
    {
        testsupport::ScratchDisk disk(64);
        if (!disk.available())
            QSKIP(qPrintable(disk.whyNot()));
        // No net is needed, just the database that the store functions ask for.
        program = std::make_unique<Program>(dir->path());
        QVERIFY(store::writeNetScript(*program->database, disk.path(), "Oud"));
        disk.fill();
        QString error;
        // With the disk full there is no room for the 8000 characters, so the write must report
        // failure and fill in the error.
        QVERIFY(!store::writeNetScript(*program->database, disk.path(), QString(8000, 'x'), &error));
        QVERIFY2(error.contains("draaiboek"), qPrintable(error));
        QCOMPARE(store::readNetScript(*program->database, disk.path()).value_or(QString()), QString("Oud"));
        // Hidden files are listed too, so a half-written temporary file with this name in it would
        // show up as a second entry.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).filter("draaiboek"), QStringList{"draaiboek"});
    }

    void theScriptPrintsOnOnePage()
    {
        output::RecordingPrinter printer;
        output::printNetScript(printer, "Draaiboek", "Goedenavond.\n\nRonde 4.");
        // The title is followed by a blank line, and an empty line of the script is recorded as a
        // single space, which keeps its place on the page.
        QCOMPARE(printer.texts(), (QStringList{"Draaiboek", " ", "Goedenavond.", " ", "Ronde 4."}));
    }
};

// Makes a full application object, which the widgets of the main window need.
QTEST_MAIN(NetHelpWindowsTest)
#include "test_nethelpwindows.moc"
