/*
 * Turns a date into its week label and its long form, with day and month names from the default
 * QLocale.
 */
#include "round/calendar.h"

#include <QLocale>

namespace ronde {

int weekNumber(const QDate &date)
{
    return date.weekNumber();
}

QString weekLabel(const QDate &date)
{
    return QStringLiteral("Week ") + QString::number(weekNumber(date));
}

QString longDate(const QDate &date)
{
    return QLocale().toString(date, QStringLiteral("dddd dd MMMM yyyy"));
}

} // namespace ronde
