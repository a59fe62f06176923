#include "directory/emailrule.h"

namespace directory {

bool isEmailValid(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    // The domain part is looked at from the second character after the "@".
    const qsizetype from = at + 2;
    if (address.indexOf(QLatin1Char('.'), from) < 0)
        return false;
    if (address.indexOf(QLatin1String(".."), from) >= 0)
        return false;
    return !address.endsWith(QLatin1Char('.'));
}

} // namespace directory
