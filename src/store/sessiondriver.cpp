/*
 * Turns what Qt SQL asks of a driver into SessionCall objects and serves their answers from
 * memory. A statement goes from SessionResult::run through SessionDriver::run to
 * ServerSession::call; transactions and reconnects take the same way with another kind and no SQL.
 * Failed and unanswered calls both come back as a QSqlError, which the caller stores as its last
 * error.
 */
#include "store/sessiondriver.h"

#include <QPointer>
#include <QSqlError>
#include <QSqlRecord>

namespace store {

namespace {

QSqlError noTimelyAnswer()
{
    return QSqlError(noTimelyAnswerText(), QString(), QSqlError::ConnectionError);
}

// Holds the answered call itself. answer_ is null before the first success and again after a
// failure, so the readers below check it first.
class SessionResult : public QSqlResult {
public:
    explicit SessionResult(const SessionDriver *driver) : QSqlResult(driver), driver_(driver) {}

protected:
    bool reset(const QString &sql) override { return run(sql, {}, false); }
    // Nothing is sent yet: an error in the SQL shows only at exec().
    bool prepare(const QString &sql) override
    {
        prepared_ = sql;
        return true;
    }
    bool exec() override { return run(prepared_, boundValues(), true); }

    QVariant data(int index) override
    {
        // at() is negative both before the first row and after the last, so neither position
        // reaches the rows.
        if (!answer_ || at() < 0 || at() >= answer_->rows.size())
            return QVariant();
        return answer_->rows.at(at()).value(index);
    }
    bool isNull(int index) override { return data(index).isNull(); }
    bool fetch(int index) override
    {
        if (!answer_ || index < 0 || index >= answer_->rows.size())
            return false;
        setAt(index);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return answer_ && fetch(int(answer_->rows.size()) - 1); }
    int size() override { return answer_ && answer_->select ? int(answer_->rows.size()) : -1; }
    int numRowsAffected() override { return answer_ ? answer_->rowsAffected : -1; }
    QSqlRecord record() const override { return answer_ ? answer_->record : QSqlRecord(); }
    // Asked only when wanted, as PostgreSQL's own driver does: in any other
    // statement's place it would fail, and end the transaction around it.
    QVariant lastInsertId() const override
    {
        if (!answer_)
            return QVariant();
        // A round trip of its own with its own wait, so it can come back empty although the insert
        // succeeded. answer_ keeps the rows already read.
        auto call = std::make_shared<SessionCall>();
        call->sql = QStringLiteral("SELECT lastval()");
        QSqlError error;
        if (!driver_->run(call, &error) || call->rows.isEmpty())
            return QVariant();
        return call->rows.first().value(0);
    }

private:
    bool run(const QString &sql, const QVariantList &binds, bool prepared)
    {
        answer_.reset();
        // A new call each time: the session's thread may still be filling one that was given up,
        // and that must not land in this answer.
        auto call = std::make_shared<SessionCall>();
        call->sql = sql;
        call->binds = binds;
        call->prepared = prepared;
        QSqlError error;
        if (!driver_->run(call, &error)) {
            setLastError(error);
            setActive(false);
            return false;
        }
        answer_ = call;
        setSelect(call->select);
        setActive(true);
        // The first next() then moves to row 0.
        setAt(QSql::BeforeFirstRow);
        return true;
    }

    const SessionDriver *driver_;
    QString prepared_;
    std::shared_ptr<SessionCall> answer_;
};

} // namespace

SessionDriver::SessionDriver(std::shared_ptr<ServerSession> session) : session_(std::move(session))
{
    QPointer<SessionDriver> self(this);
    // Said on the session's thread; the driver may be gone by the time it arrives.
    session_->setCaughtUp([self] {
        if (self)
            QMetaObject::invokeMethod(
                self, [self] { if (self) emit self->caughtUp(); }, Qt::QueuedConnection);
    });
    // Checking each second against HungStatementMs (4000), a hung statement is ended some 4 to 5
    // seconds after it began, as long as this thread's event loop runs.
    hungCheck_.setInterval(1000);
    connect(&hungCheck_, &QTimer::timeout, this, [this] { session_->endHungStatement(); });
    hungCheck_.start();
}

SessionDriver::~SessionDriver()
{
    session_->stop();
}

void SessionDriver::finish()
{
    hungCheck_.stop();
    session_->stop();
    session_->waitEnded(1000);
}

bool SessionDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case QuerySize:
    case PreparedQueries:
    // With positional placeholders only, Qt rewrites named ones to question marks, so
    // boundValues() is in the order the SQL needs.
    case PositionalPlaceholders:
    case Unicode:
    case LastInsertId:
    case BLOB:
        return true;
    default:
        return false;
    }
}

bool SessionDriver::open(const QString &, const QString &, const QString &, const QString &, int, const QString &)
{
    // The session's thread opened the connection before this driver was made;
    // opening again (after a lost connection) connects again there.
    setOpen(true);
    setOpenError(false);
    // The first open only reports success; each later one sends a Reconnect and can fail.
    if (!everOpened_) {
        everOpened_ = true;
        return true;
    }
    auto call = std::make_shared<SessionCall>();
    call->kind = SessionCall::Kind::Reconnect;
    QSqlError error;
    if (run(call, &error))
        return true;
    setLastError(error);
    return false;
}

void SessionDriver::close()
{
    // The connection stays with the session's thread, which connects again
    // by itself after a loss: statements keep being handed over.
}

QSqlResult *SessionDriver::createResult() const
{
    return new SessionResult(this);
}

bool SessionDriver::run(const std::shared_ptr<SessionCall> &call, QSqlError *error, bool mustRun) const
{
    // After a false the session's thread may still be writing to the call, so call->ok is read
    // only once it was answered.
    if (!session_->call(call, WindowWaitMs, mustRun)) {
        *error = noTimelyAnswer();
        return false;
    }
    if (!call->ok) {
        *error = call->error;
        return false;
    }
    return true;
}

bool SessionDriver::transactionCall(SessionCall::Kind kind, bool mustRun)
{
    auto call = std::make_shared<SessionCall>();
    call->kind = kind;
    QSqlError error;
    if (run(call, &error, mustRun))
        return true;
    setLastError(error);
    return false;
}

bool SessionDriver::beginTransaction()
{
    return transactionCall(SessionCall::Kind::Begin);
}

bool SessionDriver::commitTransaction()
{
    // False can also mean that the commit is still under way on the session's thread.
    return transactionCall(SessionCall::Kind::Commit);
}

bool SessionDriver::rollbackTransaction()
{
    // Queued behind a statement still out, so the connection never stays in
    // a transaction nobody ends.
    return transactionCall(SessionCall::Kind::Rollback, true);
}

} // namespace store
