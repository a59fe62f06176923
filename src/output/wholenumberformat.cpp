/*
 * Splits a number text with a regular expression, then converts it in the C locale, so the
 * system's own decimal separator has no influence.
 */
#include "output/wholenumberformat.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace output {

QString formatWholeNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?)(\\d*)(?:[.,](\\d*))?\\s*$"));
    const QRegularExpressionMatch match = number.match(text);
    // Both digit groups may be empty in the pattern, so "", "-" and "," match and are sent back
    // unchanged here.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return text;

    // ",5" becomes "0.5", which rounds to "1".
    const QString whole = match.captured(2).isEmpty() ? QStringLiteral("0") : match.captured(2);
    const QString fraction = match.captured(3);
    bool ok = false;
    double value = QLocale::c().toDouble(
        fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction, &ok);
    if (!ok || !std::isfinite(value))
        return text;
    if (match.captured(1) == QLatin1String("-"))
        value = -value;
    const double rounded = std::round(value);   // halves away from zero
    // "-0,4" rounds to negative zero, which also equals 0.
    if (rounded == 0)
        return QString();
    return QString::number(rounded, 'f', 0);
}

} // namespace output
