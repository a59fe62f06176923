#pragma once

// A PostgreSQL server of one test's (or the bench's) own, made by
// tests/support/pgcluster.sh (its path in NETVOERDER_PGCLUSTER).

#include "clubserver.h"
#include "store/serveraddress.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <signal.h>

namespace testsupport {

// A server of its own, which may be stopped, paused and started again
// without disturbing the other tests' server.
class OwnServer {
public:
    OwnServer() { started_ = run("start"); }
    ~OwnServer() { run("stop"); }
    bool started() const { return started_; }
    bool pause() { return run("pause"); }
    // Stops (SIGSTOP) or continues the server and all its processes: a
    // server that hangs with every connection left open.
    bool freeze() { return signalServer(SIGSTOP); }
    bool thaw() { return signalServer(SIGCONT); }
    bool resume() { return run("resume"); }
    // The address of this server's maintenance database "postgres".
    store::ServerAddress maintenance() const
    {
        QFile file(state());
        file.open(QIODevice::ReadOnly);
        store::ServerAddress address;
        QString error;
        store::ServerAddress::parse(QString::fromUtf8(file.readAll()).trimmed(), &address, &error);
        return address;
    }
    // An empty club database on this server.
    store::ServerAddress clubDatabase(const QString &name)
    {
        store::ServerAddress address = maintenance();
        execIn(address, QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
        address.databaseName = name;
        return address;
    }

private:
    QString state() const { return folder_.filePath(QStringLiteral("address")); }
    bool signalServer(int signal)
    {
        QFile dirFile(state() + QStringLiteral(".dir"));
        if (!dirFile.open(QIODevice::ReadOnly))
            return false;
        QFile pidFile(QString::fromUtf8(dirFile.readAll()).trimmed() + QStringLiteral("/data/postmaster.pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return false;
        const qint64 postmaster = pidFile.readLine().trimmed().toLongLong();
        if (postmaster <= 0)
            return false;
        // The postmaster and the processes it started, by their ids.
        QList<qint64> pids{postmaster};
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields.at(1).toLongLong() == postmaster)
                pids << entry.toLongLong();
        }
        bool ok = true;
        // A backend that ended meanwhile (ESRCH) needs no signal.
        for (qint64 pid : pids)
            ok = (::kill(pid_t(pid), signal) == 0 || errno == ESRCH) && ok;
        return ok;
    }
    bool run(const QString &action)
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(QStringLiteral("bash"), {QString::fromUtf8(NETVOERDER_PGCLUSTER), action, state()});
        return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }
    QTemporaryDir folder_;
    bool started_ = false;
};

} // namespace testsupport
