#include "round/roundtiming.h"

#include "app/frmMain.h"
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

RoundTiming::RoundTiming(app::frmMain &main) : QObject(&main), tmrRondeTijd(new QTimer(this)), main_(main)
{
    tmrRondeTijd->setObjectName(QStringLiteral("tmrRondeTijd"));
    tmrRondeTijd->setInterval(RedrawMs);
    connect(tmrRondeTijd, &QTimer::timeout, this, &RoundTiming::tick);
    platform::onClick(main_.ProgressBar1, [this] { barClicked(); });
    connect(main_.rondetijd, &QAction::triggered, this, &RoundTiming::newPlannedTime);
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
    tmrRondeTijd->start();
    // A round begun while the last one was paused counts: not red, not said paused.
    setLabelColour(main_.Label5, QApplication::palette().color(QPalette::ButtonText));
    sayWhetherPaused(*main_.ProgressBar1, false);
}

void RoundTiming::tick()
{
    if (!count_.running())
        return;
    bool planned = false;
    const double max = plannedMinutes(main_.lblRondeTijdIngelezen, &planned) * UnitsPerMinute;
    if (!planned) {
        // No planned time (no "rondetijd" yet, or a text that is no number):
        // nothing to measure against, so no bar and no end message.
        main_.ProgressBar1->setMaximum(1);
        main_.ProgressBar1->setValue(0);
        return;
    }
    main_.ProgressBar1->setMaximum(barUnits(max));
    const qint64 now = platform::clock().monotonicMs();
    if (count_.value(now) >= max) {
        count_.set(max, now);
        setRunning(false);
        main_.ProgressBar1->setValue(barUnits(max));
        platform::showMessage(QStringLiteral("Ronde tijd zit er op, brei er maar een eind aan!"));
        return;
    }
    main_.ProgressBar1->setValue(barUnits(count_.value(now)));
}

void RoundTiming::barClicked()
{
    if (count_.running()) {
        setLabelColour(main_.Label5, QColor(255, 0, 0));
        setRunning(false);
        sayWhetherPaused(*main_.ProgressBar1, true);
        platform::showMessage(QStringLiteral("Tijd gepauzeerd"));
    } else {
        setLabelColour(main_.Label5, QApplication::palette().color(QPalette::ButtonText));
        setRunning(true);
        sayWhetherPaused(*main_.ProgressBar1, false);
        platform::showMessage(QStringLiteral("Tijd gaat verder"));
    }
}

void RoundTiming::newPlannedTime()
{
    const QString current = main_.context().settings.plannedTime();
    main_.lblRondeTijdIngelezen = current;
    const QString answer = platform::askInput(QStringLiteral("Voer de geplande rondetijd in minuten in: "),
                                              QStringLiteral("Hoelang moet de ronde ongeveer duren"), current);
    if (answer.isEmpty())
        return;
    main_.context().settings.writePlannedTime(answer);
    main_.lblRondeTijdIngelezen = answer;
    bool ok = false;
    const double minutes = plannedMinutes(answer, &ok);
    const qint64 whole = ok ? qint64(std::nearbyint(std::clamp(minutes, -1.0e6, 1.0e6))) : 0;
    const QTime end = platform::clock().localNow().addSecs(whole * 60).time();
    main_.Label5->setText(withPlannedEnd(main_.Label5->text(), end));
    main_.ProgressBar1->setMinimum(0);
    main_.ProgressBar1->setValue(0);
    count_.set(0.0, platform::clock().monotonicMs());
}

} // namespace ronde
