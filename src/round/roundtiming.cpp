#include "round/roundtiming.h"

#include "platform/eventhooks.h"
#include "platform/messages.h"
#include "platform/services.h"
#include "round/roundrules.h"
#include "round/sheetaccessibility.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <cmath>
#include <utility>

namespace ronde {

namespace {

// Often enough for the bar to move smoothly; the count itself follows the clock.
constexpr int RedrawMs = 100;

void setLabelColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

int barUnits(double units)
{
    return int(std::clamp(units, -2.0e9, 2.0e9));
}

} // namespace

RoundTiming::RoundTiming(QLabel &progressLabel, QProgressBar &bar, QAction &menuItem, QString &plannedTime,
                         PlannedTimeFile file, QObject *parent)
    : QObject(parent), tmrRondeTijd(new QTimer(this)), label_(progressLabel), bar_(bar), plannedTime_(plannedTime),
      file_(std::move(file))
{
    tmrRondeTijd->setObjectName(QStringLiteral("tmrRondeTijd"));
    tmrRondeTijd->setInterval(RedrawMs);
    connect(tmrRondeTijd, &QTimer::timeout, this, &RoundTiming::tick);
    platform::onClick(&bar_, [this] { barClicked(); });
    connect(&menuItem, &QAction::triggered, this, &RoundTiming::newPlannedTime);
}

double RoundTiming::tijdTeller() const
{
    return count_.value(platform::clock().monotonicMs());
}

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

void RoundTiming::startRound()
{
    count_.start(platform::clock().monotonicMs());
    lastCount_ = 0.0;
    tmrRondeTijd->start();
    // A round begun while the last one was paused counts: not red, not said paused.
    setLabelColour(&label_, QApplication::palette().color(QPalette::ButtonText));
    sayWhetherPaused(bar_, false);
}

void RoundTiming::warnWhenPassing(double before, double now, double max)
{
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
        bar_.setMaximum(1);
        bar_.setValue(0);
        return;
    }
    bar_.setMaximum(barUnits(max));
    const qint64 now = platform::clock().monotonicMs();
    const double before = std::exchange(lastCount_, count_.value(now));
    warnWhenPassing(before, lastCount_, max);
    if (count_.value(now) >= max) {
        count_.set(max, now);
        lastCount_ = max;
        setRunning(false);
        bar_.setValue(barUnits(max));
        emit plannedTimeUp();
        platform::showMessage(QStringLiteral("Ronde tijd zit er op, brei er maar een eind aan!"));
        return;
    }
    bar_.setValue(barUnits(count_.value(now)));
}

void RoundTiming::barClicked()
{
    if (count_.running()) {
        setLabelColour(&label_, QColor(255, 0, 0));
        setRunning(false);
        sayWhetherPaused(bar_, true);
        platform::showMessage(QStringLiteral("Tijd gepauzeerd"));
    } else {
        setLabelColour(&label_, QApplication::palette().color(QPalette::ButtonText));
        setRunning(true);
        sayWhetherPaused(bar_, false);
        platform::showMessage(QStringLiteral("Tijd gaat verder"));
    }
}

void RoundTiming::newPlannedTime()
{
    const QString current = file_.read();
    plannedTime_ = current;
    const QString answer = platform::askInput(QStringLiteral("Voer de geplande rondetijd in minuten in: "),
                                              QStringLiteral("Hoelang moet de ronde ongeveer duren"), current);
    if (answer.isEmpty())
        return;
    file_.write(answer);
    plannedTime_ = answer;
    bool ok = false;
    const double minutes = plannedMinutes(answer, &ok);
    const qint64 whole = ok ? qint64(std::nearbyint(std::clamp(minutes, -1.0e6, 1.0e6))) : 0;
    const QTime end = platform::clock().localNow().addSecs(whole * 60).time();
    label_.setText(withPlannedEnd(label_.text(), end));
    bar_.setMinimum(0);
    bar_.setValue(0);
    count_.set(0.0, platform::clock().monotonicMs());
    lastCount_ = 0.0;
}

} // namespace ronde
