#include "round/calendar.h"

#include <QLocale>

namespace ronde {

namespace {

QDate firstMonday(int year)
{
    QDate day(year, 1, 1);
    while (day.dayOfWeek() != Qt::Monday)
        day = day.addDays(1);
    return day;
}

} // namespace

int weekNumber(const QDate &date)
{
    QDate start = firstMonday(date.year());
    if (date < start)
        start = firstMonday(date.year() - 1);
    return int(start.daysTo(date) / 7) + 1;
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
