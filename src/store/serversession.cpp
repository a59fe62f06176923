#include "store/serversession.h"

#include "store/database.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>
#include <utility>

namespace store {

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A descriptor of its own for the socket under the connection, for ending
// a statement the server never answers: shutting it down ends the
// connection, and its number can never be given to another file meanwhile.
int socketOf(QSqlDatabase &sql)
{
    const QVariant handle = sql.driver() ? sql.driver()->handle() : QVariant();
    // PostgreSQL's driver hands its PGconn out under libpq's struct name.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return -1;
    PGconn *connection = *static_cast<PGconn *const *>(handle.constData());
    const int socket = connection ? PQsocket(connection) : -1;
    return socket >= 0 ? ::fcntl(socket, F_DUPFD_CLOEXEC, 0) : -1;
}

// The statements the window's thread asks for are few and asked again and
// again (a round by key, a station by call): each is prepared on the server
// once per connection instead of at every call.
constexpr int KeptStatements = 64;

} // namespace

QString noTimelyAnswerText()
{
    return QStringLiteral("no answer from the server in time (connection waiting)");
}

bool isNoTimelyAnswer(const QString &storeError)
{
    return storeError.contains(noTimelyAnswerText());
}

ServerSession::ServerSession(ServerAddress address) : address_(std::move(address)) {}

ServerSession::~ServerSession() = default;

std::shared_ptr<ServerSession> ServerSession::start(ServerAddress address,
                                                    std::function<void(bool ok, const QString &error)> opened)
{
    std::shared_ptr<ServerSession> session(new ServerSession(std::move(address)));
    // The thread holds the session until it ends; nobody has to wait for it.
    std::thread([session, opened = std::move(opened)] { session->run(opened); }).detach();
    return session;
}

void ServerSession::run(const std::function<void(bool, const QString &)> &opened)
{
    QString error;
    std::unique_ptr<Database> database = Database::openServer(address_, &error, [this](QSqlDatabase &sql) {
        std::lock_guard<std::mutex> lock(mutex_);
        keepSocket(socketOf(sql));
        opening_ = true;
        runningSinceMs_ = nowMs();
    });
    const bool ok = database != nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        opening_ = false;
        if (!database)
            keepSocket(-1);
        database_ = std::move(database);
    }
    if (opened)
        opened(ok, error);
    if (ok) {
        bool connected = true;
        for (;;) {
            std::shared_ptr<SessionCall> call;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty())
                    break;
                call = queue_.front();
                queue_.pop_front();
                running_ = call;
                runningSinceMs_ = nowMs();
            }
            if (!connected || call->kind == SessionCall::Kind::Reconnect)
                connected = connectAgain();
            if (connected)
                runOne(*call);
            else
                call->error = connectionError(database_->sql());
            if (!call->ok && isConnectionLoss(call->error.text()))
                connected = false;
            answer(call);
        }
        kept_.clear();
    }
    database_.reset();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        keepSocket(-1);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    answered_.notify_all();
}

namespace {

QSqlError noConnection()
{
    return QSqlError(QStringLiteral("no connection to the server"), QString(), QSqlError::ConnectionError);
}

} // namespace

// Why the connection cannot be used: the driver's words, if it has any.
QSqlError ServerSession::connectionError(QSqlDatabase &sql)
{
    return sql.lastError().text().trimmed().isEmpty() ? noConnection() : sql.lastError();
}

// Closes the connection and, unless the session stops, makes it again.
bool ServerSession::connectAgain()
{
    QSqlDatabase &sql = database_->sql();
    kept_.clear();
    sql.close();
    bool stopping;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        keepSocket(-1);
        stopping = stopping_;
    }
    if (stopping || !sql.open())
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    keepSocket(socketOf(sql));
    return true;
}

void ServerSession::runOne(SessionCall &call)
{
    QSqlDatabase &sql = database_->sql();
    switch (call.kind) {
    case SessionCall::Kind::Exec:
        execute(call);
        return;
    case SessionCall::Kind::Reconnect:
        call.ok = true;   // connected again before
        return;
    case SessionCall::Kind::Begin:
        call.ok = sql.transaction();
        break;
    case SessionCall::Kind::Commit:
        call.ok = sql.commit();
        break;
    case SessionCall::Kind::Rollback:
        call.ok = sql.rollback();
        break;
    }
    if (!call.ok)
        call.error = sql.lastError();
}

