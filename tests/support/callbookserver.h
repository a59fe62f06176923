/*
 * Incoming bytes are gathered per connection until a whole HTTP request is there, then parsed,
 * answered with XML and the connection closed. The request path picks the interface, and within it
 * the presence of a user name field separates a login from a lookup. Both interfaces share one
 * session id, one station table and one set of counters, so a login through either replaces the
 * session of the other. Settings are read when a request arrives, so a test sets them before its
 * client sends and reads the counters afterwards.
 */
#pragma once

// A callbook server of the tests' own on 127.0.0.1 that speaks both XML
// interfaces as their documentation describes them: HamQTH (xml.php with
// u/p for a session id, then id/callsign/prg) and QRZ.com (username/
// password/agent for a session key, then s/callsign). How it behaves is
// set per test: answer, refuse the password, know no subscription, let
// the session expire, answer malformed XML, or accept and never answer.

#include <QFile>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace testsupport {

class CallbookServer : public QObject {
public:
    // NoSubscription only alters the QRZ login answer. NeverAnswer and Malformed return before any
    // counting, so logins and lookups stay put while requests still grows.
    enum class Behaviour { Answer, WrongPassword, NoSubscription, ExpireOnce, ExpireAlways, Malformed, NeverAnswer };

    struct Station {
        QString name, qth, grid, country;
    };

    // With a certificate and key (PEM), it speaks https instead of http.
    explicit CallbookServer(QObject *parent = nullptr, const QString &certificate = QString(),
                            const QString &key = QString())
        : QObject(parent)
    {
        if (!certificate.isEmpty()) {
            auto *tls = new QSslServer(this);
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            QFile certificateFile(certificate), keyFile(key);
            certificateFile.open(QIODevice::ReadOnly);
            keyFile.open(QIODevice::ReadOnly);
            configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
            // The key is read as RSA; a PEM key of another algorithm gives a null key.
            configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
            tls->setSslConfiguration(configuration);
            connect(tls, &QSslServer::errorOccurred, this, [this](QSslSocket *, QAbstractSocket::SocketError) {
                ++refusedHandshakes;
            });
            server_ = tls;
            scheme_ = QStringLiteral("https");
        } else {
            server_ = new QTcpServer(this);
        }
        connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = server_->nextPendingConnection()) {
                open_ << socket;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system pick a free port, so servers can run side by side; port() tells
        // which one it became.
        server_->listen(QHostAddress::LocalHost, 0);
    }
    ~CallbookServer() override
    {
        // Connections still open, such as those left waiting by NeverAnswer, are cut here while
        // the members their handlers use still exist. Sockets delete themselves after
        // disconnecting, hence the null check.
        for (const QPointer<QTcpSocket> &socket : std::as_const(open_))
            if (socket)
                socket->abort();
        server_->close();
    }

    quint16 port() const { return server_->serverPort(); }
    QString hamQthAddress() const { return QStringLiteral("%1://127.0.0.1:%2/xml.php").arg(scheme_).arg(port()); }
    QString qrzAddress() const { return QStringLiteral("%1://127.0.0.1:%2/xml/current/").arg(scheme_).arg(port()); }

    Behaviour behaviour = Behaviour::Answer;
    QString userName = QStringLiteral("PA3TST");
    QString password = QStringLiteral("geheim");
    // Keys must be upper case, because the call in a request is upper-cased before the lookup:
    // pa3tst finds PA3TST. The same holds for slowCalls.
    QHash<QString, Station> stations;
    QHash<QString, int> slowCalls;   // call -> milliseconds its answer waits

