// The round sheet on its own, over a live round on a temporary store, with
// only the round's windows and the libraries below them (no main window):
// what the user does with a row reaches the live round as a request, and a
// request the mode refuses leaves the sheet, the round value and the store
// as they were. The boxes here take every key and click (the main window's
// read-only flags are not set): the live round alone is the guard.

#include "fakeplatform.h"
#include "sheetcontrols.h"
#include "directory/directory.h"
#include "geo/locatorpanel.h"
#include "round/liveround.h"
#include "round/roundsheet.h"
#include "round/sheetrows.h"
#include "round/turnsandmarks.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"
#include "tworounds.h"

#include <QtTest>

using namespace ronde;
using Mode = LiveRound::Mode;

namespace {

const QString CallPage = QStringLiteral("https://example.invalid/call/");

// Every column of every stored round, read afresh from the file's database.
QStringList storedColumns(store::Database &db)
{
    store::RecordSet set(db, store::RondeTable, store::rondeColumns());
    set.open();
    QStringList values;
    for (int position = 0; position < set.count(); ++position) {
        set.moveTo(position);
        for (const QString &column : store::rondeColumns())
            values << column + QLatin1Char('=') + set.text(column);
    }
    return values;
}

// The listening mark of a slot of the newest stored round.
bool storedListening(store::Database &db, int row)
{
    store::RecordSet set(db, store::RondeTable, store::rondeColumns());
    set.open();
    set.moveLast();
    return set.boolValue(store::slotColumn(QStringLiteral("luis"), row));
}

// What the sheet shows, row by row, found by objectName.
QStringList shownRows(const QWidget &window)
{
    QStringList rows;
    for (int row = 0; row < RoundSheet::Rows; ++row) {
        QStringList cells;
        for (const char *box : {"Text1", "Text2", "Text3", "Text5", "Text4"})
            cells << testsupport::sheetBox(window, box, row)->text();
        cells << testsupport::turnButton(window, row)->text();
        for (const char *mark : {"Check1", "Check2"})
            cells << (testsupport::markBox(window, mark, row)->isChecked() ? QStringLiteral("x") : QStringLiteral("-"));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The two stored rounds and the live round over them (Entry shows R2 as the
// live round, Viewing and Following show R1), and the round sheet with its
// parts in a window of its own.
struct SheetOverStore {
    testsupport::TwoRounds rounds;
    LiveRound *live;
    store::Database *db;
    std::unique_ptr<directory::Directory> stations;
    geo::LocatorPanel distances;
    std::unique_ptr<QWidget> window;   // goes before the live round its parts hold
    QStringList stationWindows;        // "row name call" of each station window asked for

    explicit SheetOverStore(Mode mode) : rounds(mode), live(rounds.live.get()), db(rounds.db.get())
    {
        stations = std::make_unique<directory::Directory>(*db);
        window = std::make_unique<QWidget>();
        auto *sheet = new RoundSheet(window.get());
        new SheetRows(
            *sheet, *live, *stations, distances,
            [this](int row, const QString &name, const QString &call) {
                stationWindows << QStringLiteral("%1 %2 %3").arg(row).arg(name, call);
            },
            [] { return CallPage; });
        new TurnsAndMarks(*sheet, *live);
        sheet->showRound(live->round());
        window->resize(sheet->size());
        window->show();
        window->activateWindow();
    }

    QLineEdit *box(const char *name, int row) const { return testsupport::sheetBox(*window, name, row); }
    RoundSheet *sheet() const { return window->findChild<RoundSheet *>(QStringLiteral("Frame1")); }
};

enum class Action { KeyInCallBox, TypeInCallBox, TypeInNameBox, TypeInRemarkBox, ClickTurn, ClickAway, ClickListening };

void act(SheetOverStore &net, Action action, int row)
{
    switch (action) {
    case Action::KeyInCallBox:
        net.box("Text1", row)->setFocus();
        QTest::keyClick(net.box("Text1", row), Qt::Key_Left);
        break;
    case Action::TypeInCallBox:
        net.box("Text1", row)->setFocus();
        QTest::keyClicks(net.box("Text1", row), QStringLiteral("X"));
        break;
    case Action::TypeInNameBox:
        QTest::keyClicks(net.box("Text2", row), QStringLiteral("piet"));
        break;
    case Action::TypeInRemarkBox:
        QTest::keyClicks(net.box("Text4", row), QStringLiteral("qsy"));
        break;
    case Action::ClickTurn:
        QTest::mouseClick(testsupport::turnButton(*net.window, row), Qt::LeftButton);
        break;
    case Action::ClickAway:
        QTest::mouseClick(testsupport::markBox(*net.window, "Check1", row), Qt::LeftButton);
        break;
    case Action::ClickListening:
        QTest::mouseClick(testsupport::markBox(*net.window, "Check2", row), Qt::LeftButton);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(ronde::LiveRound::Mode)
Q_DECLARE_METATYPE(Action)

class RoundSheetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::FakePlatform> fakes;

private slots:
    void init() { fakes = std::make_unique<testsupport::FakePlatform>(); }
    void cleanup() { fakes.reset(); }

    void keysAndClicksOnTheLiveRoundsSheetBecomeItsRequests()
    {
        SheetOverStore net(Mode::Entry);
        QVERIFY(QTest::qWaitForWindowActive(net.window.get()));
        QCOMPARE(net.live->mode(), Mode::Entry);
        QCOMPARE(net.box("Text1", 1)->text(), QStringLiteral("PA3ABC"));

        // Edits: the place rule of the live round shows back on the sheet.
        QTest::keyClicks(net.box("Text3", 1), QStringLiteral("zwolle"));
        QTest::keyClicks(net.box("Text4", 1), QStringLiteral("qsy 80m"));
        QCOMPARE(net.live->round().rows[1].qth, QStringLiteral("ZWOLLE"));
        QCOMPARE(net.box("Text3", 1)->text(), QStringLiteral("ZWOLLE"));
        QCOMPARE(net.live->round().rows[1].remark, QStringLiteral("qsy 80m"));

        // A turn and the marks.
        QTest::mouseClick(testsupport::turnButton(*net.window, 1), Qt::LeftButton);
        QCOMPARE(net.live->round().rows[1].turns, 1);
        QCOMPARE(testsupport::turnButton(*net.window, 1)->text(), QStringLiteral("Beurt  1"));
        QCOMPARE(net.box("Text2", 1)->palette().color(QPalette::Base), RoundSheet::activeRowColour());
        QTest::mouseClick(testsupport::markBox(*net.window, "Check2", 1), Qt::LeftButton);
        QVERIFY(net.live->round().rows[1].listening);
        QVERIFY(!testsupport::markBox(*net.window, "Check1", 1)->isEnabled());
        QVERIFY(net.live->saveNow());
        QVERIFY(storedColumns(*net.db).contains(QStringLiteral("qth2=ZWOLLE")));
        QVERIFY(storedColumns(*net.db).contains(QStringLiteral("on2=qsy 80m")));
        QVERIFY(storedListening(*net.db, 1));
        QTest::mouseClick(testsupport::markBox(*net.window, "Check2", 1), Qt::LeftButton);
        QVERIFY(!net.live->round().rows[1].listening);

        // Double-clicks: the call's web page; the station window on the name.
        QTest::keyClicks(net.box("Text2", 1), QStringLiteral("jan"));
        QTest::mouseDClick(net.box("Text1", 1), Qt::LeftButton);
        QCOMPARE(fakes->web.opened.size(), 1);
        QCOMPARE(fakes->web.opened[0].toString(), CallPage + QStringLiteral("PA3ABC"));
        QTest::mouseDClick(net.box("Text2", 1), Qt::LeftButton);
        QCOMPARE(net.stationWindows, QStringList{QStringLiteral("1 %1 PA3ABC").arg(net.live->round().rows[1].name)});
        QTest::mouseDClick(net.box("Text1", 7), Qt::LeftButton);   // an empty row opens nothing
        QTest::mouseDClick(net.box("Text2", 7), Qt::LeftButton);
        QCOMPARE(fakes->web.opened.size(), 1);
        QCOMPARE(net.stationWindows.size(), 1);

        // Leaving a row without a call empties it.
        net.box("Text4", 5)->setFocus();
        QTest::keyClicks(net.box("Text4", 5), QStringLiteral("los"));
        QCOMPARE(net.live->round().rows[5].remark, QStringLiteral("los"));
        QTest::keyClick(net.box("Text4", 5), Qt::Key_Tab);
        QVERIFY(!net.box("Text4", 5)->hasFocus());
        QCOMPARE(net.live->round().rows[5].remark, QString());
        QCOMPARE(net.box("Text4", 5)->text(), QString());

        // A key in a filled call box empties its slot, without a question in the live round.
        act(net, Action::KeyInCallBox, 1);
        QCOMPARE(net.live->round().rows[1].call, QString());
        QCOMPARE(net.box("Text1", 1)->text(), QString());
        QCOMPARE(net.box("Text3", 1)->text(), QString());
        QVERIFY(fakes->dialogs.messages.isEmpty());
        QVERIFY(net.live->saveNow());
        QVERIFY(storedColumns(*net.db).contains(QStringLiteral("call2=")));
        QVERIFY(!storedColumns(*net.db).contains(QStringLiteral("call2=PA3ABC")));
    }

    void aKeyPressedBeforeAMoveEmptiesNothingAfterIt()
    {
        SheetOverStore net(Mode::Entry);
        QVERIFY(QTest::qWaitForWindowActive(net.window.get()));
        net.box("Text1", 1)->setFocus();
        QTest::keyPress(net.box("Text1", 1), Qt::Key_Left);
        net.sheet()->forgetPressedKeys();
        QTest::keyRelease(net.box("Text1", 1), Qt::Key_Left);
        QCOMPARE(net.live->round().rows[1].call, QStringLiteral("PA3ABC"));
        QCOMPARE(net.box("Text1", 1)->text(), QStringLiteral("PA3ABC"));
    }

    void aRefusedRequestLeavesSheetValueAndStoreAsTheyWere_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("questions");   // asked, and answered Nee

        const struct {
            const char *name;
            Mode mode;
            Action action;
            int questions;
        } rows[] = {
            {"following: a key in a call box", Mode::Following, Action::KeyInCallBox, 0},
            {"following: typing in a call box", Mode::Following, Action::TypeInCallBox, 0},
            {"following: typing in a name box", Mode::Following, Action::TypeInNameBox, 0},
            {"following: typing in a remark box", Mode::Following, Action::TypeInRemarkBox, 0},
            {"following: a click on Beurt", Mode::Following, Action::ClickTurn, 0},
            {"following: a click on Weg", Mode::Following, Action::ClickAway, 0},
            {"following: a click on Luisteren", Mode::Following, Action::ClickListening, 0},
            {"viewing: a key in a call box, answered Nee", Mode::Viewing, Action::KeyInCallBox, 1},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.mode << row.action << row.questions;
    }

    void aRefusedRequestLeavesSheetValueAndStoreAsTheyWere()
    {
        QFETCH(Mode, mode);
        QFETCH(Action, action);
        QFETCH(int, questions);
        SheetOverStore net(mode);
        QVERIFY(QTest::qWaitForWindowActive(net.window.get()));
        QCOMPARE(net.live->mode(), mode);
        QCOMPARE(net.box("Text1", 1)->text(), QStringLiteral("PB1OLD"));
        const QStringList sheetBefore = shownRows(*net.window);
        const RoundValue valueBefore = net.live->round();
        const QStringList storeBefore = storedColumns(*net.db);

        // The sheet asks, and the live round refuses.
        QSignalSpy edits(net.sheet(), &RoundSheet::slotEditRequested);
        QSignalSpy empties(net.sheet(), &RoundSheet::emptyRequested);
        QSignalSpy turns(net.sheet(), &RoundSheet::turnRequested);
        QSignalSpy marks(net.sheet(), &RoundSheet::markRequested);
        fakes->dialogs.answers.enqueue(platform::MessageAnswer::No);
        act(net, action, 1);
        QCoreApplication::processEvents();
        net.live->saveNow();

        QVERIFY(edits.count() + empties.count() + turns.count() + marks.count() > 0);
        QCOMPARE(fakes->dialogs.messages.size(), questions);
        if (questions > 0)
            QCOMPARE(fakes->dialogs.messages[0].text, QStringLiteral("Wil je PB1OLD uit deze ronde verwijderen?"));
        QCOMPARE(shownRows(*net.window), sheetBefore);
        QVERIFY(net.live->round() == valueBefore);
        QCOMPARE(storedColumns(*net.db), storeBefore);
        QCOMPARE(net.live->mode(), mode);
    }
};

QTEST_MAIN(RoundSheetTest)
#include "test_roundsheet.moc"
