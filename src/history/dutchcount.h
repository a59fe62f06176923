#pragma once

#include <QString>

namespace history {

// A number with its noun in Dutch singular or plural: "1 ronde", "3 rondes".
inline QString countText(int n, const QString &one, const QString &more)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : more);
}

} // namespace history
