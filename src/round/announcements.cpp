/*
 * Builds the Dutch texts said during a round, without keeping any state. Calls are spelled out a
 * word per character, and a name, when there is one, follows after a comma. A check-in can be cut
 * down to the part of the call after its last digit, while a turn always spells the call in full.
 */
#include "round/announcements.h"

#include <QStringList>

#include <algorithm>

namespace ronde {

namespace {

// Indexed by letter minus 'A', so the entries must stay in alphabetical order.
const char *const SpellingAlphabet[26] = {
    "Alfa",  "Bravo",   "Charlie", "Delta",  "Echo",   "Foxtrot", "Golf",   "Hotel",    "India",
    "Juliett", "Kilo",  "Lima",    "Mike",   "November", "Oscar", "Papa",   "Quebec",   "Romeo",
    "Sierra", "Tango",  "Uniform", "Victor", "Whiskey", "X-ray",  "Yankee", "Zulu"};

// "één" rather than "een": spoken as the number, never as the article.
const char *const DutchDigits[10] = {"nul", "één", "twee", "drie", "vier", "vijf", "zes", "zeven", "acht", "negen"};

QString withName(const QString &spoken, const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? spoken : spoken + QStringLiteral(", ") + trimmed;
}

} // namespace

// Turns "PA3ABC/P" into "Papa Alfa drie Alfa Bravo Charlie stroke Papa". The range checks keep the
// table indexes in bounds; any other character except a space is passed on as it is.
QString spelledCall(const QString &call)
{
    QStringList words;
    for (const QChar ch : call.trimmed().toUpper()) {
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

QString callSuffix(const QString &call)
{
    // The call's own part is the longest part between the strokes that holds
    // a digit ("DL/PA3ABC/P": "PA3ABC").
    QString own;
    for (const QString &part : call.trimmed().toUpper().split(QLatin1Char('/'))) {
        const bool hasDigit = std::any_of(part.begin(), part.end(), [](QChar ch) { return ch.isDigit(); });
        // Strictly longer, so of two equally long parts the first is kept.
        if (hasDigit && part.size() > own.size())
            own = part;
    }
    // Walks back to the last digit: in "PA3ABC" it stops at index 2, leaving "ABC". Without a part
    // that holds a digit, own is empty and so is the result; a call ending in its digit gives an
    // empty suffix too.
    qsizetype lastDigit = own.size() - 1;
    while (lastDigit >= 0 && !own.at(lastDigit).isDigit())
        --lastDigit;
    return lastDigit < 0 ? QString() : own.mid(lastDigit + 1);
}

QString checkInAnnouncement(const QString &call, const QString &name, CheckInForm form)
{
    const QString suffix = callSuffix(call);
    // A call without a suffix is spelled whole in every form, so a check-in is not reduced to its
    // name or to nothing.
    const QString spoken = spelledCall(form == CheckInForm::Full || suffix.isEmpty() ? call : suffix);
    return withName(spoken, form == CheckInForm::Suffix ? QString() : name);
}

QString turnAnnouncement(const QString &call, const QString &name)
{
    return withName(QStringLiteral("Beurt: ") + spelledCall(call), name);
}

QString firstTimeEnding()
{
    // Brings its own comma because it is appended directly to a finished check-in text, which may
    // end in a name or in a spelled call.
    return QStringLiteral(", voor het eerst in de ronde");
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
