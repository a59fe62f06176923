/*
 * Pins the rules of a round as plain values, with no window, store or timer involved. Tests with a
 * partner ending in _data are table driven: the partner fills the rows, and the function of the
 * same name runs once for each row and fetches the columns by name. The tables lead from planning
 * a check-in and counting rows, through how one slot keeps its fields, turns and marks, to moving
 * turns from one round to another. Rounds come from two small builders, so a table line shows just
 * the calls that matter to it.
 */
#include "round/roundvalue.h"

#include <QtTest>

using namespace ronde;

// Table columns are stored by meta type, so a type used in addColumn and QFETCH has to be declared
// to it. The macro must stand at global scope, hence the full names and the place before the
// unnamed namespace.
Q_DECLARE_METATYPE(ronde::CheckInOutcome)
Q_DECLARE_METATYPE(ronde::RoundValue)
Q_DECLARE_METATYPE(ronde::Slot)

namespace {

// A round whose rows hold the given calls, in order; "" is a free row.
RoundValue roundOf(const QStringList &calls)
{
    // Rows beyond the list keep their default, which is a free row. The list index is the row
    // index, so callers give at most SlotCount calls.
    RoundValue round;
    for (int row = 0; row < calls.size(); ++row)
        round.rows[row].call = calls.at(row);
    return round;
}

// Builds each call from its row index, so no two are equal: row 0 holds PA0X and, with 30 rows,
// the last one holds PA29X, the call that the duplicate test below types again.
RoundValue fullRound()
{
    QStringList calls;
    for (int row = 0; row < SlotCount; ++row)
        calls << QStringLiteral("PA%1X").arg(row);
    return roundOf(calls);
}

} // namespace

// Keeps no fields: each test builds its own round or slot, so one can be run alone or moved
// without touching the others.
class RoundValueTest : public QObject {
    Q_OBJECT
private slots:
    void aCheckInGoesToTheFirstFreeRowOrIsRefused_data()
    {
        QTest::addColumn<RoundValue>("round");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<CheckInOutcome>("outcome");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("row");
        const QStringList controllerOnly = {"PA0NET"};
        QTest::newRow("after the controller") << roundOf(controllerOnly) << "PA3ABC" << CheckInOutcome::Placed << "PA3ABC" << 1;
        QTest::newRow("blanks around the call go") << roundOf(controllerOnly) << "  PA3ABC " << CheckInOutcome::Placed << "PA3ABC" << 1;
        // Rows 0 and 2 are taken, so the answer is 1 and not 3: the search goes for the first gap,
        // not for the end of the list.
        QTest::newRow("an emptied middle row first") << roundOf({"PA0NET", "", "PD1XYZ"}) << "PA3ABC"
                                                     << CheckInOutcome::Placed << "PA3ABC" << 1;
        QTest::newRow("duplicate") << roundOf({"PA0NET", "PA3ABC"}) << "PA3ABC" << CheckInOutcome::Duplicate << "PA3ABC" << -1;
        QTest::newRow("duplicate with blanks") << roundOf({"PA0NET", "PA3ABC"}) << " PA3ABC" << CheckInOutcome::Duplicate
                                               << "PA3ABC" << -1;
        // Calls are compared exactly and the plan keeps the typed letters, so this is a new
        // station for row 2. Capitals are made by setField, not by planCheckIn.
        QTest::newRow("letter case counts") << roundOf({"PA0NET", "PA3ABC"}) << "pa3abc" << CheckInOutcome::Placed << "pa3abc" << 2;
        // The duplicate is looked for before fullness counts: a full round still answers Duplicate
        // for a call it holds, and Full just for a new one.
        QTest::newRow("duplicate in the last row") << fullRound() << "PA29X" << CheckInOutcome::Duplicate << "PA29X" << -1;
        QTest::newRow("full") << fullRound() << "PA3ABC" << CheckInOutcome::Full << "PA3ABC" << -1;
        // An empty entry is no refusal for lack of room, so the plan still names the free row, 1.
        // In the full round of the next row, Full wins over NothingTyped.
        QTest::newRow("nothing typed") << roundOf(controllerOnly) << "" << CheckInOutcome::NothingTyped << "" << 1;
        QTest::newRow("nothing typed, full") << fullRound() << "" << CheckInOutcome::Full << "" << -1;
        // Blanks trim to the text of a free call box, which counts as already there.
        QTest::newRow("blanks only match a free row") << roundOf(controllerOnly) << "   " << CheckInOutcome::Duplicate << "" << -1;
    }
    void aCheckInGoesToTheFirstFreeRowOrIsRefused()
    {
        QFETCH(RoundValue, round);
        QFETCH(QString, entry);
        QFETCH(CheckInOutcome, outcome);
        QFETCH(QString, call);
        QFETCH(int, row);
        const CheckInPlan plan = planCheckIn(round, entry);
        QCOMPARE(plan.outcome, outcome);
        QCOMPARE(plan.call, call);
        // For a duplicate the row in the plan is left open; the -1 in those table rows just fills
        // the column.
        if (outcome != CheckInOutcome::Duplicate)
            QCOMPARE(plan.row, row);
    }

