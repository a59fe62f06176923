// A check-in series typed ahead: keys arrive through the windowing system
// wherever the keyboard is at that moment, also while the add window is
// closed between two check-ins, with the real 222 ms re-open timer.

#include "fakeplatform.h"
#include "platform/keyboardconventions.h"
#include "platform/modal.h"
#include "programfixture.h"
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

// One key as the typist sends it: a character, or Enter.
struct Stroke {
    QChar character;
    bool enter = false;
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
    if (stroke.enter) {
        QTest::keyClick(target, Qt::Key_Return);
        return;
    }
    const char c = stroke.character.toLatin1();
    const Qt::KeyboardModifiers modifiers = stroke.character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(target, c, modifiers);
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
        w.Text1[0]->setText("QQ0NET");
        for (int n = 1; n < filledBefore; ++n)
            w.Text1[n]->setText(call(n).toUpper());
        w.Text4[0]->setText("Netvoerder");
        w.Text4[0]->setFocus();   // the keyboard in a box of the sheet, as during a net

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
        QTimer typist;
        typist.setInterval(pauseMs);
        connect(&typist, &QTimer::timeout, this, [&] {
            // Without a pause every key is sent before the program can react.
            do
                strike(strokes.at(sent++), w);
            while (pauseMs == 0 && sent < strokes.size());
            if (sent == strokes.size())
                typist.stop();
        });
        int windowsOpened = 0;
        platform::setModalHook([&](QDialog &dialog) {
            if (qobject_cast<ronde::frmToevoegen *>(&dialog) && ++windowsOpened == 1)
                typist.start();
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
            QCOMPARE(w.Text1[n]->text(), call(n).toUpper());
        QCOMPARE(w.Text1[0]->text(), QStringLiteral("QQ0NET"));
        QCOMPARE(w.Text4[0]->text(), QStringLiteral("Netvoerder"));
        QCOMPARE(w.Text2[3]->text(), QStringLiteral("JAN"));
        QCOMPARE(fakes->dialogs.texts(), (QStringList{"PB03X doet al mee in deze ronde", "De ronde is vol"}));
        QCOMPARE(w.focusWidget(), w.Command1);   // the keyboard waits on the add button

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
        w.Text1[0]->setText("QQ0NET");
        w.Text1[0]->setFocus();
        platform::setModalHook([&](QDialog &dialog) {
            if (!qobject_cast<ronde::frmToevoegen *>(&dialog) || w.Text1[1]->text().size())
                return;
            for (const Stroke &s : strokesFor({"pa1aaa", "pa2bbb"}))
                strike(s, w);
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            for (const Stroke &s : strokesFor({"xyz"}))
                strike(s, w);
        });
        QTimer::singleShot(0, &w, [&] { w.checkIn().showAddWindow(); });
        QTRY_VERIFY_WITH_TIMEOUT(w.Text1[2]->text() == QLatin1String("PA2BBB") && !w.checkIn().openWindow()
                                     && !w.checkIn().tmrToeVoeg->isActive(),
                                 10000);
        QTest::qWait(300);
        QVERIFY(!w.checkIn().openWindow());
        QCOMPARE(w.Text1[0]->text(), QStringLiteral("QQ0NET"));
        QCOMPARE(w.Text1[3]->text(), QString());
        QCOMPARE(w.checkIn().typeAhead().heldCount(), 0);
        QVERIFY(fakes->dialogs.texts().isEmpty());
    }
};

QTEST_MAIN(TypeAheadTest)
#include "test_typeahead.moc"