    // Counts attempts, refused ones included; lookups likewise counts those turned away for an
    // expired session.
    int logins = 0;
    int lookups = 0;
    int refusedHandshakes = 0;   // https: connections whose handshake failed
    QStringList requests;   // every request as received: its request line and body

private:
    // Runs on every readyRead and returns early until the request is complete, since TCP may
    // deliver it in pieces.
    void readFrom(QTcpSocket *socket)
    {
        QByteArray &buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray head = buffer.left(headerEnd);
        // Stays 0 without a Content-Length header, as with a plain GET, so the request then ends
        // at the blank line.
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank line's \r\n\r\n. With headers ending at 120 and a body of 30 bytes,
        // 154 bytes must have arrived.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        const QByteArray body = buffer.mid(headerEnd + 4, length);
        const QByteArray requestLine = head.left(head.indexOf("\r\n"));
        // This ends the life of the buffer reference; head and body are copies taken before it.
        buffers_.remove(socket);
        requests << QString::fromUtf8(requestLine + (body.isEmpty() ? QByteArray() : " " + body));
        if (behaviour == Behaviour::NeverAnswer)
            return;   // accepted, read, and never a word back
        // The request line holds only path and query, so a dummy host is put in front to make a
        // full URL that QUrl can split.
        const QUrl target(QStringLiteral("http://x") + QString::fromUtf8(requestLine.split(' ').value(1)));
        QUrlQuery query(target);
        // Form fields in a body replace those in the URL; the two are not merged.
        if (!body.isEmpty())
            query = QUrlQuery(QString::fromUtf8(body));
        const bool qrz = target.path().startsWith(QLatin1String("/xml/current"));
        // Built before any delay, so counters and session change on arrival and a slow answer
        // shows the state of that moment.
        const QByteArray answer = qrz ? qrzAnswer(query) : hamQthAnswer(query);
        // A slow answer for some calls: the controller may type meanwhile.
        const int delay = slowCalls.value(value(query, "callsign").toUpper());
        if (delay <= 0) {
            reply(socket, answer);
            return;
        }
        // The client may hang up during the wait, which deletes the socket; the guarded pointer
        // then turns null and the answer is dropped.
        QPointer<QTcpSocket> later(socket);
        QTimer::singleShot(delay, this, [this, later, answer] {
            if (later)
                reply(later, answer);
        });
    }

    static QString value(const QUrlQuery &query, const char *name)
    {
        // Percent escapes are decoded, so %40 compares as @. An absent field gives an empty
        // string.
        return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
    }

    bool sessionValid(const QString &given)
    {
        if (given != session_)
            return false;
        if (behaviour == Behaviour::ExpireAlways)
            return false;
        // Refuses one lookup that carries the current id, then accepts that same id again. The
        // flag is never reset, so this happens once per server object.
        if (behaviour == Behaviour::ExpireOnce && !expiredOnce_) {
            expiredOnce_ = true;
            return false;
        }
        return true;
    }

    QByteArray hamQthAnswer(const QUrlQuery &query)
    {
        const QByteArray start = "<?xml version=\"1.0\"?>\n<HamQTH version=\"2.7\" xmlns=\"https://www.hamqth.com\">\n";
        if (behaviour == Behaviour::Malformed)
            return start + "<session><session_id>abc</sess";
        if (query.hasQueryItem(QStringLiteral("u"))) {
            ++logins;
            if (behaviour == Behaviour::WrongPassword || value(query, "u") != userName || value(query, "p") != password)
                return start + "<session>\n<error>Wrong user name or password</error>\n</session>\n</HamQTH>\n";
            // The login number at the end makes each id differ from the last, so an id from an
            // earlier login no longer matches.
            session_ = QStringLiteral("09b0ae90050be03c452ad235a1f2915ad684393c%1").arg(logins);
            return start + "<session>\n<session_id>" + session_.toUtf8() + "</session_id>\n</session>\n</HamQTH>\n";
        }
        ++lookups;
        if (!sessionValid(value(query, "id")))
            return start + "<session>\n<error>Session does not exist or expired</error>\n</session>\n</HamQTH>\n";
        const QString call = value(query, "callsign").toUpper();
        if (!stations.contains(call))
            return start + "<session>\n<error>Callsign not found</error>\n</session>\n</HamQTH>\n";
        const Station &s = stations[call];
        // Call and grid go out in lower case here, JO22 as jo22, whereas the QRZ answer sends the
        // grid as stored.
        return start + "<search>\n<callsign>" + call.toLower().toUtf8() + "</callsign>\n<nick>" + s.name.toUtf8()
               + "</nick>\n<qth>" + s.qth.toUtf8() + "</qth>\n<country>" + s.country.toUtf8() + "</country>\n<grid>"
               + s.grid.toLower().toUtf8() + "</grid>\n<adr_name>" + s.name.toUtf8()
               + " Novak</adr_name>\n</search>\n</HamQTH>\n";
    }

