// A net on a laptop: where the add window stands, and a station saved in
// the HAM-lijst during the net completing its row in the live round.

#include "fakeplatform.h"
#include "maincontrols.h"
#include "programfixture.h"
#include "directory/directory.h"
#include "platform/modal.h"
#include "round/addwindowplace.h"
#include "round/liveround.h"
#include "round/stationfill.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::FakePlatform;
using testsupport::Program;

// Runs each case against a fresh fake platform and temporary folder, which init builds and cleanup
// partly tears down. The placement table calls a plain geometry function and opens no program. The
// other tests go through startInEntry, which opens the main window on that folder and starts a
// live round, then type into the sheet's boxes by object name. The last test also saves through
// the station directory and reads the same boxes back.
class LaptopRoundTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fakes;
    // Stays in place after cleanup and is replaced by the next init, by which time the program
    // using the folder is gone.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Program> program;

    app::frmMain &startInEntry()
    {
        program = std::make_unique<Program>(dir->path());
        // Stored before the window opens. No test types this call, so the directory is not empty,
        // yet a lookup of PE9NEW still finds nothing.
        testsupport::storeStations(*program->database, {{"PA3ABC", "JAN", "ZWOLLE", "JO32ce", "Bouwt antennes"}});
        app::frmMain &w = program->quietWindow();
        // QVERIFY returns without a value, so it cannot be used in a function that returns a
        // reference; qFatal stops the run instead.
        if (!w.liveRound().beginNew() || !w.liveRound().begin())
            qFatal("no live round");
        return w;
    }

    // Saves a new station in the directory, as "&Nieuw" and "&Opslaan" do.
    void saveStation(app::frmMain &w, const QStringList &station)
    {
        directory::Directory &stations = w.stationDirectory();
        // A failed QVERIFY leaves only this helper; the calling test carries on and fails at its
        // own comparisons.
        QVERIFY(stations.records().addNew());
        const QStringList columns = {"call", "naam", "qth", "grid"};
        // Values go by position, so a shorter list leaves the last columns unset and one of more
        // than four would run past the column names.
        for (int i = 0; i < station.size(); ++i)
            stations.records().setValue(columns.at(i), station.at(i));
        QVERIFY(stations.save());
    }

    static QString box(app::frmMain &w, const QString &name) { return w.findChild<QLineEdit *>(name)->text(); }

