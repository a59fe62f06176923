#include "directory/callrule.h"

#include <QRegularExpression>
#include <QStringList>

namespace directory {

namespace {

// Prefix (one or two letters, a letter and a digit, a digit and one or two
// letters, or letter-digit-letter), the digits of the call area, and a
// suffix that ends in a letter.
const QRegularExpression &baseCall()
{
    static const QRegularExpression re(QStringLiteral(
        "^(?:[A-Z]{1,2}|[A-Z][0-9]|[0-9][A-Z]{1,2}|[A-Z][0-9][A-Z])[0-9]{1,4}[A-Z0-9]{0,4}[A-Z]$"));
    return re;
}

bool isDesignator(const QString &part)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9]{1,4}$"));
    return re.match(part).hasMatch();
}

// The index of the part that is the call itself: the longest that has the
// call's shape; -1 when none has.
int baseIndex(const QStringList &parts)
{
    int best = -1;
    for (int i = 0; i < parts.size(); ++i)
        if (baseCall().match(parts.at(i)).hasMatch() && (best < 0 || parts.at(i).size() > parts.at(best).size()))
            best = i;
    return best;
}

QString shownCharacter(QChar c)
{
    if (c == QLatin1Char(' '))
        return QStringLiteral("spatie");
    if (c.unicode() < 0x20 || c.isSpace())
        return QStringLiteral("U+%1").arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return QStringLiteral("\"%1\"").arg(c);
}

} // namespace

QString callProblem(const QString &call)
{
    if (call.isEmpty())
        return QStringLiteral("geen call");
    QStringList strange;
    for (QChar c : call) {
        const bool allowed = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                             || c == QLatin1Char('/');
        const QString shown = c.isHighSurrogate() || c.isLowSurrogate() ? QStringLiteral("teken buiten A-Z") : shownCharacter(c);
        if (!allowed && !strange.contains(shown))
            strange << shown;
    }
    if (!strange.isEmpty())
        return QStringLiteral("\"%1\" is geen call: %2 %3 niet in een call")
            .arg(call, strange.join(QStringLiteral(", ")), strange.size() == 1 ? QStringLiteral("hoort") : QStringLiteral("horen"));
    const QStringList parts = call.split(QLatin1Char('/'));
    const int base = baseIndex(parts);
    bool designatorsFit = parts.size() <= 3;
    for (int i = 0; i < parts.size(); ++i)
        if (i != base && !isDesignator(parts.at(i)))
            designatorsFit = false;
    if (base < 0 || !designatorsFit)
        return QStringLiteral("\"%1\" is geen call: een call is een voorvoegsel, een cijfer en letters "
                              "(zoals PA3ABC), eventueel met /P of PA/ erbij")
            .arg(call);
    return QString();
}

QString callLocationPart(const QString &call)
{
    const QStringList parts = call.split(QLatin1Char('/'));
    const int base = baseIndex(parts);
    if (base < 0)
        return call;
    return base > 0 ? parts.at(base - 1) : parts.at(base);
}

} // namespace directory
