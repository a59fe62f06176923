#pragma once

#include "store/serveraddress.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace store {

class Database;

// How long the window's thread waits for the server to answer one
// statement. A statement that takes longer goes on on the session's thread,
// and the window hears that the server did not answer in time. A club
// server on the network answers the window's statements in a few
// milliseconds; a paused one holds the window no longer than this, well
// inside the 50 ms of a window that never seems to hang.
constexpr int WindowWaitMs = 30;
// A statement the server has not answered after this long (a paused or
// hung server answers nothing, and its statement time-out cannot fire) is
// ended by closing the connection under it; the next statement connects again.
constexpr int HungStatementMs = 4000;
// The same while the connection is being opened, when bringing the tables
// up to date may take up to a minute on its own.
constexpr int HungOpeningMs = 70000;
// How long a read the window stopped waiting for is kept once answered: the
// same read asked again meanwhile (when the server caught up) takes it.
constexpr int LateAnswerKeptMs = 10000;

// The text a statement fails with when the server did not answer within
// WindowWaitMs, or while an earlier one is still waiting for its answer.
// It reads as a lost connection (isConnectionLoss), so callers take their
// notice-and-retry path.
QString noTimelyAnswerText();
bool isNoTimelyAnswer(const QString &storeError);

// One statement handed to the session's thread, and what came back.
struct SessionCall {
    enum class Kind { Exec, Begin, Commit, Rollback, Reconnect };
    Kind kind = Kind::Exec;
    QString sql;
    QVariantList binds;
    bool prepared = false;

    bool ok = false;
    QSqlError error;
    bool select = false;
    QSqlRecord record;
    QVector<QVariantList> rows;
    int rowsAffected = -1;

    bool done = false;       // guarded by the session's mutex
    bool givenUp = false;    // the window stopped waiting for it
};

// A club database connection on a thread of its own: opened there exactly
// as Database::openServer opens it (connect, schema, rights), then running
// every statement handed to it, one at a time. The window's thread hands
// statements over through the driver of a Database made by
// Database::onSessionThread and waits at most WindowWaitMs for each.
class ServerSession : public std::enable_shared_from_this<ServerSession> {
public:
    // Starts the thread, which opens the connection; opened() is called on
    // the session's thread with the outcome (error: openServer's Dutch message).
    static std::shared_ptr<ServerSession> start(ServerAddress address,
                                                std::function<void(bool ok, const QString &error)> opened);
    ~ServerSession();

    const ServerAddress &address() const { return address_; }

    // Hands the call over and waits for it at most waitMs (-1: until done).
    // True when it was answered in time; otherwise the call goes on (or, when
    // the thread is still busy with one given up earlier, is not even begun,
    // unless mustRun) and false is returned. A mustRun call behind one given
    // up is queued and not waited for: it could only wait for that one.
    bool call(const std::shared_ptr<SessionCall> &call, int waitMs, bool mustRun = false);
    // Ends the thread once its current statement is done; a statement that
    // hangs is ended by closing the connection. Nothing waits for it.
    void stop();
    // Called on the session's thread when a statement the window stopped
    // waiting for has been answered: the server answers again.
    void setCaughtUp(std::function<void()> caughtUp);
    // Closes the connection under a statement that has run for HungStatementMs
    // (while opening: HungOpeningMs). Called now and then by whoever waits.
    void endHungStatement();
    // Waits at most ms for the thread to end after stop().
    bool waitEnded(int ms);

private:
    explicit ServerSession(ServerAddress address);
    void run(const std::function<void(bool, const QString &)> &opened);
    bool connectAgain();
    void runOne(SessionCall &call);
    void execute(SessionCall &call);
    void answer(const std::shared_ptr<SessionCall> &call);
    static QSqlError connectionError(QSqlDatabase &sql);
    void closeSocket();
    void keepSocket(int socket);
    bool takeLateAnswer(SessionCall &call);

    ServerAddress address_;
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable answered_;
    std::deque<std::shared_ptr<SessionCall>> queue_;
    std::shared_ptr<SessionCall> running_;
    std::shared_ptr<SessionCall> lateAnswer_;   // a read answered after the window gave up on it
    qint64 lateAnswerAtMs_ = 0;
    qint64 runningSinceMs_ = 0;
    bool opening_ = false;   // connected, and the tables and rights are being looked at
    bool stopping_ = false;
    bool ended_ = false;
    int socket_ = -1;   // our own descriptor of the connection's socket
    std::function<void()> caughtUp_;
    std::unique_ptr<Database> database_;   // made, used and ended on the thread
    QHash<QString, std::shared_ptr<QSqlQuery>> kept_;   // prepared statements, on the thread only
};

} // namespace store
