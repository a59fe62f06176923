/*
 * Measures how much of the planned time a round has used and shows it on the progress bar. The
 * count is worked out from the monotonic clock, and the timer only has it looked at again, so late
 * ticks lose no time and a change of the computer's clock does not disturb it. Each tick compares
 * the count with the plan, warns shortly before the end and stops at the end. lastCount_ holds the
 * count of the previous tick and must be reset along with the count, or the warning is judged from
 * a wrong starting point.
 */
#include "round/roundtiming.h"

#include "platform/messages.h"
#include "platform/services.h"
#include "round/roundprogress.h"
#include "round/roundrules.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ronde {

namespace {

// Often enough for the bar to move smoothly; the count itself follows the clock.
constexpr int RedrawMs = 100;

int barUnits(double units)
{
    return int(std::clamp(units, -2.0e9, 2.0e9));
}

} // namespace

RoundTiming::RoundTiming(QWidget &page, PlannedTimeFile file, QObject *parent)
    : QObject(parent), tmrRondeTijd(new QTimer(this)), progress_(new RoundProgress(&page)), file_(std::move(file))
{
    tmrRondeTijd->setObjectName(QStringLiteral("tmrRondeTijd"));
    tmrRondeTijd->setInterval(RedrawMs);
    connect(tmrRondeTijd, &QTimer::timeout, this, &RoundTiming::tick);
    connect(progress_, &RoundProgress::barClicked, this, &RoundTiming::barClicked);
}

double RoundTiming::tijdTeller() const
{
    return count_.value(platform::clock().monotonicMs());
}

// Count and timer are switched together, so a paused count is not redrawn and a running one is.
void RoundTiming::setRunning(bool on)
{
    const qint64 now = platform::clock().monotonicMs();
    if (on) {
        count_.resume(now);
        tmrRondeTijd->start();
    } else {
        count_.pause(now);
        tmrRondeTijd->stop();
    }
}

void RoundTiming::beginRound(const QDateTime &now)
{
    readPlannedTime();
    startRound();
    QString line = startedLabel(now.time());
    // Without a planned time there is no end to expect (not one equal to the start).
    bool isPlanned = false;
    plannedMinutes(plannedTime_, &isPlanned);
    // The minutes are added to the full date and time before the time is taken, so a round of 60
    // minutes begun at 23:30 is expected to end at 00:30.
    if (isPlanned)
        line += expectedEndSuffix(now.addSecs(qint64(wholeMinutes(plannedTime_)) * 60).time());
    progress_->setLine(line);
}

void RoundTiming::startRound()
{
    count_.start(platform::clock().monotonicMs());
    lastCount_ = 0.0;
    tmrRondeTijd->start();
    // A round begun while the last one was paused counts: not red, not said paused.
    progress_->showPaused(false);
}

void RoundTiming::endRound()
{
    const qint64 now = platform::clock().monotonicMs();
    setRunning(false);
    count_.set(0.0, now);
    // Goes back with the count, so the next round's warning is judged from zero.
    lastCount_ = 0.0;
    progress_->showPaused(false);
    progress_->showUsed(0);
    progress_->setLine(QStringLiteral("Voortgang geplande tijd"));
}

void RoundTiming::warnWhenPassing(double before, double now, double max)
{
    // Warns only on the tick that crosses the mark: with the mark at 100, a step from 98 to 101
    // warns and the next, from 101 to 103, does not. A plan no longer than the warning time puts
    // the mark at zero or below and gives no warning.
    const double warningAt = max - WarningMinutes * UnitsPerMinute;
    if (warningAt > 0.0 && before < warningAt && now >= warningAt)
        emit fiveMinutesLeft();
}

void RoundTiming::tick()
{
    if (!count_.running())
        return;
    bool planned = false;
    const double max = plannedMinutes(plannedTime_, &planned) * UnitsPerMinute;
    if (!planned) {
        // No planned time (no "rondetijd" yet, or a text that is no number):
        // nothing to measure against, so no bar and no end message.
        progress_->showPlanned(1);
        // Only the bar stays empty; the count runs on, and tijdTeller() still tells the time used.
        progress_->showUsed(0);
        return;
    }
    progress_->showPlanned(barUnits(max));
    const qint64 now = platform::clock().monotonicMs();
    const double before = std::exchange(lastCount_, count_.value(now));
    warnWhenPassing(before, lastCount_, max);
    if (count_.value(now) >= max) {
        // Set back to exactly the plan, since a tick usually comes a little late. Count and timer
        // stop before the signal and the message, so no further tick announces the end while the
        // message is up.
        count_.set(max, now);
        lastCount_ = max;
        setRunning(false);
        progress_->showUsed(barUnits(max));
        emit plannedTimeUp();
        platform::showMessage(QStringLiteral("Ronde tijd zit er op, brei er maar een eind aan!"));
        return;
    }
    progress_->showUsed(barUnits(count_.value(now)));
}

void RoundTiming::barClicked()
{
    if (count_.running()) {
        progress_->showPaused(true);
        // Paused before the message appears, so the time it stays open is not counted.
        setRunning(false);
        platform::showMessage(QStringLiteral("Tijd gepauzeerd"));
    } else {
        progress_->showPaused(false);
        setRunning(true);
        platform::showMessage(QStringLiteral("Tijd gaat verder"));
    }
}

void RoundTiming::newPlannedTime()
{
    const QString current = file_.read();
    plannedTime_ = current;
    const QString answer = platform::askInput(QStringLiteral("Voer de geplande rondetijd in minuten in: "),
                                              QStringLiteral("Hoelang moet de ronde ongeveer duren"), current);
    // An empty answer leaves the file, the count and the bar as they were.
    if (answer.isEmpty())
        return;
    file_.write(answer);
    plannedTime_ = answer;
    bool ok = false;
    const double minutes = plannedMinutes(answer, &ok);
    // A text that is no number counts as 0 minutes. The limits keep the conversion and the date
    // sum in range, and halves round to the even minute by default: 62.5 becomes 62.
    const qint64 whole = ok ? qint64(std::nearbyint(std::clamp(minutes, -1.0e6, 1.0e6))) : 0;
    const QTime end = platform::clock().localNow().addSecs(whole * 60).time();
    progress_->setLine(withPlannedEnd(progress_->line(), end));
    progress_->showUsed(0);
    // The new plan runs from this moment, matching the end time worked out above: 30 minutes
    // entered at 20:40 end at 21:10, whenever the round began.
    count_.set(0.0, platform::clock().monotonicMs());
    lastCount_ = 0.0;
}

} // namespace ronde
