#include "platform/desktop_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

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
    QAbstractButton *cancelling = nullptr;
    QAbstractButton *yes = nullptr;
    switch (message.buttons) {
    case MessageButtons::Ok:
        box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
        break;
    case MessageButtons::OkCancel:
    case MessageButtons::OkCancelSafe: {
        QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        cancelling = box.addButton(QStringLiteral("Annuleren"), QMessageBox::RejectRole);
        box.setDefaultButton(message.buttons == MessageButtons::OkCancel ? ok : static_cast<QPushButton *>(cancelling));
        break;
    }
    case MessageButtons::YesNo:
    case MessageButtons::YesNoSafe:
        yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        cancelling = box.addButton(QStringLiteral("Nee"), QMessageBox::NoRole);
        box.setDefaultButton(static_cast<QPushButton *>(message.buttons == MessageButtons::YesNo ? yes : cancelling));
        break;
    }
    if (cancelling)
        box.setEscapeButton(cancelling);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (message.buttons == MessageButtons::YesNo || message.buttons == MessageButtons::YesNoSafe)
        return clicked == yes ? MessageAnswer::Yes : MessageAnswer::No;
    const bool okCancel = message.buttons == MessageButtons::OkCancel || message.buttons == MessageButtons::OkCancelSafe;
    if (okCancel && (clicked == cancelling || clicked == nullptr))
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

QString DesktopDialogs::openFileName(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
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