    QByteArray qrzAnswer(const QUrlQuery &query)
    {
        const QByteArray start = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                 "<QRZDatabase version=\"1.34\" xmlns=\"http://xmldata.qrz.com\">\n";
        const QByteArray end = "</QRZDatabase>\n";
        const QByteArray time = "<GMTime>Mon Jan  4 07:50:00 2027</GMTime>\n";
        if (behaviour == Behaviour::Malformed)
            return start + "<Session><Key>abc</Key>";
        if (query.hasQueryItem(QStringLiteral("username"))) {
            ++logins;
            if (behaviour == Behaviour::WrongPassword || value(query, "username") != userName
                || value(query, "password") != password)
                return start + "<Session>\n<Error>Username/password incorrect </Error>\n" + time + "</Session>\n" + end;
            session_ = QStringLiteral("2331uf894c4bd29f3923f3bacf02c532d7bd9%1").arg(logins);
            // Without a subscription the login still succeeds and yields a key; only this field
            // tells the client, and later lookups are answered in full.
            const QByteArray subExp = behaviour == Behaviour::NoSubscription ? "non-subscriber" : "Wed Jan  1 12:34:03 2028";
            return start + "<Session>\n<Key>" + session_.toUtf8() + "</Key>\n<Count>123</Count>\n<SubExp>" + subExp
                   + "</SubExp>\n" + time + "</Session>\n" + end;
        }
        ++lookups;
        if (!sessionValid(value(query, "s")))
            return start + "<Session>\n<Error>Session Timeout</Error>\n" + time + "</Session>\n" + end;
        const QString call = value(query, "callsign").toUpper();
        // Left open on purpose: a failed lookup adds its Error inside this element, a found one
        // closes it after the Callsign element. Both carry the key, unlike the timeout answer.
        const QByteArray session = "<Session>\n<Key>" + session_.toUtf8() + "</Key>\n<Count>124</Count>\n" + time;
        if (!stations.contains(call))
            return start + session + "<Error>Not found: " + call.toUtf8() + "</Error>\n</Session>\n" + end;
        const Station &s = stations[call];
        return start + "<Callsign>\n<call>" + call.toUtf8() + "</call>\n<fname>" + s.name.toUtf8()
               + " J</fname>\n<name>Jansen</name>\n<addr2>" + s.qth.toUtf8() + "</addr2>\n<country>"
               + s.country.toUtf8() + "</country>\n<grid>" + s.grid.toUtf8() + "</grid>\n</Callsign>\n" + session
               + "</Session>\n" + end;
    }

    void reply(QTcpSocket *socket, const QByteArray &body)
    {
        // The status is 200 even for refusals, which are told only in the XML. The length counts
        // UTF-8 bytes, not characters.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closes only once the pending bytes are written, so the answer is not cut short. Each
        // connection serves one request.
        socket->disconnectFromHost();
    }

    QTcpServer *server_ = nullptr;
    QString scheme_ = QStringLiteral("http");
    QList<QPointer<QTcpSocket>> open_;
    QHash<QTcpSocket *, QByteArray> buffers_;
    QString session_;
    bool expiredOnce_ = false;
};

} // namespace testsupport
