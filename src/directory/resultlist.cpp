#include "directory/resultlist.h"

namespace directory {

QString resultLine(int position, const QString &call, const QString &naam, const QString &qth)
{
    const QString separator = QStringLiteral(" | ");
    return QStringLiteral("%1").arg(position, 4, 10, QLatin1Char('0')) + separator
           + (call + QString(4, QLatin1Char(' '))).left(7) + separator
           + (naam + QString(21, QLatin1Char(' '))).left(22) + separator + qth.toUpper();
}

QString resultCountText(int lines)
{
    return QString::number(lines)
           + (lines >= 2 ? QStringLiteral(" Amateurs gevonden met ") : QStringLiteral(" Amateur gevonden met "));
}

} // namespace directory
