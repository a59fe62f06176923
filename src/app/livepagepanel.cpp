/*
 * Shows the live page in the main window: a menu item that switches it, a line with its address
 * and listener count, and a QR code that opens larger on a click. The feed turns the round and the
 * radio fields into events, which go straight to the server; the server's signals come back here
 * and set the address, the failure text and the count. One routine draws the labels from those
 * three values, so a handler changes them first and then calls it. Settings are read from file at
 * construction and again at each switch, and must be in place before the server starts, because
 * its signals are answered from them.
 */
#include "app/livepagepanel.h"

#include "livepage/livepagefeed.h"
#include "livepage/liveserver.h"
#include "livepage/qrcode.h"
#include "platform/fixedcolours.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/twips.h"
#include "round/liveround.h"
#include "settings/settingsfiles.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QNetworkInterface>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

// Where the live page shows in the main window: the code between the logo
// and the clock, the address line at the right of the "Deelnemers" line.
const QRect CodePlace = platform::twRect(14430, 520, 930, 930);
const QRect LinePlace = platform::twRect(11500, 1400, 7000, 250);

// Clicks on the small code open the large one.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject *parent, std::function<void()> clicked) : QObject(parent), clicked_(std::move(clicked)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Acts on the release of any mouse button and consumes it, so the label itself never
        // handles it; other events pass through.
        if (event->type() == QEvent::MouseButtonRelease) {
            clicked_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> clicked_;
};

} // namespace

// The menu item and the server are children of this panel, but the two labels belong to the page.
// Settings with a problem leave the item unchecked even when the file says on.
LivePagePanel::LivePagePanel(QWidget &page, QMenu &options, QAction *before, const settings::SettingsFiles &files,
                             const ronde::LiveRound &live, RadioFields radio, QObject *parent)
    : QObject(parent), files_(files), settings_(settings::readLivePageSettings(files))
{
    feed_ = new livepage::LivePageFeed(live, std::move(radio), this);
    server_ = new livepage::LiveServer({}, this);
    connect(feed_, &livepage::LivePageFeed::stateChanged, server_,
            [this](const QByteArray &event) { server_->publish(event); });
    // The port comes from the signal, the address from the settings in force. An old failure text
    // is cleared, as the server now runs.
    connect(server_, &livepage::LiveServer::started, this, [this](quint16 port) {
        failure_.clear();
        address_ = shownAddress(settings_.address, port);
        showState();
    });
    // Clearing the address makes the redraw take its failure branch. The labels are brought up to
    // date before the message is shown.
    connect(server_, &livepage::LiveServer::failed, this, [this](const QString &reason) {
        address_.clear();
        failure_ = QStringLiteral("Live meekijken: niet gestart (poort %1)").arg(settings_.port);
        showState();
        platform::showMessage(QStringLiteral("Live meekijken kon niet starten op adres %1, poort %2: %3.\nMisschien "
                                             "gebruikt een ander programma die poort al. Zet in het bestand %4 in de "
                                             "programmamap op de derde regel een andere poort, bijvoorbeeld 8074, en "
                                             "zet Live meekijken opnieuw aan.")
                                  .arg(settings_.address)
                                  .arg(settings_.port)
                                  .arg(reason, settings::LivePageFileName),
                              QStringLiteral("Live meekijken"), platform::MessageIcon::Exclamation);
    });
    connect(server_, &livepage::LiveServer::listenersChanged, this, [this](int listeners) {
        listeners_ = listeners;
        showState();
    });

    item_ = new QAction(QStringLiteral("Live meekijken"), this);
    item_->setObjectName(QStringLiteral("livemeekijken"));
    item_->setCheckable(true);
    item_->setChecked(settings_.on && settings_.problem.isEmpty());
    item_->setToolTip(QStringLiteral("Luisteraars volgen de ronde in hun browser"));
    // With the program's other items, above the line before the exit.
    const QList<QAction *> items = options.actions();
    const qsizetype at = items.indexOf(before);
    // The test on the position covers both an action that is not in the menu (-1) and one that
    // comes first (0), where there is no item before it to look at. With a separator at 5 and the
    // exit at 6, the new item goes in before the separator.
    if (at > 0 && items.at(at - 1)->isSeparator())
        before = items.at(at - 1);
    options.insertAction(before, item_);
    connect(item_, &QAction::triggered, this, &LivePagePanel::switched);

    line_ = new QLabel(&page);
    line_->setObjectName(QStringLiteral("lblLiveMeekijken"));
    line_->setGeometry(LinePlace);
    line_->setFont(platform::verdana(8, true));
    line_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    platform::setFixedTextColour(line_, QColor(0, 0, 160));
    code_ = new QLabel(&page);
    code_->setObjectName(QStringLiteral("picLiveMeekijken"));
    code_->setGeometry(CodePlace);
    code_->setAlignment(Qt::AlignCenter);
    code_->setCursor(Qt::PointingHandCursor);
    // The label owns the filter, so the two disappear together.
    code_->installEventFilter(new ClickFilter(code_, [this] { showLargeCode(); }));
    code_->setAccessibleName(QStringLiteral("QR-code van de meekijkpagina"));
    // Address and failure are both still empty, so this hides both labels until the server
    // reports.
    showState();

    // A faulty file is reported here only if it asks for the page to be on; otherwise the user
    // hears of it when switching on.
    if (!settings_.problem.isEmpty() && settings_.on)
        platform::showMessage(settings_.problem + QStringLiteral("\nLive meekijken blijft uit tot het bestand klopt."),
                              QStringLiteral("Live meekijken"), platform::MessageIcon::Exclamation);
    else if (settings_.on)
        start();
}

