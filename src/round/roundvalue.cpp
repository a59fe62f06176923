/*
 * Works on a RoundValue in memory, without widgets or store access of its own beyond reading a
 * record. A stored round comes in by two paths: readRound takes the texts and listening marks from
 * the current record, and takeTurns adds the turn counts, away marks and active row. columnsOf and
 * turnsOf lead back out along the same split. In between, planCheckIn only decides what an entry
 * would do, while setField, applyEmptyCallRule and giveTurn change the value they are handed. Rows
 * are counted from 0, and -1 stands for no row.
 */
#include "round/roundvalue.h"

#include "store/recordset.h"
#include "store/schema.h"

namespace ronde {

namespace {

const QString RondeCall = QStringLiteral("rondecall");
const QString Netvoerder = QStringLiteral("netvoerder");
const QString Datum = QStringLiteral("datum");

QString luisColumn(int row)
{
    return store::slotColumn(QStringLiteral("luis"), row);
}

} // namespace

bool Slot::operator==(const Slot &other) const
{
    // Turns, marks and the check-in time count too, so two slots with the same texts can still
    // differ. fieldsChanged looks at the editable texts alone.
    return call == other.call && name == other.name && qth == other.qth && distance == other.distance
           && remark == other.remark && turns == other.turns && away == other.away && listening == other.listening
           && checkInTime == other.checkInTime;
}

bool RoundValue::operator==(const RoundValue &other) const
{
    return controllerCall == other.controllerCall && controllerName == other.controllerName && date == other.date
           && rows == other.rows && activeRow == other.activeRow;
}

QString columnOf(SlotField field, int row)
{
    switch (field) {
    case SlotField::Call: return store::slotColumn(QStringLiteral("call"), row);
    case SlotField::Name: return store::slotColumn(QStringLiteral("naam"), row);
    case SlotField::Qth: return store::slotColumn(QStringLiteral("qth"), row);
    case SlotField::Distance: return store::slotColumn(QStringLiteral("weg"), row);
    case SlotField::Remark: return store::slotColumn(QStringLiteral("on"), row);
    }
    return QString();
}

// Each differing text sets its bit: a changed name and remark give 2 + 16 = 18. A result of 0 does
// not mean the slots are equal, because turns, marks and check-in time are not looked at.
SlotFields fieldsChanged(const Slot &before, const Slot &after)
{
    SlotFields fields = 0;
    if (before.call != after.call)
        fields |= fieldBit(SlotField::Call);
    if (before.name != after.name)
        fields |= fieldBit(SlotField::Name);
    if (before.qth != after.qth)
        fields |= fieldBit(SlotField::Qth);
    if (before.distance != after.distance)
        fields |= fieldBit(SlotField::Distance);
    if (before.remark != after.remark)
        fields |= fieldBit(SlotField::Remark);
    return fields;
}

QString columnOf(HeaderField field)
{
    switch (field) {
    case HeaderField::ControllerCall: return RondeCall;
    case HeaderField::ControllerName: return Netvoerder;
    case HeaderField::Date: return Datum;
    }
    return QString();
}

QString &headerText(RoundValue &round, HeaderField field)
{
    switch (field) {
    case HeaderField::ControllerCall: return round.controllerCall;
    case HeaderField::ControllerName: return round.controllerName;
    // Date leaves the switch for the return below, so the function ends in a valid reference on
    // every path.
    case HeaderField::Date: break;
    }
    return round.date;
}

const QString &headerText(const RoundValue &round, HeaderField field)
{
    // The non-const overload picks a member and writes nothing, so the cast changes no round, and
    // the result goes out const again. The reference points into the round and lasts no longer
    // than it does.
    return headerText(const_cast<RoundValue &>(round), field);
}

RoundValue readRound(const store::RecordSet &rounds)
{
    RoundValue round;
    // Without a current record the result is a default round: empty texts, 30 free rows and no
    // active row.
    if (!rounds.hasCurrent())
        return round;
    round.controllerCall = rounds.text(RondeCall);
    round.controllerName = rounds.text(Netvoerder);
    round.date = rounds.text(Datum);
    for (int row = 0; row < SlotCount; ++row) {
        Slot &slot = round.rows[row];
        slot.call = rounds.text(columnOf(SlotField::Call, row));
        slot.name = rounds.text(columnOf(SlotField::Name, row));
        slot.qth = rounds.text(columnOf(SlotField::Qth, row));
        slot.distance = rounds.text(columnOf(SlotField::Distance, row));
        slot.remark = rounds.text(columnOf(SlotField::Remark, row));
        // Turns, away mark and check-in time keep their defaults here; takeTurns sets the first
        // two afterwards.
        slot.listening = rounds.boolValue(luisColumn(row));
    }
    return round;
}

QHash<QString, QVariant> columnsOf(const RoundValue &round)
{
    // QString::clear() leaves a null string, so a slot that was emptied would otherwise hand the
    // store a null instead of an empty text.
    const auto text = [](const QString &t) { return QVariant(t.isNull() ? QStringLiteral("") : t); };
    QHash<QString, QVariant> columns;
    for (const HeaderField field : {HeaderField::ControllerCall, HeaderField::ControllerName, HeaderField::Date})
        columns.insert(columnOf(field), text(headerText(round, field)));
    for (int row = 0; row < SlotCount; ++row) {
        const Slot &slot = round.rows[row];
        columns.insert(columnOf(SlotField::Call, row), text(slot.call));
        columns.insert(columnOf(SlotField::Name, row), text(slot.name));
        columns.insert(columnOf(SlotField::Qth, row), text(slot.qth));
        columns.insert(columnOf(SlotField::Distance, row), text(slot.distance));
        columns.insert(columnOf(SlotField::Remark, row), text(slot.remark));
        columns.insert(luisColumn(row), QVariant(slot.listening ? 1 : 0));
    }
    return columns;
}

// The lowest matching row wins. An empty call matches the first free row, since a free row is one
// whose call is empty; planCheckIn meets this case with an entry of blanks.
int rowHolding(const RoundValue &round, const QString &call)
{
    for (int row = 0; row < SlotCount; ++row)
        if (round.rows[row].call == call)
            return row;
    return -1;
}

int firstFreeRow(const RoundValue &round)
{
    for (int row = 0; row < SlotCount; ++row)
        if (round.rows[row].isFree())
            return row;
    return -1;
}

bool isFull(const RoundValue &round)
{
    return firstFreeRow(round) < 0;
}

int participantCount(const RoundValue &round)
{
    int count = 0;
    for (const Slot &slot : round.rows)
        count += slot.isFree() ? 0 : 1;
    return count;
}

CheckInPlan planCheckIn(const RoundValue &round, const QString &entry)
{
    CheckInPlan plan;
    plan.call = entry.trimmed();
    // Any typed entry is compared, also one of blanks only (it then meets a free row).
    if (!entry.isEmpty() && rowHolding(round, plan.call) >= 0) {
        // Tested before the search for a free row, so a call that is already in a full round is
        // reported as Duplicate and not as Full. The plan's row stays -1.
        plan.outcome = CheckInOutcome::Duplicate;
        return plan;
    }
    plan.row = firstFreeRow(round);
    // Full goes before NothingTyped: an empty entry in a full round gives Full. With NothingTyped
    // the row is filled in as well, so a caller has to go by the outcome, not by the row.
    if (plan.row < 0)
        plan.outcome = CheckInOutcome::Full;
    else
        plan.outcome = plan.call.isEmpty() ? CheckInOutcome::NothingTyped : CheckInOutcome::Placed;
    return plan;
}

void emptySlot(Slot &slot)
{
    slot.call.clear();
    slot.name.clear();
    slot.qth.clear();
    slot.distance.clear();
    slot.remark.clear();
    // The time belongs to the call that leaves; kept, it would pass to the next call placed in
    // this row.
    slot.checkInTime = {};
}

void setField(Slot &slot, SlotField field, const QString &text)
{
    switch (field) {
    case SlotField::Call:
        // The test is on the untrimmed text. Blanks take the other branch, which stores an empty
        // call and leaves the remaining texts until applyEmptyCallRule runs.
        if (text.isEmpty())
            emptySlot(slot);
        else
            slot.call = text.trimmed().toUpper();
        break;
    case SlotField::Name: slot.name = text; break;
    case SlotField::Qth: slot.qth = text.toUpper(); break;
    case SlotField::Distance: slot.distance = text; break;
    case SlotField::Remark: slot.remark = text; break;
    }
}

bool applyEmptyCallRule(Slot &slot)
{
    if (!slot.call.isEmpty())
        return false;
    // The copy is needed to tell whether anything was really emptied. A row that was already empty
    // returns false; a row with a leftover name returns true. Null and empty strings compare
    // equal, so swapping one for the other is no change.
    const Slot before = slot;
    emptySlot(slot);
    return !(before == slot);
}

bool giveTurn(RoundValue &round, int row)
{
    // Both refusals come before the first write, so a refused turn leaves the round as it was. Row
    // 30 is already out of range.
    if (row < 0 || row >= SlotCount)
        return false;
    Slot &slot = round.rows[row];
    if (slot.isFree() || slot.isLocked())
        return false;
    ++slot.turns;
    round.activeRow = row;
    return true;
}

bool canSetMark(const Slot &slot, bool away, bool on)
{
    // The parameter away says which mark is being set, so the opposite one is looked up: setting
    // away on a listening row gives false. Taking a mark off is allowed whatever the other one
    // says.
    const bool other = away ? slot.listening : slot.away;
    return !on || !other;
}

QString turnCaption(int turns)
{
    return turns <= 0 ? QStringLiteral("Beurt") : QStringLiteral("Beurt  ") + QString::number(turns);
}

QString checkInTip(const QDateTime &utc)
{
    if (!utc.isValid())
        return {};
    return QStringLiteral("Aangemeld om %1 uur (%2 UTC)")
        .arg(utc.toLocalTime().toString(QStringLiteral("HH:mm")), utc.toUTC().toString(QStringLiteral("HH:mm")));
}

// The list is sparse: a row without turns, away mark or active state is left out, and takeTurns
// reads its absence as zero. With row 4 active after two turns and nothing else, the list is the
// single entry {4, 2, false, true}. An active row is listed even at 0 turns, or the active row
// would be lost.
QVector<store::SlotTurns> turnsOf(const RoundValue &round)
{
    QVector<store::SlotTurns> turns;
    for (int row = 0; row < SlotCount; ++row) {
        const Slot &slot = round.rows[row];
        if (slot.turns > 0 || slot.away || round.activeRow == row)
            turns.append({row, slot.turns, slot.away, round.activeRow == row});
    }
    return turns;
}

void takeTurns(RoundValue &round, const QVector<store::SlotTurns> &turns)
{
    // Rows missing from the list must end at zero, so everything is reset first; otherwise counts
    // of the round held before would remain. The listening mark is left alone, as it comes with
    // the record in readRound.
    for (Slot &slot : round.rows) {
        slot.turns = 0;
        slot.away = false;
    }
    round.activeRow = -1;
    for (const store::SlotTurns &slot : turns) {
        // The index comes from stored data, and one outside 0 to 29 would reach past the rows
        // array. The other entries are still taken.
        if (slot.slotIndex < 0 || slot.slotIndex >= SlotCount)
            continue;
        round.rows[slot.slotIndex].turns = slot.turns;
        round.rows[slot.slotIndex].away = slot.away;
        // If more than one entry is marked active, the last in the list wins.
        if (slot.active)
            round.activeRow = slot.slotIndex;
    }
}

} // namespace ronde
