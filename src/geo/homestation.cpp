#include "geo/homestation.h"

#include "platform/messages.h"

namespace geo {

QString normalizeHomeGrid(const QString &text)
{
    const QString grid = text.trimmed();
    return grid.left(4).toUpper() + grid.right(2).toLower();
}

GridLeave gridOnLeave(const QString &text)
{
    const QString grid = normalizeHomeGrid(text);
    // A box of only blanks ends up empty as well, so it is reported too.
    return {grid, grid.isEmpty()};
}

void showEmptyGridMessage()
{
    platform::showMessage(EmptyGridMessageText, EmptyGridMessageTitle,
                          platform::MessageIcon::Critical, platform::MessageButtons::Ok);
}

QString bandOnLeave(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("Mhz") : text;
}

} // namespace geo
