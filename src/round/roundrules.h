#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

namespace ronde {

// --- turns -------------------------------------------------------------
// The count shown by a turn button caption: "Beurt" is 0, "Beurt  7" is 7.
int turnCount(const QString &caption);
// The caption after one more turn; counts never wrap (1000 is followed by 1001).
QString nextTurnCaption(const QString &caption);

// --- planned time --------------------------------------------------------
// The planned time as minutes, read with the current locale's decimal
// separator (a point is accepted too); *ok is false for a text that is no number.
double plannedMinutes(const QString &text, bool *ok = nullptr);
// Whole minutes: rounded, halves to even; no number, or outside the signed
// 16-bit range, gives 0.
int wholeMinutes(const QString &text);
// Units of the round count in one planned minute.
constexpr double UnitsPerMinute = 3540.0;

QString startedLabel(const QTime &start);            // "Ronde is gestart om HH:mm uur. "
QString expectedEndSuffix(const QTime &end);         // "  Verwachtte eindtijd HH:mm uur."
QString plannedEndSuffix(const QTime &end);          // "  Geplande eindtijd HH:mm uur."
// The progress label with its planned end set to the given one.
QString withPlannedEnd(const QString &label, const QTime &end);

// --- check-in -------------------------------------------------------------
// The index of the first slot without a call, or -1 when all are taken.
int firstFreeSlot(const QStringList &calls);
// Whether a key released in a call box empties the slot: not modifier keys
// alone, not Tab, and no combination with Ctrl or Alt.
bool keyEmptiesSlot(int key, Qt::KeyboardModifiers modifiers);

} // namespace ronde