// One statement, its rows taken whole. A prepared one is kept for the next
// call of the same text.
void ServerSession::execute(SessionCall &call)
{
    QSqlDatabase &sql = database_->sql();
    std::shared_ptr<QSqlQuery> query = call.prepared ? kept_.value(call.sql) : nullptr;
    if (!query) {
        query = std::make_shared<QSqlQuery>(sql);
        query->setForwardOnly(true);
        if (call.prepared) {
            if (!query->prepare(call.sql)) {
                call.error = query->lastError().text().trimmed().isEmpty() ? connectionError(sql) : query->lastError();
                return;
            }
            if (kept_.size() >= KeptStatements)
                kept_.clear();
            kept_.insert(call.sql, query);
        }
    }
    for (const QVariant &value : std::as_const(call.binds))
        query->addBindValue(value);
    call.ok = call.prepared ? query->exec() : query->exec(call.sql);
    if (call.ok) {
        call.select = query->isSelect();
        call.record = query->record();
        const int columns = call.record.count();
        while (query->next()) {
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row.append(query->value(i));
            call.rows.append(row);
        }
        call.rowsAffected = query->numRowsAffected();
    } else {
        call.error = query->lastError().text().trimmed().isEmpty() ? connectionError(sql) : query->lastError();
        kept_.remove(call.sql);
    }
    query->finish();
}

// Hands the call's answer to whoever waits for it, or keeps it for later.
void ServerSession::answer(const std::shared_ptr<SessionCall> &call)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (call->givenUp && call->ok && call->kind == SessionCall::Kind::Begin) {
        // A transaction begun after the window stopped waiting for it
        // would hold its locks with nobody to end it.
        lock.unlock();
        database_->sql().rollback();
        lock.lock();
    }
    call->done = true;
    running_.reset();
    if (call->givenUp && call->ok && call->select) {
        lateAnswer_ = call;
        lateAnswerAtMs_ = nowMs();
    }
    answered_.notify_all();
    if (call->givenUp && caughtUp_)
        caughtUp_();
}

bool ServerSession::call(const std::shared_ptr<SessionCall> &call, int waitMs, bool mustRun)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (ended_ || stopping_)
        return false;
    if (takeLateAnswer(*call))
        return true;
    if (running_ || !queue_.empty()) {
        // An earlier statement still waits for the server: this one would
        // only wait behind it. One that must run (a rollback) runs after it,
        // unwaited for.
        if (running_ && nowMs() - runningSinceMs_ >= HungStatementMs)
            closeSocket();
        if (mustRun) {
            call->givenUp = true;
            queue_.push_back(call);
            work_.notify_one();
        }
        return false;
    }
    queue_.push_back(call);
    work_.notify_one();
    const auto answered = [&] { return call->done || ended_; };
    if (waitMs < 0)
        answered_.wait(lock, answered);
    else
        answered_.wait_for(lock, std::chrono::milliseconds(waitMs), answered);
    if (call->done)
        return true;
    call->givenUp = true;
    return false;
}

// Called with the mutex held.
bool ServerSession::takeLateAnswer(SessionCall &call)
{
    if (!lateAnswer_ || call.kind != SessionCall::Kind::Exec)
        return false;
    const std::shared_ptr<SessionCall> late = std::exchange(lateAnswer_, nullptr);
    if (nowMs() - lateAnswerAtMs_ > LateAnswerKeptMs || late->sql != call.sql || late->binds != call.binds
        || late->prepared != call.prepared) {
        return false;
    }
    call.ok = true;
    call.select = true;
    call.record = late->record;
    call.rows = late->rows;
    call.rowsAffected = late->rowsAffected;
    call.done = true;
    return true;
}

void ServerSession::stop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    caughtUp_ = nullptr;
    if (running_ || opening_)
        closeSocket();
    work_.notify_one();
}

bool ServerSession::waitEnded(int ms)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return answered_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ended_; });
}

void ServerSession::setCaughtUp(std::function<void()> caughtUp)
{
    std::lock_guard<std::mutex> lock(mutex_);
    caughtUp_ = std::move(caughtUp);
}

void ServerSession::endHungStatement()
{
    std::lock_guard<std::mutex> lock(mutex_);
    const qint64 running = nowMs() - runningSinceMs_;
    if ((running_ && running >= HungStatementMs) || (opening_ && running >= HungOpeningMs))
        closeSocket();
}

// Called with the mutex held.
void ServerSession::closeSocket()
{
    if (socket_ >= 0)
        ::shutdown(socket_, SHUT_RDWR);
}

// Called with the mutex held.
void ServerSession::keepSocket(int socket)
{
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = socket;
}

} // namespace store
