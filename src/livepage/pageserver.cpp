/*
 * Answers page requests on connections let in by a ConnectionGate and passes each new event on to
 * the open streams. handleRequest leaves the decision to answerFor and carries it out: a file or a
 * refusal is written and the connection closed, while a request for events puts the socket in
 * streams_. publish() keeps the newest event in current_, which openStream sends at once to a late
 * listener. publish() and heartbeat() write through send(), which drops a socket with too much
 * unsent data.
 */
#include "livepage/pageserver.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QTcpSocket>
#include <QTimer>

namespace livepage {

namespace {

// The compiled-in resource (":/livepage/..."): never a file on disk.
QByteArray compiledIn(const QString &name)
{
    QFile file(QStringLiteral(":/livepage/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr const char *AnsweredMark = "livepage.answered";
// A browser sends a few hundred bytes of headers; far more is no listener.
constexpr qsizetype MaxHeaderBytes = 8 * 1024;

// Streams get a comment line this often, so a proxy keeps them open and a
// peer that went away is noticed.
constexpr int HeartbeatMs = 15000;

} // namespace

// The three files are read once here and served from memory afterwards.
PageServer::PageServer(const ServerLimits &limits, QObject *parent)
    : QAbstractHttpServer(parent), limits_(limits), page_(compiledIn(QStringLiteral("meekijken.html"))),
      script_(compiledIn(QStringLiteral("meekijken.js"))), style_(compiledIn(QStringLiteral("meekijken.css")))
{
    // As a child the timer moves along with the server to another thread. It is started in
    // start(), because a QTimer must be started on the thread it lives in.
    heartbeat_ = new QTimer(this);
    heartbeat_->setInterval(HeartbeatMs);
    connect(heartbeat_, &QTimer::timeout, this, &PageServer::heartbeat);
}

// Complete header lines without the closing empty line, so each caller can add its own headers
// before ending the block.
QByteArray PageServer::commonHeaders()
{
    return QByteArrayLiteral("Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; "
                             "connect-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'; "
                             "frame-ancestors 'none'\r\n"
                             "X-Content-Type-Options: nosniff\r\n"
                             "X-Frame-Options: DENY\r\n"
                             "Referrer-Policy: no-referrer\r\n"
                             "Cross-Origin-Resource-Policy: same-origin\r\n"
                             "Permissions-Policy: camera=(), microphone=(), geolocation=()\r\n");
}

quint16 PageServer::start(const QHostAddress &address, quint16 port, QString *error)
{
    gate_ = new ConnectionGate(limits_, this);
    if (!gate_->listen(address, port)) {
        // The text is copied out first, since the gate that holds it is deleted next.
        if (error)
            *error = gate_->errorString();
        delete gate_;
        gate_ = nullptr;
        return 0;
    }
    bind(gate_);
    heartbeat_->start();
    // Read back from the gate, because with port 0 the system picks the number.
    return gate_->serverPort();
}

bool PageServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QUrl url = request.url();
    const QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
    // The 1 stands for the question mark: path "/" with query "a=1" gives 1 + 3 + 1 = 5.
    const qsizetype targetLength = path.size() + (url.hasQuery() ? url.query(QUrl::FullyEncoded).size() + 1 : 0);
    bool lengthOk = false;
    // A missing Content-Length leaves lengthOk false and counts as 0 below, as a plain GET has
    // none.
    const qint64 contentLength = request.value("content-length").toLongLong(&lengthOk);
    qsizetype headerBytes = 0;
    // The 4 covers the colon, the space and the line end of a field: "Host" with an 11-byte value
    // counts as 19.
    for (const auto &field : request.headers())
        headerBytes += field.first.size() + field.second.size() + 4;
    // Set before any answer is written, so missingHandler can tell that this socket has had one.
    socket->setProperty(AnsweredMark, true);
    const Answer answer = headerBytes > MaxHeaderBytes
                              ? Answer{431, Resource::None, QByteArrayLiteral("Te veel kopregels")}
                              : answerFor(request.method() == QHttpServerRequest::Method::Get, path, targetLength,
                                    lengthOk ? contentLength : 0, !request.value("transfer-encoding").isEmpty(),
                                    !request.value("upgrade").isEmpty());
    switch (answer.resource) {
    case Resource::Page:
        serve(socket, "text/html; charset=utf-8", page_);
        break;
    case Resource::Script:
        serve(socket, "text/javascript; charset=utf-8", script_);
        break;
    case Resource::Style:
        serve(socket, "text/css; charset=utf-8", style_);
        break;
    case Resource::Events:
        openStream(socket);
        break;
    case Resource::None:
        refuse(socket, answer.status, answer.reason, answer.status == 405 ? QByteArrayLiteral("Allow: GET\r\n") : QByteArray());
        break;
    }
    // Refusals count as handled too; false would make the library call missingHandler for a
    // request already answered.
    return true;
}

void PageServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    // The library asks here after a WebSocket upgrade it could not place,
    // which handleRequest has refused already.
    if (socket->property(AnsweredMark).toBool())
        return;
    refuse(socket, 404, QByteArrayLiteral("Niet gevonden"));
}

// extraHeaders must be whole lines, each with its own line end, as they are pasted in unchanged.
// Content-Length includes the added newline: "Niet gevonden" gives 13 + 1 = 14.
void PageServer::refuse(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &extraHeaders)
{
    const QByteArray body = reason + '\n';
    socket->write("HTTP/1.1 " + statusText(status) + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nCache-Control: no-store\r\n" + extraHeaders + commonHeaders()
                  + "Connection: close\r\n\r\n" + body);
    // Closes after the pending bytes have gone out; abort() would throw the answer away.
    socket->disconnectFromHost();
}

void PageServer::serve(QTcpSocket *socket, const QByteArray &type, const QByteArray &body)
{
    // One answer per connection: the page's three requests are few, and a
    // connection left open would count against the limits.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\nCache-Control: no-cache\r\n" + commonHeaders() + "Connection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

// The answer has no Content-Length because the stream has no set end. "retry: 2000" tells the
// browser to reconnect after two seconds, and current_ follows directly; before the first
// publish() it is empty and just the header and retry go out.
void PageServer::openStream(QTcpSocket *socket)
{
    if (listeners() >= limits_.maxListeners) {
        refuse(socket, 503, QByteArrayLiteral("Te veel luisteraars; probeer het straks opnieuw."),
               QByteArrayLiteral("Retry-After: 30\r\n"));
        return;
    }
    // Without the mark the gate's request timer would abort the stream after requestTimeoutMs.
    socket->setProperty(ConnectionGate::StreamMark, true);
    // Buffering off at every proxy on the way (X-Accel-Buffering for nginx).
    socket->write(QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n"
                                    "Cache-Control: no-store\r\nX-Accel-Buffering: no\r\n")
                  + commonHeaders() + QByteArrayLiteral("Connection: keep-alive\r\n\r\nretry: 2000\n\n") + current_);
    streams_.append(socket);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        streams_.removeAll(socket);
        emit listenersChanged(listeners());
    });
    // Covers a socket destroyed without a disconnected signal. Its QPointer already reads null at
    // this point, so the entry is found by null and not by address.
    connect(socket, &QObject::destroyed, this, [this] {
        streams_.removeAll(nullptr);
        emit listenersChanged(listeners());
    });
    emit listenersChanged(listeners());
}

