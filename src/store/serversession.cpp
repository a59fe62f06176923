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
        QHash<QString, std::shared_ptr<QSqlQuery>> kept;
        bool reconnect = false;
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
            QSqlDatabase &sql = database_->sql();
            if (reconnect || call->kind == SessionCall::Kind::Reconnect) {
                kept.clear();
                sql.close();
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    keepSocket(-1);
                }
                bool stopping;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    stopping = stopping_;
                }
                reconnect = stopping || !sql.open();
                if (!reconnect) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    keepSocket(socketOf(sql));
                }
            }
            if (reconnect) {
                call->error = sql.lastError().isValid() ? sql.lastError()
                                                        : QSqlError(QStringLiteral("no connection to the server"),
                                                                    QString(), QSqlError::ConnectionError);
            } else if (call->kind == SessionCall::Kind::Exec) {
                std::shared_ptr<QSqlQuery> query;
                if (call->prepared)
                    query = kept.value(call->sql);
                if (!query) {
                    query = std::make_shared<QSqlQuery>(sql);
                    query->setForwardOnly(true);
                    const bool preparedNow = !call->prepared || query->prepare(call->sql);
                    if (call->prepared && preparedNow) {
                        if (kept.size() >= KeptStatements)
                            kept.clear();
                        kept.insert(call->sql, query);
                    }
                    if (!preparedNow)
                        call->error = query->lastError();
                }
                if (!call->error.isValid()) {
                    for (const QVariant &value : std::as_const(call->binds))
                        query->addBindValue(value);
                    call->ok = call->prepared ? query->exec() : query->exec(call->sql);
                    if (call->ok) {
                        call->select = query->isSelect();
                        call->record = query->record();
                        const int columns = call->record.count();
                        while (query->next()) {
                            QVariantList row;
                            row.reserve(columns);
                            for (int i = 0; i < columns; ++i)
                                row.append(query->value(i));
                            call->rows.append(row);
                        }
                        call->rowsAffected = query->numRowsAffected();
                    } else {
                        call->error = query->lastError();
                    }
                    query->finish();
                }
                if (!call->ok) {
                    kept.remove(call->sql);
                    if (call->error.text().trimmed().isEmpty())
                        call->error = sql.lastError().text().trimmed().isEmpty()
                                          ? QSqlError(QStringLiteral("no connection to the server"), QString(),
                                                      QSqlError::ConnectionError)
                                          : sql.lastError();
                }
            } else if (call->kind == SessionCall::Kind::Reconnect) {
                call->ok = true;
            } else {
                if (call->kind == SessionCall::Kind::Begin)
                    call->ok = sql.transaction();
                else if (call->kind == SessionCall::Kind::Commit)
                    call->ok = sql.commit();
                else
                    call->ok = sql.rollback();
                if (!call->ok)
                    call->error = sql.lastError();
            }
            if (!call->ok && isConnectionLoss(call->error.text()))
                reconnect = true;
            std::unique_lock<std::mutex> lock(mutex_);
            if (call->givenUp && call->ok && call->kind == SessionCall::Kind::Begin) {
                // A transaction begun after the window stopped waiting for it
                // would hold its locks with nobody to end it.
                lock.unlock();
                sql.rollback();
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
        kept.clear();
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

bool ServerSession::call(const std::shared_ptr<SessionCall> &call, int waitMs, bool mustRun)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (ended_ || stopping_)
        return false;
    if (takeLateAnswer(*call))
        return true;
    if ((running_ || !queue_.empty()) && !mustRun) {
        // An earlier statement still waits for the server: this one would
        // only wait behind it.
        if (running_ && nowMs() - runningSinceMs_ >= HungStatementMs)
            closeSocket();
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
