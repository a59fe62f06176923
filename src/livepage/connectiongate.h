#pragma once

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

namespace livepage {

// How many may listen, and how long a connection may take to ask.
struct ServerLimits {
    int maxListeners = 200;       // open event streams at once
    int maxConnections = 256;     // open connections at once, streams included
    int maxPerAddress = 20;       // connections from one address
    bool loopbackIsProxy = true;  // this computer's connections are not counted per address: a
                                  // reverse proxy on it brings everyone's
    int requestTimeoutMs = 10000; // a connection that has not asked by then is closed
    qint64 maxBacklogBytes = 1 << 20;   // an event stream that falls this far behind is closed
};

// The listening socket of the live page: takes a connection only while the
// limits allow it, and refuses one beyond them at once with a short 503, so
// no request of it is ever read.
class ConnectionGate : public QTcpServer {
    Q_OBJECT
public:
    ConnectionGate(const ServerLimits &limits, QObject *parent = nullptr);

    // The socket property the server sets on an event stream's socket.
    static constexpr const char *StreamMark = "livepage.stream";

    int openConnections() const { return open_; }
    // The answer a refused connection gets.
    static QByteArray refusal(const QByteArray &status, const QByteArray &text);

protected:
    void incomingConnection(qintptr handle) override;

private:
    ServerLimits limits_;
    int open_ = 0;
    QHash<QHostAddress, int> perAddress_;
};

} // namespace livepage
