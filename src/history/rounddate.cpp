/*
 * Reads a date typed or stored as text into a QDate, in numeric form or with a month name in
 * Dutch, English or German. The text is trimmed and put in lower case once, and the tables and
 * patterns rely on that. A text that starts with a digit is tried as numeric first and falls
 * through to the named form, because "16 december 2026" starts with a digit too. Whatever cannot
 * be read as a real day gives no value.
 */
#include "history/rounddate.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>
#include <algorithm>

namespace history {

namespace {

// Month names and their usual short forms, by month number.
const QHash<QString, int> &monthNames()
{
    // Filled once, on first use. The names are in lower case to match the lowered text, and the
    // list index plus one is the month number, so the order of the rows matters.
    static const QHash<QString, int> names = [] {
        QHash<QString, int> h;
        const QVector<QStringList> perMonth = {
            {"januari", "jan", "january", "januar", "jänner"},
            {"februari", "feb", "febr", "february", "februar"},
            {"maart", "mrt", "mar", "march", "märz", "maerz"},
            {"april", "apr"},
            {"mei", "may", "mai"},
            {"juni", "jun", "june"},
            {"juli", "jul", "july"},
            {"augustus", "aug", "august"},
            {"september", "sep", "sept"},
            {"oktober", "okt", "oct", "october"},
            {"november", "nov"},
            {"december", "dec", "dezember", "dez"},
        };
        for (int m = 0; m < perMonth.size(); ++m)
            for (const QString &name : perMonth.at(m))
                h.insert(name, m + 1);
        return h;
    }();
    return names;
}

bool isWeekday(const QString &word)
{
    static const QStringList days = {
        "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag",
        "ma", "di", "wo", "do", "vr", "za", "zo",
        "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday",
        "mon", "tue", "wed", "thu", "fri", "sat", "sun",
        "montag", "dienstag", "mittwoch", "donnerstag", "freitag", "samstag", "sonnabend", "sonntag"};
    return days.contains(word);
}

// A whole number of digits only; -1 otherwise.
int number(QStringView text)
{
    // At most four digits are taken, so the value stays below 10000 and cannot overflow. "0" gives
    // 0, which is not a failure here; callers or valid() turn it down as a day or month.
    if (text.isEmpty() || text.size() > 4)
        return -1;
    int value = 0;
    for (QChar c : text) {
        if (!c.isDigit())
            return -1;
        value = value * 10 + c.digitValue();
    }
    return value;
}

std::optional<QDate> valid(int year, int month, int day)
{
    // The range keeps out years such as 26 or 0216, which QDate itself would accept. QDate then
    // rejects days that do not exist, such as 30 February.
    if (year < 1900 || year > 2999)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> numeric(const QString &text)
{
    // The date part ends at a blank or a 'T' that starts a time.
    QString datePart = text;
    // The 't' is in lower case because the text already is. It may also cut into a month name, as
    // in "16-oktober-2026"; that leaves "16-ok", which does not split into three parts, and
    // named() then reads the full text.
    static const QRegularExpression timeStart(QStringLiteral("[ t]"));
    const int cut = datePart.indexOf(timeStart);
    if (cut > 0)
        datePart.truncate(cut);
    for (QChar separator : {QChar('-'), QChar('/'), QChar('.')}) {
        const QStringList parts = datePart.split(separator);
        if (parts.size() != 3)
            continue;
        const int a = number(parts[0]), b = number(parts[1]), c = number(parts[2]);
        if (a < 0 || b < 0 || c < 0)
            return std::nullopt;
        // The four-digit part decides the order: "2026-12-16" is read as year, month, day and
        // "16-12-2026" as day, month, year. The second order is taken only when nothing was cut
        // off, so a time may follow only the year-first form. Two-digit years are not guessed at.
        if (parts[0].size() == 4)
            return valid(a, b, c);
        if (parts[2].size() == 4 && cut < 0)
            return valid(c, b, a);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QDate> named(const QString &text)
{
    // The program's own dates have single blanks between the words; other
    // texts are split on any run of blanks and punctuation.
    static const QRegularExpression gaps(QStringLiteral("[\\s,.\\-]+"));
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char(' ');
    });
    // Splitting on a plain blank spares the common texts the regular expression. Both ways drop
    // empty parts, so "wo, 16 dec. 2026" gives the same words as "wo 16 dec 2026".
    QStringList words = plain ? text.split(QLatin1Char(' '), Qt::SkipEmptyParts) : text.split(gaps, Qt::SkipEmptyParts);
    // Only a leading weekday is dropped, and it is not checked against the date. Exactly day,
    // month and year must remain after it.
    if (!words.isEmpty() && isWeekday(words.first()))
        words.removeFirst();
    if (words.size() != 3)
        return std::nullopt;
    const int year = number(words[2]);
    if (words[2].size() != 4 || year < 0)
        return std::nullopt;
    const auto &months = monthNames();
    // The month name shows which order is used, so the day is taken from the other word. The test
    // for more than 0 also excludes the -1 that number() gives for a word like "16e".
    if (months.contains(words[1]) && number(words[0]) > 0)   // 16 december 2026
        return valid(year, months.value(words[1]), number(words[0]));
    if (months.contains(words[0]) && number(words[1]) > 0)   // december 16 2026
        return valid(year, months.value(words[0]), number(words[1]));
    return std::nullopt;
}

} // namespace

std::optional<QDate> readRoundDate(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return std::nullopt;
    if (t.at(0).isDigit()) {
        // A failed numeric reading is not final: "16-december-2026" has three parts but no month
        // number, and named() accepts it.
        if (auto date = numeric(t))
            return date;
    }
    return named(t);
}

} // namespace history
