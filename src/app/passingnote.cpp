/*
 * Shows a short text and hides it when a single-shot timer runs out.
 */
#include "app/passingnote.h"

#include "platform/fixedcolours.h"
#include "platform/twips.h"

#include <QTimer>

namespace app {

PassingNote::PassingNote(QWidget *parent, const QRect &geometry) : QLabel(parent), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("lblMelding"));
    setGeometry(geometry);
    setFont(platform::verdana(9, true));
    platform::setFixedTextColour(this, QColor(0, 110, 30));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hide();
    timer_->setSingleShot(true);
    timer_->setInterval(ShownMs);
    connect(timer_, &QTimer::timeout, this, &PassingNote::clearNote);
}

void PassingNote::tell(const QString &text)
{
    setText(text);
    setAccessibleName(text);
    show();
    // Starting a running timer begins its interval again: a second text told after 4 seconds stays
    // until second 10, not second 6.
    timer_->start();
}

void PassingNote::clearNote()
{
    timer_->stop();
    clear();
    hide();
}

} // namespace app
