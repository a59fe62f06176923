/*
 * Lets the live round look up check-in times by row and runs its showCheckInTimes whenever
 * timesChanged fires.
 */
#include "history/checkintips.h"

#include "history/checkintimes.h"
#include "round/liveround.h"

namespace history {

void showCheckInTips(CheckInTimes &times, ronde::LiveRound &live)
{
    live.setCheckInTimeSource([&times](int row) { return times.timeOf(row); });
    QObject::connect(&times, &CheckInTimes::timesChanged, &live, &ronde::LiveRound::showCheckInTimes);
}

} // namespace history
