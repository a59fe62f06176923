/*
 * Shows a small borderless-of-buttons notice that holds itself open for a fixed time and then
 * accepts itself. The timer starts in the constructor, showEvent places the window from the stored
 * offset, and Timer1Tick sets the flag that closeEvent checks before it lets a close through.
 */
#include "directory/frmMessage.h"

#include "platform/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace directory {

frmMessage::frmMessage(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel(this)), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("TIP Bericht"));
    setFont(platform::verdana(9));
    setFixedSize(platform::tw(3855), platform::tw(540));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Rechtsklikken om weer te plakken!"));
    Label1->setFont(platform::verdana(9, true));
    Label1->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Label1);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1100);
    connect(Timer1, &QTimer::timeout, this, &frmMessage::Timer1Tick);
    // The 1100 ms run from construction, not from showing, so time spent between the two shortens
    // the notice.
    Timer1->start();
    placeAtTwips(1200, 200);
}

void frmMessage::placeAtTwips(int right, int down)
{
    // Only stored here; showEvent applies it, so call this before showing.
    offset_ = QPoint(platform::tw(right), platform::tw(down));
}

void frmMessage::showEvent(QShowEvent *event)
{
    // Placed by the owner's corner rather than centred on it.
    if (QWidget *owner = parentWidget())
        move(owner->window()->frameGeometry().topLeft() + offset_);
    QDialog::showEvent(event);
}

void frmMessage::Timer1Tick()
{
    Timer1->stop();
    // Set before accept(), so that closeEvent no longer refuses a close from here on.
    closing_ = true;
    accept();
}

void frmMessage::keyPressEvent(QKeyEvent *event)
{
    // Escape would close it early; the notice goes only by its timer.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void frmMessage::closeEvent(QCloseEvent *event)
{
    if (!closing_)
        event->ignore();
}

} // namespace directory
