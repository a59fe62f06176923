/*
 * Picks the farewell by the first bound above the hour: 11 still gives the morning text, 12 the
 * afternoon, 18 and later the evening.
 */
#include "app/greeting.h"

namespace app {

QString closingGreeting(int hour)
{
    if (hour < 6)
        return QStringLiteral("een prettige nacht verder.\n 73 van QQ1MAK");
    if (hour < 12)
        return QStringLiteral("Een prettige morgen verder.\n73 van QQ1MAK");
    if (hour < 18)
        return QStringLiteral("Een prettige middag verder.\n73 van QQ1MAK");
    return QStringLiteral("Een prettige avond verder.\n 73 van QQ1MAK");
}

} // namespace app