private slots:
    void init()
    {
        fakes = std::make_unique<FakePlatform>();
        dir = std::make_unique<QTemporaryDir>();
        // Set after the fakes are built, so the program starts with an empty hook whatever an
        // earlier test installed.
        platform::setModalHook({});
    }
    void cleanup()
    {
        // The program goes before the fakes it runs on.
        program.reset();
        fakes.reset();
    }

    // (owner, rows to keep clear, screen) -> where the add window's top left goes.
    void theAddWindowStandsClearOfTheRowsBeingFilled_data()
    {
        QTest::addColumn<QRect>("keepClear");
        QTest::addColumn<QRect>("freeArea");
        QTest::addColumn<QPoint>("place");
        // The owner is 1000 x 700 at 0,0; the add window 330 x 120.
        const QRect screen(0, 0, 1366, 740);
        // QRect's centre of the owner is 499,349; less half of 330 x 120 that gives 334,289. The
        // window then covers y 289 to 408, clear of rows ending at 129.
        QTest::newRow("rows far from the middle: the middle") << QRect(10, 60, 980, 70) << screen << QPoint(334, 289);
        QTest::newRow("no rows to keep clear: the middle") << QRect() << screen << QPoint(334, 289);
        // Below is 280 + 70 plus a gap of 6, so 356, which is 67 from the middle; above would be
        // 154, which is 135 away.
        QTest::newRow("rows in the middle, more room below") << QRect(10, 280, 980, 70) << screen << QPoint(334, 356);
        // Above is 330 - 120 - 6 = 204, 85 from the middle, against 117 for 406 below.
        QTest::newRow("rows in the middle, nearer above") << QRect(10, 330, 980, 70) << screen << QPoint(334, 204);
        QTest::newRow("rows down to the bottom: above them") << QRect(10, 380, 980, 270) << screen << QPoint(334, 254);
        // Above would start at -26. Below starts at 656 and ends within the screen's 800, though
        // past the owner's 700.
        QTest::newRow("rows fill the window: under the window on the screen")
            << QRect(10, 100, 980, 550) << QRect(0, 0, 1366, 800) << QPoint(334, 656);
        // Above would need y -46 and below would end at 806. The rows leave 80 free above and 20
        // below, so the window goes to the screen's top edge.
        QTest::newRow("no room anywhere: the larger side of the screen")
            << QRect(10, 80, 980, 600) << QRect(0, 0, 1366, 700) << QPoint(334, 0);
    }
    void theAddWindowStandsClearOfTheRowsBeingFilled()
    {
        QFETCH(QRect, keepClear);
        QFETCH(QRect, freeArea);
        QFETCH(QPoint, place);
        const QSize outer(330, 120);
        const QPoint got = ronde::addWindowPlace(QRect(0, 0, 1000, 700), keepClear, outer, freeArea);
        QCOMPARE(got, place);
        QVERIFY(freeArea.contains(QRect(got, outer)));
        // At y 0 the window covers part of the rows, so only the other cases can demand no
        // overlap.
        if (place.y() != 0)
            QVERIFY(!QRect(got, outer).intersects(keepClear));
    }

    // The rows kept clear: the next free row and the two newest above it.
    void theRowsKeptClearAreTheNextRowAndTheTwoNewest()
    {
        app::frmMain &w = startInEntry();
        w.show();
        // Positions on the screen are compared below, so the window must really be shown first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QLineEdit *>("Text1_0")->setText("PA0NET");
        w.findChild<QLineEdit *>("Text1_1")->setText("PA1AAA");
        w.findChild<QLineEdit *>("Text1_2")->setText("PA1BBB");
        const QRect rows = ronde::rowsToKeepClear(*w.findChild<QWidget *>("Frame1"));
        auto at = [&](const char *name) {
            QWidget *control = w.findChild<QWidget *>(name);
            return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
        };
        // Starts as a null rectangle, which united ignores, so the result is the bounding box of
        // the six controls. Rows 0 to 2 are filled, making row 3 the next free one.
        QRect expected;
        for (int row = 1; row <= 3; ++row)
            expected = expected.united(at(qPrintable(QStringLiteral("Text1_%1").arg(row))))
                           .united(at(qPrintable(QStringLiteral("Check2_%1").arg(row))));
        QCOMPARE(rows, expected);
    }

    // (already on the row, mode) -> what the row shows after the station is saved.
    void aStationSavedDuringTheNetCompletesItsRow_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<bool>("viewing");
        QTest::addColumn<QStringList>("row");   // name, QTH, distance
        QTest::newRow("empty row of the live round: all three")
            << QString() << false << QStringList{"GERRIT", "KAMPEN", "43"};
        // Shows that filling goes box by box: the typed name does not keep the QTH and distance
        // from being added.
        QTest::newRow("a name typed on the sheet stays")
            << QStringLiteral("GERT") << false << QStringList{"GERT", "KAMPEN", "43"};
        QTest::newRow("a stored round only viewed stays as it is")
            << QString() << true << QStringList{"", "", ""};
    }
    void aStationSavedDuringTheNetCompletesItsRow()
    {
        QFETCH(QString, typedName);
        QFETCH(bool, viewing);
        QFETCH(QStringList, row);
        app::frmMain &w = startInEntry();
        testsupport::headerBox(w, "txtGridHome")->setText("JO32cd");
        // The distance needs a home locator to start from, so it is set in both the header and the
        // panel before the station is saved.
        w.locatorPanel().txtLoc[0] = "JO32cd";
        w.findChild<QLineEdit *>("Text1_1")->setText("PE9NEW");
        QCOMPARE(box(w, "Text2_1"), QString());   // not in the directory yet
        w.findChild<QLineEdit *>("Text2_1")->setText(typedName);
        if (viewing) {
            // A second net begun; the first one shown again is only viewed.
            QVERIFY(w.liveRound().saveNow());
            QVERIFY(w.liveRound().beginNew() && w.liveRound().begin());
            QVERIFY(w.rounds().moveFirst());
            QCOMPARE(w.liveRound().mode(), ronde::LiveRound::Mode::Viewing);
            // The call is on the sheet here too, so a row left empty comes from the viewing mode
            // and not from a call that fails to match.
            QCOMPARE(box(w, "Text1_1"), QStringLiteral("PE9NEW"));
        }
        // Call and QTH are given in small letters, while the sheet has PE9NEW and the expected row
        // KAMPEN, so the match and the fill must both cope with case.
        saveStation(w, {"pe9new", "GERRIT", "kampen", "JO32bm"});
        QCOMPARE((QStringList{box(w, "Text2_1"), box(w, "Text3_1"), box(w, "Text5_1")}), row);
        QCOMPARE(box(w, "Text4_1"), QString());   // the topic is not taken over
    }
};

QTEST_MAIN(LaptopRoundTest)
#include "test_laptopround.moc"
