#pragma once

#include <QDate>
#include <QString>

namespace ronde {

// Week number with Monday as the first day and week 1 the first full week
// (the Monday-to-Sunday week that starts on the year's first Monday). Days
// before that Monday belong to the last week of the year before.
int weekNumber(const QDate &date);

// "Week " followed by the week number.
QString weekLabel(const QDate &date);

// The round's date: full weekday, two-digit day, full month, year, in the
// names of the current locale, e.g. "maandag 03 februari 2025".
QString longDate(const QDate &date);

} // namespace ronde
