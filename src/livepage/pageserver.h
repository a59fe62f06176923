#pragma once

#include "livepage/connectiongate.h"
#include "livepage/requestrule.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QPointer>

class QTcpSocket;
class QTimer;

namespace livepage {

// The live page's HTTP server (Qt HttpServer); it lives on a thread of its
// own, so the window never waits on it. It answers GET for its four
// compiled-in resources (requestrule.h) and keeps the event streams, to
// which publish() sends every new state of the round. It never opens a file
// on disk.
class PageServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit PageServer(const ServerLimits &limits, QObject *parent = nullptr);

    // Listens; the port taken (0 when it failed, with *error set).
    quint16 start(const QHostAddress &address, quint16 port, QString *error);
    // A new state: kept for listeners that come later and sent to every stream now.
    void publish(const QByteArray &event);
    // The program stops: every stream is told ("gestopt") and closed.
    void farewell();
    int listeners() const { return static_cast<int>(streams_.size()); }

    // The headers every answer carries: a strict Content-Security-Policy (own
    // script and style only, no frames, no forms, nothing from elsewhere).
    static QByteArray commonHeaders();

signals:
    void listenersChanged(int listeners);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void refuse(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &extraHeaders = {});
    void serve(QTcpSocket *socket, const QByteArray &type, const QByteArray &body);
    void openStream(QTcpSocket *socket);
    void send(QTcpSocket *socket, const QByteArray &bytes);
    void heartbeat();

    ServerLimits limits_;
    ConnectionGate *gate_ = nullptr;
    QTimer *heartbeat_ = nullptr;
    QByteArray page_, script_, style_;
    QByteArray current_;   // the last state's event
    QList<QPointer<QTcpSocket>> streams_;
};

} // namespace livepage