LivePagePanel::~LivePagePanel()
{
    // The window's labels may be gone already: nothing is shown any more.
    server_->disconnect(this);
    server_->stop();
}

void LivePagePanel::radioChanged()
{
    feed_->refresh();
}

void LivePagePanel::stop()
{
    server_->stop();
    address_.clear();
    showState();
}

void LivePagePanel::start()
{
    // Hands over the present state before listening begins, since the feed's signal may not have
    // fired yet.
    server_->publish(feed_->currentEvent());
    server_->start(QHostAddress(settings_.address), settings_.port);
}

void LivePagePanel::switched(bool on)
{
    // Read again so that an address or port edited while the program runs counts at the next
    // switch. Only switching on is refused for a faulty file.
    settings::LivePageSettings wanted = settings::readLivePageSettings(files_);
    if (on && !wanted.problem.isEmpty()) {
        // Setting the check mark in code does not emit triggered, so this does not call the method
        // again.
        item_->setChecked(false);
        platform::showMessage(wanted.problem, QStringLiteral("Live meekijken"), platform::MessageIcon::Exclamation);
        return;
    }
    wanted.on = on;
    if (!settings::writeLivePageSettings(files_, wanted)) {
        item_->setChecked(!on);   // the file says otherwise; the told failure keeps it
        return;
    }
    // Taken over only after the write succeeded, and before the start, which uses the address and
    // port.
    settings_ = wanted;
    failure_.clear();
    if (on)
        start();
    else
        stop();
}

void LivePagePanel::showState()
{
    // A filled address is the sign that the server runs, and it takes precedence over a failure
    // text. The count reads "1 luisteraar", but "0 luisteraars" and "2 luisteraars".
    if (!address_.isEmpty()) {
        const QString who = listeners_ == 1 ? QStringLiteral("1 luisteraar")
                                            : QStringLiteral("%1 luisteraars").arg(listeners_);
        line_->setText(QStringLiteral("Live meekijken: %1  (%2)").arg(address_, who));
        line_->setToolTip(QStringLiteral("Luisteraars openen dit adres in hun browser, of scannen de QR-code"));
        const QImage small = livepage::qrCode(address_, 2);
        code_->setPixmap(QPixmap::fromImage(small));
        code_->setToolTip(QStringLiteral("%1 - klik voor een grote QR-code").arg(address_));
        line_->show();
        code_->show();
        return;
    }
    code_->hide();
    line_->setText(failure_);
    line_->setToolTip(QString());
    // After a normal stop there is no failure text, so the line disappears too.
    line_->setVisible(!failure_.isEmpty());
}

void LivePagePanel::showLargeCode()
{
    if (address_.isEmpty())
        return;
    // The dialog lives on the stack and owns its widgets, so all of it goes when the modal run
    // returns. Its code and text are made once, from the address at that moment.
    QDialog window(code_->window());
    window.setObjectName(QStringLiteral("frmLiveMeekijken"));
    window.setWindowTitle(QStringLiteral("Live meekijken"));
    auto *layout = new QVBoxLayout(&window);
    auto *code = new QLabel(&window);
    code->setPixmap(QPixmap::fromImage(livepage::qrCode(address_, 8)));
    code->setAlignment(Qt::AlignCenter);
    code->setAccessibleName(QStringLiteral("QR-code van de meekijkpagina"));
    auto *text = new QLabel(QStringLiteral("Scan de code met je telefoon of open in je browser:\n%1").arg(address_), &window);
    text->setFont(platform::verdana(12, true));
    text->setAlignment(Qt::AlignCenter);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Sluiten"));
    // The Close button has the reject role, so this one signal is enough to end the dialog.
    connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(code);
    layout->addWidget(text);
    layout->addWidget(buttons);
    platform::runModal(window);
}

// An address that means "all interfaces" is no use to a listener's browser, so it is replaced by
// the first IPv4 address, not loopback, of an interface that is up. Without one, localhost
// remains. A specific address is kept as it is.
QString LivePagePanel::shownAddress(const QString &listenAddress, quint16 port)
{
    QHostAddress address(listenAddress);
    if (address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6 || address == QHostAddress::Any) {
        address = QHostAddress::LocalHost;
        const auto interfaces = QNetworkInterface::allInterfaces();
        bool found = false;
        for (const QNetworkInterface &interface : interfaces) {
            // The break below leaves only the inner loop; the flag keeps later interfaces from
            // replacing the first match.
            if (found || !(interface.flags() & QNetworkInterface::IsUp) || (interface.flags() & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback()) {
                    address = entry.ip();
                    found = true;
                    break;
                }
            }
        }
    }
    // An IPv6 address contains colons itself, so a URL needs brackets around it to tell the port
    // apart.
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("http://%1:%2/").arg(host).arg(port);
}

} // namespace app
