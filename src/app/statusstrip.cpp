/*
 * Moves existing controls into fixed-height bands stacked under each other, and hides a band as
 * soon as none of its controls is meant to be shown. Each control keeps its horizontal place and
 * gets a new height measured from the top of its band. The strip watches the controls it took
 * over, so code elsewhere can go on showing and hiding them without knowing about bands.
 */
#include "app/statusstrip.h"

#include <QEvent>
#include <QVBoxLayout>

namespace app {

namespace {

constexpr int BandGap = 2;   // pixels above and below a band

} // namespace

StatusStrip::StatusStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statusStrip"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void StatusStrip::addBand(const QList<QWidget *> &controls)
{
    QRect bounds;
    for (QWidget *control : controls)
        bounds = bounds.united(control->geometry());
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("statusBand_%1").arg(bands_.size()));
    area->setFixedHeight(bounds.height() + 2 * BandGap);
    for (QWidget *control : controls) {
        // Kept where it stood across the window; only its height on the page changes.
        const QRect place = control->geometry();
        // Read before setParent, which hides the control. isHidden tells whether the control
        // itself was hidden, whereas isVisible would also be false while the window is not on
        // screen yet.
        const bool shown = !control->isHidden();
        control->setParent(area);
        // Controls at heights 500 and 512 on the page give bounds.y() 500 and land at 2 and 14 in
        // the band.
        control->move(place.x(), place.y() - bounds.y() + BandGap);
        control->setVisible(shown);
        control->installEventFilter(this);
    }
    layout()->addWidget(area);
    bands_.append({area, controls});
    showBandsInUse();
}

bool StatusStrip::eventFilter(QObject *watched, QEvent *event)
{
    // These two events also arrive while the parent is hidden, which ordinary show and hide events
    // do not. Without them a band once hidden would not return when one of its controls is shown
    // again.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        showBandsInUse();
    return QWidget::eventFilter(watched, event);
}

void StatusStrip::showBandsInUse()
{
    for (const Band &band : std::as_const(bands_)) {
        bool inUse = false;
        for (QWidget *control : band.controls)
            inUse = inUse || !control->isHidden();
        band.area->setVisible(inUse);
    }
}

} // namespace app
