#pragma once

#include "round/roundcount.h"

#include <QObject>

class QTimer;

namespace app {
class frmMain;
}

namespace ronde {

// The progress of the round against its planned time: the bar, pausing and
// resuming by a click on it, the end message, and a new planned time.
class RoundTiming : public QObject {
    Q_OBJECT
public:
    explicit RoundTiming(app::frmMain &main);

    QTimer *tmrRondeTijd;   // redraws the bar while counting

    // Starting the count of a new round: from 0.
    void startRound();
    void tick();
    void barClicked();
    void newPlannedTime();   // the menu "Ronde Tijd"

    bool running() const { return count_.running(); }
    double tijdTeller() const;

    // How long before the planned end the warning comes.
    static constexpr int WarningMinutes = 5;

signals:
    // The count passed the point five minutes before the planned end while
    // it ran; not when less than that was planned or left when counting began.
    void fiveMinutesLeft();
    // The count reached the planned end (the end message follows).
    void plannedTimeUp();

private:
    void setRunning(bool on);
    void warnWhenPassing(double before, double now, double max);
    app::frmMain &main_;
    RoundCount count_;
    double lastCount_ = 0.0;   // the count at the previous tick, for the warning
};

} // namespace ronde