void PageServer::send(QTcpSocket *socket, const QByteArray &bytes)
{
    // A listener that cannot keep up is let go rather than kept in memory.
    if (socket->bytesToWrite() > limits_.maxBacklogBytes) {
        // abort() emits disconnected at once, which removes the socket from streams_ while the
        // caller is still in its loop.
        socket->abort();
        return;
    }
    socket->write(bytes);
}

void PageServer::publish(const QByteArray &event)
{
    current_ = event;
    // The loop runs over a copy, since send() can shorten streams_ through abort().
    const auto streams = streams_;
    for (const QPointer<QTcpSocket> &socket : streams) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            send(socket, event);
    }
}

void PageServer::heartbeat()
{
    const auto streams = streams_;
    for (const QPointer<QTcpSocket> &socket : streams) {
        // A socket that is closing stays in the list until disconnected arrives, so the state is
        // checked as well as the pointer.
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            send(socket, QByteArrayLiteral(":\n\n"));
    }
}

void PageServer::farewell()
{
    // Stopped first, so no heartbeat is written after the goodbye.
    heartbeat_->stop();
    const QByteArray goodbye = QByteArrayLiteral("event: gestopt\ndata: {}\n\n");
    const auto streams = streams_;
    for (const QPointer<QTcpSocket> &socket : streams) {
        if (!socket)
            continue;
        socket->write(goodbye);
        // Hands the bytes to the system now, because LiveServer::stop() ends this thread's event
        // loop right after this call.
        socket->flush();
        socket->disconnectFromHost();
    }
    // gate_ is null when start() was not called or could not listen. Closing it ends listening but
    // leaves accepted sockets alone.
    if (gate_)
        gate_->close();
}

} // namespace livepage