    void countsAndFullness_data()
    {
        QTest::addColumn<RoundValue>("round");
        QTest::addColumn<int>("participants");
        QTest::addColumn<int>("firstFree");
        QTest::addColumn<bool>("full");
        QTest::newRow("blank") << RoundValue() << 0 << 0 << false;
        QTest::newRow("controller") << roundOf({"PA0NET"}) << 1 << 1 << false;
        // Two participants but first free row 1: the count can't serve as the position of the next
        // check-in once a row has been emptied.
        QTest::newRow("gap") << roundOf({"PA0NET", "", "PD1XYZ"}) << 2 << 1 << false;
        QTest::newRow("30") << fullRound() << 30 << -1 << true;
    }
    void countsAndFullness()
    {
        QFETCH(RoundValue, round);
        QFETCH(int, participants);
        QFETCH(int, firstFree);
        QFETCH(bool, full);
        QCOMPARE(participantCount(round), participants);
        QCOMPARE(firstFreeRow(round), firstFree);
        QCOMPARE(isFull(round), full);
    }

    void emptyingACallEmptiesTheRowButKeepsTurnsAndMarks()
    {
        // Filled by position: call, name, qth, distance, remark, turns, away, listening, time. The
        // first five are all text, so swapping members in Slot would still compile and shift the
        // values here.
        Slot slot{"PA3ABC", "Jan", "ZWOLLE", "42", "Nieuwe antenne", 3, true, false,
                  QDateTime(QDate(2026, 12, 16), QTime(19, 31, 5), Qt::UTC)};
        setField(slot, SlotField::Call, QString());
        // The time goes with the texts, while the 3 turns and the away mark stay. A null and an
        // empty QString compare equal, so it doesn't matter which of the two setField leaves.
        QCOMPARE(slot, (Slot{"", "", "", "", "", 3, true, false, QDateTime()}));
    }

