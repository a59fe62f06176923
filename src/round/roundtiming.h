#pragma once

#include "round/roundcount.h"

#include <QObject>
#include <QString>
#include <functional>

class QDateTime;
class QTimer;
class QWidget;

namespace ronde {

class RoundProgress;

// The progress of the round against its planned time: the timer line and
// the bar (its own RoundProgress), pausing and resuming by a click on the
// bar, the end message, and a new planned time.
class RoundTiming : public QObject {
    Q_OBJECT
public:
    // The "rondetijd" file, read and written by the window's settings.
    struct PlannedTimeFile {
        std::function<QString()> read;
        std::function<void(const QString &)> write;
    };
    // The line and the bar are made on page, at their designed place; the
    // window that owns the page may move them into its status strip.
    RoundTiming(QWidget &page, PlannedTimeFile file, QObject *parent);

    QTimer *tmrRondeTijd;   // redraws the bar while counting

    RoundProgress &progress() { return *progress_; }

    // The planned time as last read from the file, measured against at every tick.
    QString plannedTime() const { return plannedTime_; }
    void setPlannedTime(const QString &minutes) { plannedTime_ = minutes; }
    void readPlannedTime() { plannedTime_ = file_.read(); }

    // A new round begun at now: the planned time read again, the count from
    // 0, and the line says when it began and, with a planned time, when it
    // is expected to end.
    void beginRound(const QDateTime &now);
    // Starting the count of a new round: from 0.
    void startRound();
    // The live round was deleted: no count, no bar, no end message, and the
    // line as designed.
    void endRound();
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
    RoundProgress *progress_;
    QString plannedTime_;
    PlannedTimeFile file_;
    RoundCount count_;
    double lastCount_ = 0.0;   // the count at the previous tick, for the warning
};

} // namespace ronde
