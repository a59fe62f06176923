/*
 * Builds a small dialog and returns at once with it on screen, without waiting for an answer.
 * Annuleren, Escape and the close button all end in QDialog::rejected, the one signal that calls
 * cancel.
 */
#include "app/connectingwindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

std::unique_ptr<QObject> showConnectingWindow(const QString &text, const std::function<void()> &cancel)
{
    auto window = std::make_unique<QDialog>();
    window->setObjectName(QStringLiteral("frmVerbinden"));
    window->setWindowTitle(QStringLiteral("Verbinden met de clubdatabase"));
    auto *line = new QLabel(text, window.get());
    line->setObjectName(QStringLiteral("lblVerbinden"));
    auto *stop = new QPushButton(QStringLiteral("Annuleren"), window.get());
    stop->setObjectName(QStringLiteral("cmdAnnuleren"));
    auto *buttons = new QDialogButtonBox(window.get());
    // RejectRole makes a click on the button reach the box's rejected signal, connected below.
    buttons->addButton(stop, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(line);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window.get(), &QDialog::reject);
    // Escape and the window's close button reject as well.
    QObject::connect(window.get(), &QDialog::rejected, window.get(), [cancel] { cancel(); });
    // The events must be handled while the connection is being made, or the window is not drawn
    // and the button does nothing.
    window->show();
    return window;
}

} // namespace app
