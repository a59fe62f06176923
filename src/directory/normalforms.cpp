#include "directory/normalforms.h"

#include <QRegularExpression>

#include <algorithm>

namespace directory {

QString upperTrimmed(const QString &text)
{
    return text.trimmed().toUpper();
}

QString postcodeForm(const QString &text)
{
    const QString upper = upperTrimmed(text);
    return upper.left(4) + QLatin1Char(' ') + upper.right(2);
}

bool isDutchPostcode(const QString &text)
{
    static const QRegularExpression dutch(QStringLiteral("^[1-9][0-9]{3} ?[A-Z]{2}$"));
    return dutch.match(upperTrimmed(text)).hasMatch();
}

bool gridTooShort(const QString &text)
{
    return !text.isEmpty() && text.size() < 6;
}

QString gridForm(const QString &text)
{
    const QString upper = upperTrimmed(text);
    return upper.left(4) + upper.right(2).toLower();
}

QString emailForm(const QString &text)
{
    return text.trimmed().toLower();
}

LimitedEdit limitInsertion(const QString &before, const QString &after, int limit)
{
    // The edit is what lies between the part both texts begin with and the
    // part both end with.
    qsizetype head = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    const qsizetype kept = head + tail;   // what stays of the text before
    const QString inserted = after.mid(head, after.size() - head - tail);
    qsizetype room = std::clamp<qsizetype>(limit - kept, 0, inserted.size());
    // Never half a character of two code units.
    if (room > 0 && room < inserted.size() && inserted.at(room - 1).isHighSurrogate())
        --room;
    return {before.left(head) + inserted.left(room) + before.right(tail), int(head + room)};
}

} // namespace directory
