#pragma once

#include "livepage/connectiongate.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

class QThread;

namespace livepage {

class PageServer;

// The live page's server seen from the window: it runs on a thread of its
// own, and everything here only hands work over (queued), so the window
// never waits on a listener. Results come back as signals.
class LiveServer : public QObject {
    Q_OBJECT
public:
    explicit LiveServer(const ServerLimits &limits = {}, QObject *parent = nullptr);
    ~LiveServer() override;

    // Starts listening; started or failed follows.
    void start(const QHostAddress &address, quint16 port);
    // Tells every open page that the program stops, and ends the thread.
    void stop();
    // A new state of the round (one Server-Sent Event, as pagesnapshot.h makes it).
    void publish(const QByteArray &event);
    bool isRunning() const { return port_ != 0; }
    quint16 port() const { return port_; }
    int listeners() const { return listeners_; }

signals:
    void started(quint16 port);
    // Why it could not listen (the library's text, for the Dutch message).
    void failed(const QString &reason);
    void listenersChanged(int listeners);

private:
    ServerLimits limits_;
    QThread *thread_ = nullptr;
    PageServer *server_ = nullptr;
    quint16 port_ = 0;
    int listeners_ = 0;
    QByteArray last_;
};

} // namespace livepage
