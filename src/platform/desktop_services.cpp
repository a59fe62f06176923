#include "platform/desktop_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageAnswer DesktopDialogs::message(const Message &message)
{
    QMessageBox box(toQtIcon(message.icon), message.title, message.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    switch (message.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setButtonText(QMessageBox::Cancel, QStringLiteral("Annuleren"));
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setButtonText(QMessageBox::Yes, QStringLiteral("Ja"));
        box.setButtonText(QMessageBox::No, QStringLiteral("Nee"));
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: break;
    }
    // Closing a box with its close button counts as its cancelling answer.
    if (message.buttons == MessageButtons::OkCancel && box.clickedButton() == nullptr)
        return MessageAnswer::Cancel;
    return MessageAnswer::Ok;
}

QString DesktopDialogs::input(const InputRequest &request)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(request.title);
    box.setLabelText(request.prompt);
    box.setTextValue(request.defaultAnswer);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Annuleren"));
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}

QString DesktopDialogs::saveFileName(const QString &title, const QString &proposedPath,
                                     const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposedPath, filter);
}

bool DesktopWebOpener::open(const QUrl &address)
{
    return QDesktopServices::openUrl(address);
}

void DesktopClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

void DesktopClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString DesktopClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

void installDesktopServices()
{
    static DesktopDialogs dialogsService;
    static DesktopWebOpener webService;
    static DesktopClipboard clipboardService;
    setDialogs(&dialogsService);
    setWebOpener(&webService);
    setClipboard(&clipboardService);
}

} // namespace platform
