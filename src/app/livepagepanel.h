#pragma once

#include "settings/livepagesettings.h"

#include <QObject>
#include <QPair>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace ronde {
class LiveRound;
}
namespace settings {
class SettingsFiles;
}

namespace livepage {
class LivePageFeed;
class LiveServer;
}

namespace app {

// "Live meekijken": the live page for listeners, switched on and off from
// "Opties" (kept in the settings file "meekijken"), and its place in the
// main window: a line with the page's address and the number of listeners,
// and a QR code of the address for phones (a click shows it large). The
// page shows the live round of this seat, or the net this seat follows.
class LivePagePanel : public QObject {
    Q_OBJECT
public:
    using RadioFields = std::function<QPair<QString, QString>()>;
    // The line and the code are placed on page; the menu item goes into
    // options before the item before.
    LivePagePanel(QWidget &page, QMenu &options, QAction *before, const settings::SettingsFiles &files,
                  const ronde::LiveRound &live, RadioFields radio, QObject *parent = nullptr);
    ~LivePagePanel() override;

    // The station fields changed: the page shows them again.
    void radioChanged();
    // The program stops: open pages are told, the server ends.
    void stop();
    // The address listeners use ("http://192.168.1.20:8073/"); empty while off.
    QString address() const { return address_; }

    // The address shown for a listening address: for every network of this
    // computer (0.0.0.0, ::) its first address on a network that is up.
    static QString shownAddress(const QString &listenAddress, quint16 port);

private:
    void switched(bool on);
    void start();
    void showState();
    void showLargeCode();

    const settings::SettingsFiles &files_;
    settings::LivePageSettings settings_;
    livepage::LivePageFeed *feed_ = nullptr;
    livepage::LiveServer *server_ = nullptr;
    QAction *item_ = nullptr;
    QLabel *line_ = nullptr;
    QLabel *code_ = nullptr;
    QString address_;
    QString failure_;
    int listeners_ = 0;
};

} // namespace app
