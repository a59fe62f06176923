#include "history/checkintips.h"

#include "history/checkintimes.h"
#include "round/liveround.h"

namespace history {

CheckInTips::CheckInTips(CheckInTimes &times, ronde::LiveRound &live, QObject *parent) : QObject(parent)
{
    live.setCheckInTimeSource([&times](int row) { return times.timeOf(row); });
    connect(&times, &CheckInTimes::timesChanged, &live, &ronde::LiveRound::showCheckInTimes);
}

} // namespace history