    void fieldsAreKeptInTheirNormalForm_data()
    {
        // The field travels as an int because it is also the index into the array of values in the
        // test.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("call trimmed, capitals") << int(SlotField::Call) << " pa3abc " << "PA3ABC";
        QTest::newRow("place in capitals") << int(SlotField::Qth) << "zwolle" << "ZWOLLE";
        // The trailing blank stays: trimming would be wrong here, as only the call and the place
        // have a normal form.
        QTest::newRow("name as typed") << int(SlotField::Name) << "jan " << "jan ";
        QTest::newRow("remark as typed") << int(SlotField::Remark) << "qsl via bureau" << "qsl via bureau";
        QTest::newRow("distance as typed") << int(SlotField::Distance) << "12" << "12";
    }
    void fieldsAreKeptInTheirNormalForm()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Slot slot;
        // With a call in the slot, the rule that empties rows without one has no reason to touch
        // the value under test.
        slot.call = QStringLiteral("PA0NET");
        setField(slot, SlotField(field), typed);
        // The order must follow the numbers of SlotField, from Call at 0 to Remark at 4; otherwise
        // values[field] compares another member.
        const QString values[] = {slot.call, slot.name, slot.qth, slot.distance, slot.remark};
        QCOMPARE(values[field], kept);
    }

    void theEmptyCallRuleClearsOnlyRowsWithoutACall_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<bool>("changes");
        QTest::newRow("name without call") << Slot{"", "Jan"} << true;
        QTest::newRow("distance without call") << Slot{"", "", "", "12"} << true;
        // The result tells whether anything was cleared, not whether the call is missing, so a row
        // that is already empty gives false.
        QTest::newRow("empty row") << Slot{} << false;
        QTest::newRow("with call") << Slot{"PA3ABC", "Jan"} << false;
    }
    void theEmptyCallRuleClearsOnlyRowsWithoutACall()
    {
        QFETCH(Slot, slot);
        QFETCH(bool, changes);
        // Taken beforehand, because the rule works on the slot itself.
        const QString call = slot.call;
        QCOMPARE(applyEmptyCallRule(slot), changes);
        if (call.isEmpty())
            QCOMPARE(slot, Slot{});
    }

    void turnsGoOnlyToFreeOfMarkRowsWithACall_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<bool>("given");
        QTest::newRow("station") << Slot{"PA3ABC"} << true;
        QTest::newRow("no call") << Slot{} << false;
        QTest::newRow("away") << Slot{"PA3ABC", {}, {}, {}, {}, 0, true} << false;
        QTest::newRow("listening") << Slot{"PA3ABC", {}, {}, {}, {}, 0, false, true} << false;
    }
    void turnsGoOnlyToFreeOfMarkRowsWithACall()
    {
        QFETCH(Slot, slot);
        QFETCH(bool, given);
        RoundValue round;
        // Starts on another row than the one tried, so a refusal shows as an active row still at
        // 1.
        round.activeRow = 1;
        round.rows[4] = slot;
        QCOMPARE(giveTurn(round, 4), given);
        QCOMPARE(round.rows[4].turns, given ? 1 : 0);
        QCOMPARE(round.activeRow, given ? 4 : 1);
        // Both ends just outside the rows are refused; -1 is also what a round without an active
        // row holds.
        QCOMPARE(giveTurn(round, -1), false);
        QCOMPARE(giveTurn(round, SlotCount), false);
    }

    void turnCaptions_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<QString>("caption");
        // Without turns the caption has no number at all; otherwise two blanks stand before it,
        // and 1000 and up get no separator or upper limit.
        QTest::newRow("none") << 0 << "Beurt";
        QTest::newRow("one") << 1 << "Beurt  1";
        QTest::newRow("1000") << 1000 << "Beurt  1000";
        QTest::newRow("1001") << 1001 << "Beurt  1001";
    }
    void turnCaptions()
    {
        QFETCH(int, turns);
        QFETCH(QString, caption);
        QCOMPARE(turnCaption(turns), caption);
    }

    void marksExcludeEachOther_data()
    {
        QTest::addColumn<bool>("away");
        QTest::addColumn<bool>("listening");
        // markAway picks the mark to change, true for away and false for listening; on is the
        // state wanted for it.
        QTest::addColumn<bool>("markAway");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("away on a clean row") << false << false << true << true << true;
        QTest::newRow("away while listening") << false << true << true << true << false;
        QTest::newRow("listening while away") << true << false << false << true << false;
        QTest::newRow("away off while away") << true << false << true << false << true;
        // Only switching on can clash with the other mark. Switching off is allowed even for a
        // mark that isn't set.
        QTest::newRow("listening off while away") << true << false << false << false << true;
    }
    void marksExcludeEachOther()
    {
        QFETCH(bool, away);
        QFETCH(bool, listening);
        QFETCH(bool, markAway);
        QFETCH(bool, on);
        QFETCH(bool, allowed);
        Slot slot{"PA3ABC"};
        slot.away = away;
        slot.listening = listening;
        QCOMPARE(canSetMark(slot, markAway, on), allowed);
    }

    // Turns, away marks and the active row go with their round: what the
    // store keeps of them is only the slots that have any, and a round
    // taking them has exactly those (its listening marks are its own).
    void turnsAndMarksGoWithTheirRound()
    {
        RoundValue live = roundOf({"PA0NET", "PA3ABC"});
        live.rows[1].turns = 4;
        // Row 7 has no call and is kept all the same: turnsOf goes by turns, away mark and active
        // row.
        live.rows[7].away = true;
        live.rows[3].listening = true;
        live.activeRow = 1;
        const QVector<store::SlotTurns> kept = turnsOf(live);
        // An entry reads row, turns, away, active. Row 3 is absent because listening alone is no
        // reason to keep a slot.
        QCOMPARE(kept, (QVector<store::SlotTurns>{{1, 4, false, true}, {7, 0, true, false}}));
        RoundValue stored = roundOf({"PD1XYZ"});
        // Leftovers in rows 2 and 4 that must vanish: taking turns replaces what the round had and
        // doesn't add to it.
        stored.rows[2].turns = 9;
        stored.rows[4].away = true;
        stored.rows[5].listening = true;
        takeTurns(stored, kept);
        QCOMPARE(stored.rows[1].turns, 4);
        QCOMPARE(stored.rows[7].away, true);
        QCOMPARE(stored.rows[2].turns, 0);
        QCOMPARE(stored.rows[4].away, false);
        QCOMPARE(stored.rows[3].listening, false);
        QCOMPARE(stored.rows[5].listening, true);
        QCOMPARE(stored.activeRow, 1);
        // An empty list also clears, leaving no active row (-1) and no turns.
        takeTurns(stored, {});
        QCOMPARE(stored.activeRow, -1);
        QCOMPARE(stored.rows[1].turns, 0);
    }
};

QTEST_GUILESS_MAIN(RoundValueTest)
#include "test_roundvalue.moc"
