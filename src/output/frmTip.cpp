/*
 * Shows the tips in a text box and prints them on the service's current printer. The window
 * filters the box's key presses so that Enter closes it, as a click on OK does. Printing passes
 * only the printer to printTips, so text changed in the box does not reach the paper. showTips
 * runs the window modal until it is closed.
 */
#include "output/frmTip.h"

#include "output/printerservice.h"
#include "output/tips.h"
#include "platform/modal.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace output {

frmTip::frmTip(PrinterService &printers, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      printers_(printers)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Handige gebruikers tips. Netvoerder"));
    setFont(platform::verdana(9));
    // 11850 by 6960 twips with its border and title bar.
    setFixedSize(platform::tw(11760), platform::tw(6480));

    textbox1 = new QPlainTextEdit(this);
    textbox1->setObjectName(QStringLiteral("textbox1"));
    textbox1->setGeometry(platform::twRect(120, 120, 11520, 5700));
    textbox1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The box gets plain line feeds in place of the CR LF pairs in the tips.
    textbox1->setPlainText(tipsScreenText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The focused text box receives keys before the dialog does, so Enter has to be caught here.
    textbox1->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("Print"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command1->setGeometry(platform::twRect(8400, 5940, 1575, 420));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setGeometry(platform::twRect(10065, 5940, 1575, 420));

    connect(Command1, &QPushButton::clicked, this, &frmTip::Command1_Click);
    // Enter presses the default button; Escape closes the dialog as well.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// With a default button on the window, Enter in the text presses it rather
// than starting a new line.
bool frmTip::eventFilter(QObject *watched, QEvent *event)
{
    // Return is the main key and Enter the one on the keypad. Returning true ends the handling,
    // otherwise the box would also insert a line break; other events go on as usual.
    if (watched == textbox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmTip::Command1_Click()
{
    // The proposed title and file name must be set before printing starts, for a printer that asks
    // where to save.
    printers_.setFileProposal(QStringLiteral("Opslaglocatie Netvoerder-tips.pdf"),
                              QStringLiteral("Netvoerder-tips.pdf"));
    try {
        printTips(printers_.current());
    } catch (const PrinterFailure &) {
        // The window reports nothing of its own.
    }
}

void showTips(PrinterService &printers, QWidget *owner)
{
    frmTip window(printers, owner);
    platform::runModal(window);
}

} // namespace output
