// A check-in series typed ahead: keys arrive through the windowing system
// wherever the keyboard is at that moment, also while the add window is
// closed between two check-ins, with the real 222 ms re-open timer.

#include "fakeplatform.h"
#include "maincontrols.h"
#include "platform/keyboardconventions.h"
#include "platform/modal.h"
#include "programfixture.h"
#include "sheetcontrols.h"
#include "round/checkin.h"
#include "round/frmToevoegen.h"
#include "round/liveround.h"
#include "round/typeahead.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::FakePlatform;
using testsupport::Program;

namespace {

// One key as the typist sends it: a character, Enter or Escape.
struct Stroke {
    QChar character;
    bool enter = false;
    bool escape = false;
};

QList<Stroke> strokesFor(const QStringList &lines)
{
    QList<Stroke> strokes;
    for (const QString &line : lines) {
        for (QChar c : line)
            strokes.append({c, false});
        strokes.append({QChar(), true});
    }
    return strokes;
}

// Sends a key to the window that has the keyboard now, as the windowing
// system does; without one the sheet takes it.
void strike(const Stroke &stroke, QWidget &sheet)
{
    QWindow *target = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : sheet.windowHandle();
    if (stroke.enter || stroke.escape) {
        QTest::keyClick(target, stroke.enter ? Qt::Key_Return : Qt::Key_Escape);
        return;
    }
    const char c = stroke.character.toLatin1();
    const Qt::KeyboardModifiers modifiers = stroke.character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(target, c, modifiers);
}

// The typist types on whatever the program does: each key comes from a timer
// of its own, so a key that keeps the program busy (a window opening with an
// event loop of its own) does not hold the following keys back. Keys fall
// pauseMs apart; *sent counts those struck.
void typeOn(QObject *context, const QList<Stroke> &strokes, int pauseMs, QWidget &sheet, int *sent)
{
    for (int i = 0; i < strokes.size(); ++i)
        QTimer::singleShot(pauseMs * i, Qt::PreciseTimer, context, [strokes, &sheet, sent] {
            strike(strokes.at((*sent)++), sheet);
        });
}

QString call(int n)
{
    return QStringLiteral("pb%1x").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

class TypeAheadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fakes;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Program> program;

private slots:
    void initTestCase() { platform::installKeyboardConventions(); }
    void init()
    {
        fakes = std::make_unique<FakePlatform>();
        dir = std::make_unique<QTemporaryDir>();
        platform::setModalHook({});
    }
    void cleanup()
    {
        program.reset();
        fakes.reset();
    }

    void seriesTypedAheadLandsExactly_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<int>("filledBefore");   // slots filled before the series, the controller's included
        QTest::newRow("no pause between keys") << 0 << 1;
        QTest::newRow("50 ms between keys") << 50 << 12;
        QTest::newRow("150 ms between keys") << 150 << 22;
    }

    // Each call in the next free slot, in the order typed; a duplicate in the
    // middle and the 31st station stop with their messages; what is typed
    // after the round is full reaches no box of the sheet and opens nothing.
    void seriesTypedAheadLandsExactly()
    {
        QFETCH(int, pauseMs);
        QFETCH(int, filledBefore);
        program = std::make_unique<Program>(dir->path());
        testsupport::storeStations(*program->database, {{"PB03X", "JAN", "ZWOLLE", "JO32ce", ""}});
        app::frmMain &w = program->quietWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.liveRound().beginNew());
        testsupport::sheetBox(w, "Text1", 0)->setText("QQ0NET");
        for (int n = 1; n < filledBefore; ++n)
            testsupport::sheetBox(w, "Text1", n)->setText(call(n).toUpper());
        testsupport::sheetBox(w, "Text4", 0)->setText("Netvoerder");
        testsupport::sheetBox(w, "Text4", 0)->setFocus();   // the keyboard in a box of the sheet, as during a net

        QStringList typed;
        for (int n = filledBefore; n < 30; ++n) {
            typed << call(n);
            if (n == 25)
                typed << " " + call(3).toUpper();   // a duplicate in the middle, with a blank before it
        }
        typed << "pb31x"                            // the 31st station
              << "pa9lek";                          // typed on after the round is full
        const QList<Stroke> strokes = strokesFor(typed);

