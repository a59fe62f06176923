#pragma once

#include <QObject>
#include <functional>

namespace history {

class CheckInTimes;

// Shows each slot's check-in time as the tool tip of its call box.
class CheckInTips : public QObject {
    Q_OBJECT
public:
    // Puts the tip of a slot (0 to 29; empty: none) on its call box.
    using TipShower = std::function<void(int slotIndex, const QString &tip)>;

    CheckInTips(CheckInTimes &times, TipShower showTip, QObject *parent = nullptr);

    void refresh();

private:
    CheckInTimes &times_;
    TipShower showTip_;
};

} // namespace history
