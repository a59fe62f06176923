#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, kill, Ctrl+C in a
// terminal, a closed terminal) into closeRequested on the window's thread,
// so the program closes as from its menu instead of dying mid-write. The
// signal handler only writes a byte into a socket pair; the event loop reads
// it. After the first request a second signal ends the program at once.
// One instance per process; its destructor restores the default handlers.
class CloseRequests : public QObject {
    Q_OBJECT
public:
    explicit CloseRequests(QObject *parent = nullptr);
    ~CloseRequests() override;

    // A close was asked for (also when nobody was connected yet).
    bool requested() const { return requested_; }

signals:
    // cause: the signal's name, e.g. "SIGTERM".
    void closeRequested(const QString &cause);

private:
    void readSignal();
    QSocketNotifier *notifier_ = nullptr;
    bool requested_ = false;
};

} // namespace platform
