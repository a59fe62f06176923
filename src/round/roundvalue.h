#pragma once

#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <QString>
#include <QVector>
#include <array>

#include "store/roundturnsstore.h"

namespace store {
class RecordSet;
}

namespace ronde {

constexpr int SlotCount = 30;

// One participant slot of a round. The call, name, place, distance, remark
// and listening mark are stored with the round; the turn count and the away
// mark too, beside it (store::RoundTurnsStore). The
// check-in time is the one the check-in times keep (history::CheckInTimes),
// handed to the live round whenever they change.
struct Slot {
    QString call;
    QString name;
    QString qth;
    QString distance;   // whole kilometres as digits, or empty
    QString remark;
    int turns = 0;
    bool away = false;
    bool listening = false;
    QDateTime checkInTime;   // UTC, to the second; null when the slot has none

    bool isFree() const { return call.isEmpty(); }
    // A marked row takes no turn and no edit until the mark is taken off.
    bool isLocked() const { return away || listening; }
    bool operator==(const Slot &other) const;
    bool operator!=(const Slot &other) const { return !(*this == other); }
};

// The fields of a slot that can be edited on the sheet.
enum class SlotField { Call, Name, Qth, Distance, Remark };
// A set of slot fields, one bit per field (fieldBit).
using SlotFields = unsigned;
constexpr SlotFields fieldBit(SlotField field) { return 1u << static_cast<unsigned>(field); }
constexpr SlotFields AllSlotFields = (1u << 5) - 1;
// The fields whose text differs between two states of a slot.
SlotFields fieldsChanged(const Slot &before, const Slot &after);
// The fields of a round's header ("Ronde"): controller call and name, date.
enum class HeaderField { ControllerCall, ControllerName, Date };

// One round: its header and its 30 slots, without any widget.
struct RoundValue {
    QString controllerCall;   // rondecall
    QString controllerName;   // netvoerder
    QString date;             // datum
    std::array<Slot, SlotCount> rows{};   // slot N is row N-1
    int activeRow = -1;       // the row that had the last turn; -1 when none

    bool operator==(const RoundValue &other) const;
    bool operator!=(const RoundValue &other) const { return !(*this == other); }
};

// The stored columns of the current record of a round set. The turn counts,
// away marks, active row and check-in times are kept beside it; changes go back
// column by column through the live round's requests.
RoundValue readRound(const store::RecordSet &rounds);
// The stored columns of a round value, as the store holds them (texts never
// null, the listening mark as 0 or 1): the inverse of readRound.
QHash<QString, QVariant> columnsOf(const RoundValue &round);
// The column of a slot field ("call7", "on3" ...).
QString columnOf(SlotField field, int row);
// The column of a header field ("rondecall", "netvoerder", "datum").
QString columnOf(HeaderField field);
// The header field's text in a round.
QString &headerText(RoundValue &round, HeaderField field);
const QString &headerText(const RoundValue &round, HeaderField field);

// --- rules over a round --------------------------------------------------
// The row that holds exactly this call (letter case included), or -1.
int rowHolding(const RoundValue &round, const QString &call);
// The free row with the lowest index, or -1 when the round is full.
int firstFreeRow(const RoundValue &round);
bool isFull(const RoundValue &round);
int participantCount(const RoundValue &round);
// What a check-in of a typed entry does with a round.
// Refused: the live round's mode took no check-in (never a plan's outcome).
enum class CheckInOutcome { Placed, Duplicate, Full, NothingTyped, Refused };
struct CheckInPlan {
    CheckInOutcome outcome = CheckInOutcome::NothingTyped;
    QString call;   // the trimmed entry
    int row = -1;   // where it goes (Placed)
};
CheckInPlan planCheckIn(const RoundValue &round, const QString &entry);
// Emptying a slot's call empties its name, place, remark and distance; its
// turns and marks stay with the row.
void emptySlot(Slot &slot);
// Sets one field; the place is kept in capitals. A field of a row without a
// call cannot hold text (the empty-call rule runs when the row is left).
void setField(Slot &slot, SlotField field, const QString &text);
// The empty-call rule: a row without a call keeps no other text. True when it changed.
bool applyEmptyCallRule(Slot &slot);
// A turn: only a row with a call and without a mark gets one; it becomes
// the active row. False when refused.
bool giveTurn(RoundValue &round, int row);
// Marks exclude each other: a mark can be set only while the other is off.
bool canSetMark(const Slot &slot, bool away, bool on);
// The caption of a row's turn button: "Beurt", or "Beurt  " and the count.
QString turnCaption(int turns);
// The tool tip of a call box with a check-in time: "Aangemeld om 20:31 uur
// (19:31 UTC)"; empty for a null time.
QString checkInTip(const QDateTime &utc);
// Turn counts, away marks and the active row belong to their round: what
// the store keeps of them (the slots that have any), and a round taking them.
QVector<store::SlotTurns> turnsOf(const RoundValue &round);
void takeTurns(RoundValue &round, const QVector<store::SlotTurns> &turns);

} // namespace ronde
