#pragma once

#include "store/serversession.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <QTimer>
#include <memory>

namespace store {

// The driver the window's thread sees for a club database: each statement,
// transaction and reconnect is handed to the session's thread, and waited
// for at most WindowWaitMs. Rows come back whole, so a query can be read
// and moved through without another round trip.
class SessionDriver : public QSqlDriver {
    Q_OBJECT
public:
    explicit SessionDriver(std::shared_ptr<ServerSession> session);
    ~SessionDriver() override;
    // Ends the session: the statement running now ends with its connection,
    // then the thread closes the connection. Waits at most a second; call it
    // before the connection is removed, which the thread's own removal needs.
    void finish();

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
              const QString &options) override;
    void close() override;
    QSqlResult *createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    // Runs the call on the session's thread, waiting at most WindowWaitMs;
    // false (with *error set) when it failed or was not answered in time.
    bool run(const std::shared_ptr<SessionCall> &call, QSqlError *error, bool mustRun = false) const;

signals:
    // A statement the window stopped waiting for has been answered after all.
    void caughtUp();

private:
    bool transactionCall(SessionCall::Kind kind, bool mustRun = false);

    std::shared_ptr<ServerSession> session_;
    QTimer hungCheck_;
    bool everOpened_ = false;
};

} // namespace store
