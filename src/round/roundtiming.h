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

private:
    void setRunning(bool on);
    app::frmMain &main_;
    RoundCount count_;
};

} // namespace ronde
