#pragma once

#include "store/serveraddress.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

namespace store {

class Database;
class ServerSession;

// Opens a club database on a thread of its own exactly as the start opens
// it (connect, schema, rights), so the window keeps going while the server
// or the network is slow or gone. Once it answered, the connection stays on
// that thread and the window's Database hands its statements over to it.
class ServerProbe : public QObject {
    Q_OBJECT
public:
    explicit ServerProbe(ServerAddress address, QObject *parent = nullptr);
    // Does not wait: a connection not taken ends on its own thread.
    ~ServerProbe() override;

    void start();
    // After answered(true, …): the window's database on the opened connection.
    std::unique_ptr<Database> takeDatabase();

signals:
    // error holds the Dutch message of Database::openServer when not reachable.
    void answered(bool reachable, const QString &error);

private:
    struct Relay;
    ServerAddress address_;
    std::shared_ptr<Relay> relay_;
    std::shared_ptr<ServerSession> session_;
    QTimer hungCheck_;   // a server that stops answering while being opened
};

} // namespace store
