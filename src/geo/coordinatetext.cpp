#include "geo/coordinatetext.h"

#include <QLocale>
#include <cmath>

namespace geo {

namespace {

QString twoDigits(double value)
{
    return QStringLiteral("%1").arg(int(value), 2, 10, QLatin1Char('0'));
}

} // namespace

QString degreeText(double value)
{
    double degrees = std::floor(value);
    // Whole seconds, with the last bits of rounding noise taken off first:
    // the centre of IO91wm lies at exactly 0-1:52:30, although its double
    // falls a hair short of that.
    double totalSeconds = (value - degrees) * 3600.0;
    if (std::abs(totalSeconds - std::round(totalSeconds)) < 1e-6)
        totalSeconds = std::round(totalSeconds);
    if (totalSeconds >= 3600.0) {
        degrees += 1.0;
        totalSeconds -= 3600.0;
    }
    const double minutes = std::floor(totalSeconds / 60.0);
    return QStringLiteral("%1:%2:%3")
        .arg(QString::number(qint64(degrees)), 3, QLatin1Char('0'))
        .arg(twoDigits(minutes), twoDigits(totalSeconds - minutes * 60.0));
}

QString decimalText(double value)
{
    QString text = QString::number(value, 'f', 5);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    // A value that rounds to nothing carries no sign.
    if (negative && text != QLatin1String("."))
        text.prepend(QLatin1Char('-'));
    text.replace(text.indexOf(QLatin1Char('.')), 1, QLocale().decimalPoint());
    return text;
}

QString coordinateText(double value)
{
    return degreeText(value) + QStringLiteral(" (") + decimalText(value) + QLatin1Char(')');
}

} // namespace geo
