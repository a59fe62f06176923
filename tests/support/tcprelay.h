#pragma once

// The TCP relay of the tests' own (tests/support/tcprelay.py, its path in
// NETVOERDER_TCPRELAY) between a seat and the test server, on 127.0.0.1:
// it can cut the link as a network partition does and restore it. Started
// by the constructor, ended by the destructor.

#include "store/serveraddress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>

namespace testsupport {

class TcpRelay {
public:
    // In front of the server of this address (its socket folder as host).
    explicit TcpRelay(const store::ServerAddress &server)
    {
        const int serverPort = server.port > 0 ? server.port : 5432;
        const QString socket = QStringLiteral("%1/.s.PGSQL.%2").arg(server.host).arg(serverPort);
        relay_.setProcessChannelMode(QProcess::ForwardedChannels);
        relay_.start(QStringLiteral("python3"), {QStringLiteral(NETVOERDER_TCPRELAY), socket, portFile()});
        if (!relay_.waitForStarted(5000))
            return;
        QElapsedTimer waited;
        waited.start();
        while (QFile(portFile()).size() == 0 && waited.elapsed() < 5000 && relay_.state() == QProcess::Running)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QFile file(portFile());
        if (file.open(QIODevice::ReadOnly))
            port_ = QString::fromUtf8(file.readAll()).trimmed().toInt();
    }
    ~TcpRelay()
    {
        relay_.terminate();
        if (!relay_.waitForFinished(5000))
            relay_.kill();
        relay_.waitForFinished(1000);
    }
    TcpRelay(const TcpRelay &) = delete;
    TcpRelay &operator=(const TcpRelay &) = delete;

    bool started() const { return port_ > 0; }
    // Nothing passes either way; connections stay open, new ones are held.
    bool cut() { return signal(SIGUSR1); }
    // What waited passes, and new connections go through again.
    bool restore() { return signal(SIGUSR2); }
    // The same database, reached through the relay.
    store::ServerAddress through(store::ServerAddress address) const
    {
        address.host = QStringLiteral("127.0.0.1");
        address.port = port_;
        return address;
    }

private:
    QString portFile() const { return folder_.filePath(QStringLiteral("port")); }
    bool signal(int number) { return relay_.processId() > 0 && ::kill(pid_t(relay_.processId()), number) == 0; }

    QTemporaryDir folder_;
    QProcess relay_;
    int port_ = 0;
};

} // namespace testsupport
