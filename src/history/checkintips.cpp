#include "history/checkintips.h"

#include "history/checkintimes.h"

namespace history {

CheckInTips::CheckInTips(CheckInTimes &times, TipShower showTip, QObject *parent)
    : QObject(parent), times_(times), showTip_(std::move(showTip))
{
    connect(&times_, &CheckInTimes::timesChanged, this, &CheckInTips::refresh);
    refresh();
}

void CheckInTips::refresh()
{
    for (int i = 0; i < 30; ++i) {
        const QDateTime utc = times_.timeOf(i);
        showTip_(i, utc.isValid() ? checkInTip(utc, utc.toLocalTime()) : QString());
    }
}

} // namespace history
