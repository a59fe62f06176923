/*
 * Builds the progress line and bar as one widget and passes the texts and counts it is given
 * straight to them. It keeps no count or pause state of its own: a click on the bar is only
 * signalled, and the pause look changes when showPaused is called.
 */
#include "round/roundprogress.h"

#include "platform/eventhooks.h"
#include "platform/formcontrols.h"
#include "platform/twips.h"
#include "round/sheetaccessibility.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace ronde {

using platform::twRect;

namespace {

// Where the line and the bar stand on the page.
const QRect LinePlace = twRect(5400, 12560, 13000, 270);
// In twips the line ends at 12560 + 270 = 12830, where the bar begins.
const QRect BarPlace = twRect(5400, 12830, 13100, 230);

} // namespace

RoundProgress::RoundProgress(QWidget *page) : QWidget(page)
{
    setObjectName(QStringLiteral("roundProgress"));
    // Placed so that the line and the bar keep their places on the page exactly.
    const QRect place = LinePlace.united(BarPlace);
    setGeometry(place);
    // Children are placed relative to their parent, so the page position of the united rectangle
    // is taken off again.
    line_ = platform::formLabel(this, QStringLiteral("Label5"), QStringLiteral("Voortgang geplande tijd"),
                                LinePlace.translated(-place.topLeft()));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setGeometry(BarPlace.translated(-place.topLeft()));
    bar_->setTextVisible(false);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setAccessibleName(QStringLiteral("Voortgang geplande tijd"));
    bar_->setAccessibleDescription(
        QStringLiteral("Deel van de geplande rondetijd dat verstreken is. Klik om de tijd te pauzeren of verder te laten lopen."));
    platform::onClick(bar_, [this] { emit barClicked(); });
}

QString RoundProgress::line() const
{
    return line_->text();
}

void RoundProgress::setLine(const QString &text)
{
    line_->setText(text);
}

void RoundProgress::showPlanned(int units)
{
    // Lowering the maximum below the value shown makes Qt reset the bar, so the used count has to
    // be given again after it.
    bar_->setMaximum(units);
}

void RoundProgress::showUsed(int units)
{
    // QProgressBar ignores a value above its maximum and stays where it was.
    bar_->setValue(units);
}

void RoundProgress::showPaused(bool paused)
{
    QPalette palette = line_->palette();
    // The normal colour is taken from the application's palette, since the label's own may still
    // hold the red.
    palette.setColor(QPalette::WindowText,
                     paused ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::ButtonText));
    line_->setPalette(palette);
    sayWhetherPaused(*bar_, paused);
}

} // namespace ronde