        int sent = 0;
        int windowsOpened = 0;
        platform::setModalHook([&](QDialog &dialog) {
            // Without a pause every key is on its way before the program can react.
            if (qobject_cast<ronde::frmToevoegen *>(&dialog) && ++windowsOpened == 1)
                typeOn(&w, strokes, pauseMs, w, &sent);
        });
        QTimer::singleShot(0, &w, [&] { w.checkIn().showAddWindow(); });

        QTRY_VERIFY_WITH_TIMEOUT(sent == strokes.size() && !w.checkIn().openWindow()
                                     && !w.checkIn().tmrToeVoeg->isActive(),
                                 120000);
        // The rest of the burst is dropped until the keyboard has been quiet.
        QTRY_VERIFY_WITH_TIMEOUT(!w.checkIn().typeAhead().isDropping(), 5000);
        QTest::qWait(400);
        QVERIFY(!w.checkIn().openWindow());

        for (int n = 1; n < 30; ++n)
            QCOMPARE(testsupport::sheetBox(w, "Text1", n)->text(), call(n).toUpper());
        QCOMPARE(testsupport::sheetBox(w, "Text1", 0)->text(), QStringLiteral("QQ0NET"));
        QCOMPARE(testsupport::sheetBox(w, "Text4", 0)->text(), QStringLiteral("Netvoerder"));
        QCOMPARE(testsupport::sheetBox(w, "Text2", 3)->text(), QStringLiteral("JAN"));
        QCOMPARE(fakes->dialogs.texts(), (QStringList{"PB03X doet al mee in deze ronde", "De ronde is vol"}));
        QCOMPARE(w.focusWidget(), testsupport::mainButton(w, "Command1"));   // the keyboard waits on the add button

        QVERIFY(w.liveRound().saveNow());
        for (int n = 0; n < 30; ++n)
            QCOMPARE(testsupport::storedValue(dir->path(), 0, QStringLiteral("call%1").arg(n + 1)),
                     n == 0 ? QStringLiteral("QQ0NET") : call(n).toUpper());
        QCOMPARE(testsupport::storedValue(dir->path(), 0, QStringLiteral("on1")), QStringLiteral("Netvoerder"));
    }

    // Escape typed ahead ends the series in the window it reaches; what
    // follows it is dropped, not typed into the sheet.
    void escapeTypedAheadEndsTheSeries()
    {
        program = std::make_unique<Program>(dir->path());
        app::frmMain &w = program->quietWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.liveRound().beginNew());
        testsupport::sheetBox(w, "Text1", 0)->setText("QQ0NET");
        testsupport::sheetBox(w, "Text1", 0)->setFocus();
        int sent = 0;
        platform::setModalHook([&](QDialog &dialog) {
            if (!qobject_cast<ronde::frmToevoegen *>(&dialog) || testsupport::sheetBox(w, "Text1", 1)->text().size() || sent > 0)
                return;
            QList<Stroke> strokes = strokesFor({"pa1aaa", "pa2bbb"});
            strokes.append({QChar(), false, true});
            strokes.append(strokesFor({"xyz"}));
            typeOn(&w, strokes, 0, w, &sent);
        });
        QTimer::singleShot(0, &w, [&] { w.checkIn().showAddWindow(); });
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::sheetBox(w, "Text1", 2)->text() == QLatin1String("PA2BBB") && !w.checkIn().openWindow()
                                     && !w.checkIn().tmrToeVoeg->isActive(),
                                 10000);
        QTest::qWait(300);
        QVERIFY(!w.checkIn().openWindow());
        QCOMPARE(testsupport::sheetBox(w, "Text1", 0)->text(), QStringLiteral("QQ0NET"));
        QCOMPARE(testsupport::sheetBox(w, "Text1", 3)->text(), QString());
        QCOMPARE(w.checkIn().typeAhead().heldCount(), 0);
        QVERIFY(fakes->dialogs.texts().isEmpty());
    }
};

QTEST_MAIN(TypeAheadTest)
#include "test_typeahead.moc"
