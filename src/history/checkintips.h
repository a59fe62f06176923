#pragma once

#include <QObject>
#include <array>

class QLineEdit;

namespace history {

class CheckInTimes;

// Shows each slot's check-in time as the tool tip of its call box.
class CheckInTips : public QObject {
    Q_OBJECT
public:
    CheckInTips(CheckInTimes &times, const std::array<QLineEdit *, 30> &callBoxes, QObject *parent = nullptr);

    void refresh();

private:
    CheckInTimes &times_;
    std::array<QLineEdit *, 30> boxes_;
};

} // namespace history
