#pragma once

#include <QDate>
#include <QString>

namespace ronde {

// The ISO 8601 week number, as Dutch calendars and diaries print it: weeks
// run Monday to Sunday and a week belongs to the year of its Thursday, so
// the first days of January may lie in week 52 or 53 and the last days of
// December in week 1.
int weekNumber(const QDate &date);

// "Week " followed by the week number.
QString weekLabel(const QDate &date);

// The round's date: full weekday, two-digit day, full month, year, in the
// names of the current locale, e.g. "maandag 03 februari 2025".
QString longDate(const QDate &date);

} // namespace ronde
