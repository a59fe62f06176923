#pragma once

#include "store/serveraddress.h"

#include <QObject>
#include <QString>
#include <memory>

class QThread;

namespace store {

// Tries a club database on a thread of its own exactly as the start opens
// it (connect, schema, rights), so the window keeps going while the server
// or the network is slow or gone. The connection made there is closed again:
// a QSqlDatabase cannot change threads, so the caller opens its own once the
// probe has answered (the server answered a moment ago, so that is quick).
class ServerProbe : public QObject {
    Q_OBJECT
public:
    explicit ServerProbe(ServerAddress address, QObject *parent = nullptr);
    // Waits for the thread: at most the connect time-out and the session's
    // statement time-outs.
    ~ServerProbe() override;

    void start();

signals:
    // error holds the Dutch message of Database::openServer when not reachable.
    void answered(bool reachable, const QString &error);

private:
    ServerAddress address_;
    std::unique_ptr<QThread> thread_;
};

} // namespace store
