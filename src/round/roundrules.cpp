/*
 * Holds the round's rules as functions without state: turn captions, planned minutes, the texts of
 * the timer line, and the choice and emptying of check-in slots. Input that cannot be read gives 0
 * or -1 rather than an error; only plannedMinutes can also report it.
 */
#include "round/roundrules.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace ronde {

int turnCount(const QString &caption)
{
    const QString prefix = QStringLiteral("Beurt");
    if (!caption.startsWith(prefix))
        return 0;
    bool ok = false;
    // "Beurt  7" leaves "7" after the trim. A bare "Beurt" leaves an empty text, which fails to
    // parse and so counts as 0.
    const int count = caption.mid(prefix.size()).trimmed().toInt(&ok);
    return ok ? count : 0;
}

QString nextTurnCaption(const QString &caption)
{
    return QStringLiteral("Beurt  ") + QString::number(turnCount(caption) + 1);
}

double plannedMinutes(const QString &text, bool *ok)
{
    bool parsed = false;
    const QString trimmed = text.trimmed();
    // The user's locale goes first because a text can be valid in both: "1.500" is 1500 where the
    // point groups thousands, but 1.5 in the C locale.
    double value = QLocale().toDouble(trimmed, &parsed);
    if (!parsed)
        value = QLocale::c().toDouble(trimmed, &parsed);
    // QLocale also accepts texts such as "inf" and "nan", which are no usable time.
    if (ok)
        *ok = parsed && std::isfinite(value);
    return parsed && std::isfinite(value) ? value : 0.0;
}

int wholeMinutes(const QString &text)
{
    bool ok = false;
    const double value = plannedMinutes(text, &ok);
    if (!ok)
        return 0;
    // 2.5 becomes 2 and 3.5 becomes 4. The range is tested after rounding, so 32767.5 becomes
    // 32768 and gives 0.
    const double rounded = std::nearbyint(value);   // the default rounding mode: halves to even
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return 0;
    return int(rounded);
}

QString startedLabel(const QTime &start)
{
    return QStringLiteral("Ronde is gestart om ") + start.toString(QStringLiteral("HH:mm")) + QStringLiteral(" uur. ");
}

QString expectedEndSuffix(const QTime &end)
{
    return QStringLiteral("  Verwachtte eindtijd ") + end.toString(QStringLiteral("HH:mm")) + QStringLiteral(" uur.");
}

QString plannedEndSuffix(const QTime &end)
{
    return QStringLiteral("  Geplande eindtijd ") + end.toString(QStringLiteral("HH:mm")) + QStringLiteral(" uur.");
}

QString withPlannedEnd(const QString &label, const QTime &end)
{
    // One end time on the line: the latest planned end replaces an earlier
    // planned end and the end expected when the round began.
    QString start = label;
    // Cutting at the suffix's own two leading spaces keeps the space that ends startedLabel, so
    // repeated changes do not lengthen the line.
    for (const QString &earlier : {QStringLiteral("  Geplande eindtijd "), QStringLiteral("  Verwachtte eindtijd ")}) {
        const qsizetype at = start.indexOf(earlier);
        if (at >= 0)
            start.truncate(at);
    }
    return start + plannedEndSuffix(end);
}

int firstFreeSlot(const QStringList &calls)
{
    // Only a truly empty text is free; one holding just spaces counts as taken.
    for (int i = 0; i < calls.size(); ++i)
        if (calls.at(i).isEmpty())
            return i;
    return -1;
}

bool keyEmptiesSlot(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    // Shift with another key still empties the slot, as do keys that type nothing, such as the
    // arrows.
    return !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace ronde
