/*
 * Carries out the program's requests for messages, input, file names, web addresses and clipboard
 * text with Qt's widgets and desktop functions. installDesktopServices registers one object per
 * kind of service, and calls made through those registrations arrive in the methods here. The
 * objects keep no state between calls: a message or input box is built for one call, blocks in its
 * own event loop until the user answers, and its outcome is turned into a plain value. Both kinds
 * of box are widened with widthForTitle. A QApplication has to exist before the methods are used.
 */
#include "platform/desktop_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QBoxLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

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

int widthForTitle(const QString &title, const QWidget &box)
{
    // The window manager draws the title in a font of its own; the larger of
    // the toolkit's title-bar font and the box's own, in bold, stands for it.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    // Bold has to be set before the metrics are made below: QFontMetrics keeps the font as it was
    // at construction.
    titleFont.setBold(true);
    QFont boxFont = box.font();
    boxFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics boxMetrics(boxFont);
    const int text = std::max(titleMetrics.horizontalAdvance(title), boxMetrics.horizontalAdvance(title));
    // The icon left and up to three buttons right, each about a title bar
    // high, and the bar's margins.
    const int bar = std::max({box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box),
                              titleMetrics.height() * 3 / 2, boxMetrics.height() * 3 / 2});
    // The allowance is five bars: a title 200 pixels wide with a bar of 30 gives 200 + 5 * 30 =
    // 350.
    return text + 5 * bar;
}

MessageAnswer DesktopDialogs::message(const Message &message)
{
    QMessageBox box(toQtIcon(message.icon), message.title, message.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // These two pointers are compared with the clicked button after exec(). The box owns the
    // buttons, so they stay valid until this method returns. A null pointer means that the chosen
    // button set has no such role.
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
        // The Safe variant differs only here: Enter then picks Annuleren instead of OK.
        box.setDefaultButton(message.buttons == MessageButtons::OkCancel ? ok : static_cast<QPushButton *>(cancelling));
        break;
    }
    case MessageButtons::RetryOrClose: {
        QPushButton *retry = box.addButton(QStringLiteral("Opnieuw proberen"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Toch afsluiten"), QMessageBox::DestructiveRole);
        box.setDefaultButton(retry);
        // Escape and closing the window count as trying again, so leaving takes a deliberate click
        // on the other button. cancelling stays null here, which keeps the shared escape setting
        // below from replacing this one.
        box.setEscapeButton(retry);
        yes = retry;
        break;
    }
    case MessageButtons::YesNo:
    case MessageButtons::YesNoSafe:
        yes = box.addButton(message.yesText.isEmpty() ? QStringLiteral("Ja") : message.yesText, QMessageBox::YesRole);
        cancelling =
            box.addButton(message.noText.isEmpty() ? QStringLiteral("Nee") : message.noText, QMessageBox::NoRole);
        // With YesNoSafe, Enter answers no. The caller's own button texts change only the labels;
        // the answer depends on which button was clicked.
        box.setDefaultButton(static_cast<QPushButton *>(message.buttons == MessageButtons::YesNo ? yes : cancelling));
        break;
    }
    if (cancelling)
        box.setEscapeButton(cancelling);
    // The box sizes itself to its text; a spacer across the bottom keeps it
    // wide enough for its title too.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(message.title, box), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // Ok stands for retry and Cancel for closing anyway. A null clicked button, meaning no button
    // was recorded, also counts as retry.
    if (message.buttons == MessageButtons::RetryOrClose)
        return clicked == yes || clicked == nullptr ? MessageAnswer::Ok : MessageAnswer::Cancel;
    // Anything but a click on yes is No, including Escape, which is tied to the no button.
    if (message.buttons == MessageButtons::YesNo || message.buttons == MessageButtons::YesNoSafe)
        return clicked == yes ? MessageAnswer::Yes : MessageAnswer::No;
    const bool okCancel = message.buttons == MessageButtons::OkCancel || message.buttons == MessageButtons::OkCancelSafe;
    // No recorded button counts as Cancel, so a box that ended without a choice never passes for
    // consent. A box with only OK skips this test and returns Ok however it was closed.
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
    if (request.secret)
        box.setTextEchoMode(QLineEdit::Password);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Annuleren"));
    // The box keeps its layout's size; a strut across its column widens it.
    if (auto *column = qobject_cast<QBoxLayout *>(box.layout()))
        column->addStrut(widthForTitle(request.title, box));
    else
        box.setMinimumWidth(widthForTitle(request.title, box));
    // Cancelling gives a null string. Callers that test isEmpty() see the same result as for an
    // accepted but empty answer.
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}

QString DesktopDialogs::saveFileName(const QString &title, const QString &proposedPath,
                                     const QString &filter)
{
    // An empty string comes back when the user cancels, here and in openFileName.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposedPath, filter);
}

QString DesktopDialogs::openFileName(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

bool DesktopWebOpener::open(const QUrl &address)
{
    // True means the address was handed to the desktop, not that a page was loaded.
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
    // Their addresses are registered below, so the objects must outlive this function; as statics
    // they last until the program exits. A second call registers the same three objects again.
    static DesktopDialogs dialogsService;
    static DesktopWebOpener webService;
    static DesktopClipboard clipboardService;
    setDialogs(&dialogsService);
    setWebOpener(&webService);
    setClipboard(&clipboardService);
}

} // namespace platform
