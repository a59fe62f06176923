/*
 * Takes one call in a small window and hands it to CheckIn. Enter sends the text to placeEntry(),
 * whose answer decides whether the window closes; Escape closes it without placing anything.
 * Opening the window again is left to CheckIn and its timer.
 */
#include "round/frmToevoegen.h"

#include "platform/eventhooks.h"
#include "platform/twips.h"
#include "round/checkin.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace ronde {

frmToevoegen::frmToevoegen(CheckIn &checkIn, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      Frame1(new QGroupBox(this)), Label1(new QLabel(QStringLiteral("CALL"), Frame1)), Text1(new QLineEdit(Frame1)),
      checkIn_(checkIn)
{
    setObjectName(QStringLiteral("frmToevoegen"));
    setWindowTitle(QStringLiteral("Deelnemer Toevoegen"));
    // CheckIn::showAddWindow() still holds the window after it closes and disposes of it with
    // deleteLater(), so it must not delete itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(platform::verdana(9, true));
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(platform::verdana(18, true));
    Text1->setFrame(false);

    auto *frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(Text1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Frame1);
    setFixedSize(platform::tw(4800), platform::tw(1300));

    platform::typeInCapitals(Text1);
    platform::onKeyPress(Text1, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Escape) {
            reject();   // the series ends: the re-open timer is not started
            return true;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            acceptEntry();
            return true;
        }
        return false;
    });
}

void frmToevoegen::acceptEntry()
{
    // True means done with this window, not that a call was placed: an empty entry or a full round
    // closes it too. After a duplicate the box is emptied for another call.
    if (checkIn_.placeEntry(Text1->text()))
        done(QDialog::Accepted);
    else
        Text1->clear();
}

} // namespace ronde
