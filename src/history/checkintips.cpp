#include "history/checkintips.h"

#include "history/checkintimes.h"

#include <QLineEdit>

namespace history {

CheckInTips::CheckInTips(CheckInTimes &times, const std::array<QLineEdit *, 30> &callBoxes, QObject *parent)
    : QObject(parent), times_(times), boxes_(callBoxes)
{
    connect(&times_, &CheckInTimes::timesChanged, this, &CheckInTips::refresh);
    refresh();
}

void CheckInTips::refresh()
{
    for (int i = 0; i < 30; ++i) {
        const QDateTime utc = times_.timeOf(i);
        boxes_[i]->setToolTip(utc.isValid() ? checkInTip(utc, utc.toLocalTime()) : QString());
    }
}

} // namespace history
