/*
 * Checks the rules behind a round without opening a window: captions, planned minutes, the timer
 * line, keys, free rows and the running count. The functions take what they need as arguments,
 * including the time in milliseconds, so no fake clock is used. Most rules are tested from a table
 * of rows, where a _data slot fills the columns that the slot of the same name fetches.
 */
#include "round/roundcount.h"
#include "round/roundrules.h"

#include <QtTest>

using namespace ronde;

class RoundRulesTest : public QObject {
    Q_OBJECT
private slots:
    // The next number is derived from the caption itself. "Beurt" without a number counts as 0,
    // and two blanks stand before the number.
    void turnCaptions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("next");
        QTest::newRow("first") << "Beurt" << "Beurt  1";
        QTest::newRow("second") << "Beurt  1" << "Beurt  2";
        QTest::newRow("999") << "Beurt  999" << "Beurt  1000";
        QTest::newRow("no wrap after 1000") << "Beurt  1000" << "Beurt  1001";
    }
    void turnCaptions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, next);
        QCOMPARE(nextTurnCaption(caption), next);
    }

    // The exact value drives the bar, the whole minutes are a separate reading. Halves round to
    // the even number, so 1,5 and 2,5 both give 2. Text without a number gives 0, and so do whole
    // minutes that do not fit in 16 bits, such as 40000.
    void plannedMinutesInDutch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<int>("whole");
        QTest::newRow("45") << "45" << 45.0 << 45;
        QTest::newRow("1,5") << "1,5" << 1.5 << 2;
        QTest::newRow("2,5 halves to even") << "2,5" << 2.5 << 2;
        QTest::newRow("0") << "0" << 0.0 << 0;
        QTest::newRow("no number") << "veertig" << 0.0 << 0;
        QTest::newRow("empty") << "" << 0.0 << 0;
        QTest::newRow("beyond 16 bits") << "40000" << 40000.0 << 0;
    }
    void plannedMinutesInDutch()
    {
        // Set here because this class has no init; under another locale the comma might not be
        // read as a decimal sign.
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        QFETCH(QString, text);
        QFETCH(double, minutes);
        QFETCH(int, whole);
        QCOMPARE(plannedMinutes(text), minutes);
        QCOMPARE(wholeMinutes(text), whole);
        QCOMPARE(plannedMinutes("1,5") * UnitsPerMinute, 5310.0);
    }

    // The pieces bring their own blanks, so they can be joined as they are and leave three between
    // the sentences.
    void labels()
    {
        QCOMPARE(startedLabel(QTime(19, 30)) + expectedEndSuffix(QTime(20, 15)),
                 QStringLiteral("Ronde is gestart om 19:30 uur.   Verwachtte eindtijd 20:15 uur."));
        QCOMPARE(plannedEndSuffix(QTime(12, 45)), QStringLiteral("  Geplande eindtijd 12:45 uur."));
    }

    // Whatever end time stands on the line, expected or planned, gives way to the new one, while
    // the start time or design text before it stays.
    void aNewPlannedEndReplacesTheOldOne_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        const QString started = QStringLiteral("Ronde is gestart om 19:30 uur.   Verwachtte eindtijd 20:15 uur.");
        QTest::newRow("design text") << "Voortgang geplande tijd"
                                     << "Voortgang geplande tijd  Geplande eindtijd 21:05 uur.";
        // The expected end of the start goes: one end time on the line.
        const QString begun = QStringLiteral("Ronde is gestart om 19:30 uur. ");
        QTest::newRow("first use") << started << begun + "  Geplande eindtijd 21:05 uur.";
        QTest::newRow("second use") << started + "  Geplande eindtijd 20:45 uur."
                                    << begun + "  Geplande eindtijd 21:05 uur.";
        QTest::newRow("round without a planned time") << begun << begun + "  Geplande eindtijd 21:05 uur.";
    }
    void aNewPlannedEndReplacesTheOldOne()
    {
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QCOMPARE(withPlannedEnd(label, QTime(21, 5)), shown);
        // Setting 20:00 first and then 21:05 must read the same as setting 21:05 at once, so
        // repeated use cannot make the line grow.
        QCOMPARE(withPlannedEnd(withPlannedEnd(label, QTime(20, 0)), QTime(21, 5)), shown);
    }

    // Shift with a letter still types something and empties the slot; Ctrl or Alt with a letter is
    // a shortcut and does not.
    void keysThatEmptyASlot_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("empties");
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << true;
        QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << true;
        QTest::newRow("shifted letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << 0 << false;
        QTest::newRow("Alt alone") << int(Qt::Key_Alt) << 0 << false;
        QTest::newRow("AltGr alone") << int(Qt::Key_AltGr) << 0 << false;
        QTest::newRow("Meta alone") << int(Qt::Key_Meta) << 0 << false;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << false;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt+O") << int(Qt::Key_O) << int(Qt::AltModifier) << false;
    }
    void keysThatEmptyASlot()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, empties);
        QCOMPARE(keyEmptiesSlot(key, Qt::KeyboardModifiers(modifiers)), empties);
    }

    void firstFreeSlot()
    {
        // The namespace is needed because this slot has the same name and hides the function. Of
        // the two empty places the first counts, index 1; a full list gives -1.
        QCOMPARE(ronde::firstFreeSlot({"PA1A", "", "PA3C", ""}), 1);
        QCOMPARE(ronde::firstFreeSlot({"PA1A", "PA2B"}), -1);
    }

    // Running time adds up across a pause: 30 seconds before it and 30 after it make one minute,
    // 3540 units. The time between 31000 and 100000 is left out.
    void countFollowsTheClockWithPauses()
    {
        RoundCount count;
        count.start(1000);
        QCOMPARE(count.value(1000 + 60000), 3540.0);
        count.pause(1000 + 30000);
        QCOMPARE(count.value(1000 + 90000), 1770.0);
        count.resume(100000);
        QCOMPARE(count.value(100000 + 30000), 3540.0);
        // Puts the count back to 0 as of 200000, so a minute later it stands at 3540 again with
        // nothing left of the earlier time.
        count.set(0, 200000);
        QCOMPARE(count.value(200000 + 60000), 3540.0);
    }
};

// No widgets are used, so the tests run without a display.
QTEST_GUILESS_MAIN(RoundRulesTest)
#include "test_round_rules.moc"
