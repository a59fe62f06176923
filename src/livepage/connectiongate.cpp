/*
 * Turns each incoming descriptor into a QTcpSocket, then either answers it with a refusal and
 * closes it, or counts it and queues it for the HTTP server. The counts follow the life of the
 * socket object: they go up before the socket is handed on and down when it is destroyed, so a
 * disconnected socket still counts until its deleteLater has run.
 */
#include "livepage/connectiongate.h"

#include <QTcpSocket>
#include <QTimer>

namespace livepage {

ConnectionGate::ConnectionGate(const ServerLimits &limits, QObject *parent) : QTcpServer(parent), limits_(limits)
{
}

QByteArray ConnectionGate::refusal(const QByteArray &status, const QByteArray &text)
{
    const QByteArray body = text + '\n';
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
           + QByteArray::number(body.size())
           + "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n" + body;
}

void ConnectionGate::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    // An IPv4 peer on a dual-stack socket can appear as an IPv4-mapped IPv6 address; the plain
    // IPv4 form gives both spellings one key in perAddress_.
    const QHostAddress peer(socket->peerAddress().toIPv4Address() ? QHostAddress(socket->peerAddress().toIPv4Address())
                                                                  : socket->peerAddress());
    const bool local = limits_.loopbackIsProxy && peer.isLoopback();
    QByteArray refused;
    // The test comes before the count goes up: with maxPerAddress 20, the twentieth connection
    // finds 19 and passes, the next finds 20 and is refused.
    if (open_ >= limits_.maxConnections)
        refused = refusal("503 Service Unavailable", "Te veel verbindingen; probeer het straks opnieuw.");
    else if (!local && perAddress_.value(peer) >= limits_.maxPerAddress)
        refused = refusal("429 Too Many Requests", "Te veel verbindingen vanaf dit adres.");
    if (!refused.isEmpty()) {
        socket->write(refused);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that never reads is dropped all the same.
        QTimer::singleShot(2000, socket, [socket] { socket->abort(); socket->deleteLater(); });
        return;
    }
    ++open_;
    if (!local)
        ++perAddress_[peer];
    // peer and local are captured by value, so the decrement uses the key of the increment.
    connect(socket, &QObject::destroyed, this, [this, peer, local] {
        --open_;
        if (!local && --perAddress_[peer] <= 0)
            perAddress_.remove(peer);
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A connection that has not asked in time is closed; an event stream
    // (marked by the server) keeps its socket.
    QTimer::singleShot(limits_.requestTimeoutMs, socket, [socket] {
        if (!socket->property(StreamMark).toBool())
            socket->abort();
    });
    addPendingConnection(socket);
}

} // namespace livepage
