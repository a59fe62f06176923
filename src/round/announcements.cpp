/*
 * Builds the Dutch sentences that are spoken during a net, as plain strings; speaking them is left
 * to the caller. A call is first spelled word by word, then the name is joined on behind a comma.
 * The fixed sentences take no input.
 */
#include "round/announcements.h"

#include <QStringList>

namespace ronde {

namespace {

const char *const SpellingAlphabet[26] = {
    "Alfa",  "Bravo",   "Charlie", "Delta",  "Echo",   "Foxtrot", "Golf",   "Hotel",    "India",
    "Juliett", "Kilo",  "Lima",    "Mike",   "November", "Oscar", "Papa",   "Quebec",   "Romeo",
    "Sierra", "Tango",  "Uniform", "Victor", "Whiskey", "X-ray",  "Yankee", "Zulu"};

// "één" rather than "een": spoken as the number, never as the article.
const char *const DutchDigits[10] = {"nul", "één", "twee", "drie", "vier", "vijf", "zes", "zeven", "acht", "negen"};

QString withName(const QString &spoken, const QString &name)
{
    // Trimmed before the test, so a name of blanks counts as no name and leaves no loose comma; "
    // Jan " after "Alfa" gives "Alfa, Jan".
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? spoken : spoken + QStringLiteral(", ") + trimmed;
}

} // namespace

QString spelledCall(const QString &call)
{
    QStringList words;
    for (const QChar ch : call.trimmed().toUpper()) {
        // Explicit ranges, because the result indexes the table: 'D' gives 68 - 65 = 3, "Delta". A
        // letter such as "É" falls outside them and is said as it is.
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            words << QLatin1String(SpellingAlphabet[ch.unicode() - 'A']);
        else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            words << QString::fromUtf8(DutchDigits[ch.unicode() - '0']);
        else if (ch == QLatin1Char('/'))
            words << QStringLiteral("stroke");
        else if (!ch.isSpace())
            words << QString(ch);
    }
    return words.join(QLatin1Char(' '));
}

QString checkInAnnouncement(const QString &call, const QString &name)
{
    return withName(spelledCall(call), name);
}

QString turnAnnouncement(const QString &call, const QString &name)
{
    return withName(QStringLiteral("Beurt: ") + spelledCall(call), name);
}

QString speechOnAnnouncement()
{
    return QStringLiteral("Spraak aan");
}

QString fiveMinutesLeftAnnouncement()
{
    return QStringLiteral("Nog vijf minuten");
}

QString plannedTimeUpAnnouncement()
{
    return QStringLiteral("De geplande tijd is om");
}

QString roundNotSavedAnnouncement()
{
    return QStringLiteral("Ronde nog niet opgeslagen");
}

} // namespace ronde
