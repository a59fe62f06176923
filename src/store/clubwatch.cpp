/*
 * Runs the club database work on a second thread and relays its results to the thread that owns
 * ClubWatch. Requests travel as queued calls to the worker, so they run one after another in its
 * event loop; answers return as signals that also restart the silence clock. The worker opens its
 * connection lazily in connected(), which its database calls go through first, and lost() drops it
 * after an error so that the next poll tries again. start() must run before requests have any
 * effect, because they wait in the queue until the thread's event loop runs.
 */
#include "store/clubwatch.h"

#include "store/database.h"
#include "store/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QMetaObject>
#include <QSqlDriver>
#include <QThread>
#include <QTimer>

namespace store {

ClubWatchWorker::ClubWatchWorker(ServerAddress address, SeatIdentity seat)
    : address_(std::move(address)), seat_(std::move(seat))
{
}

// Runs on the worker's thread when the thread finishes: the connection is
// closed by the thread that made it.
ClubWatchWorker::~ClubWatchWorker()
{
    // seats_ was built on *database_, so it goes first; lost() keeps the same order.
    seats_.reset();
    database_.reset();
}

void ClubWatchWorker::begin()
{
    // Made here and not in the constructor, which runs before moveToThread: a QTimer must be
    // started on the thread it lives in.
    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(ClubWatch::PollIntervalMs);
    connect(pollTimer_, &QTimer::timeout, this, &ClubWatchWorker::poll);
    pollTimer_->start();
    poll();
}

// Opens the connection when there is none and reports a failure through lost(). The read of
// handed-over check-ins is queued because this runs inside another call: a failure in a nested
// read would reset seats_ while that caller still goes on to use it.
bool ClubWatchWorker::connected()
{
    if (database_)
        return true;
    QString error;
    database_ = Database::openServer(address_, &error);
    if (!database_) {
        lost(error);
        return false;
    }
    seats_ = std::make_unique<Seats>(*database_, seat_);
    QSqlDriver *driver = database_->sql().driver();
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString &name, QSqlDriver::NotificationSource, const QVariant &payload) {
                notified(name, payload);
            });
    // Without notifications the one-second poll still follows the net.
    if (driver->subscribeToNotification(Channel))
        emit listening();
    // Check-ins handed over while this seat was not listening.
    if (held_ >= 0)
        QMetaObject::invokeMethod(this, [this] { readHandOvers(held_); }, Qt::QueuedConnection);
    return true;
}

// Callers return straight after this, since seats_ and database_ are null from here on.
void ClubWatchWorker::lost(const QString &reason)
{
    seats_.reset();
    database_.reset();   // connected afresh at the next poll
    emit reachableChanged(false, reason);
}

void ClubWatchWorker::poll()
{
    if (!connected())
        return;
    QString error;
    const std::optional<LiveClaim> claim = seats_->liveRound(&error);
    // An empty claim with no error means that no round is live; the error text alone marks a
    // failure.
    if (!error.isEmpty()) {
        lost(error);
        return;
    }
    emit reachableChanged(true, QString());
    emit claimRead(claim.has_value(), claim.value_or(LiveClaim()));
}

// Three outcomes: renewed, failed with an error text (the connection is dropped), or refused
// without one, which means this seat no longer holds the round.
void ClubWatchWorker::beat()
{
    if (held_ < 0 || !connected())
        return;
    QString error;
    const qint64 round = held_;
    if (seats_->heartbeat(round, &error)) {
        emit heartbeatDone(round, true);
        readHandOvers(round);   // one whose announcement went astray
        return;
    }
    if (!error.isEmpty()) {
        lost(error);
        return;
    }
    emit heartbeatDone(round, false);
}

void ClubWatchWorker::readRound(qint64 roundId)
{
    if (!connected())
        return;
    // Built from rondeColumns() so that the values come out in that order, whatever the table's
    // own column order is.
    QStringList quoted;
    for (const QString &column : rondeColumns())
        quoted << QStringLiteral("\"%1\"").arg(column);
    QSqlQuery query(database_->sql());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT %1 FROM ronde WHERE id = ?").arg(quoted.join(QStringLiteral(", "))))) {
        lost(query.lastError().text());
        return;
    }
    query.addBindValue(roundId);
    if (!query.exec()) {
        lost(query.lastError().text());
        return;
    }
    if (!query.next())
        return;   // removed meanwhile: the claim's reading says what now
    QVariantList values;
    for (int i = 0; i < quoted.size(); ++i)
        values << query.value(i);
    emit roundRead(roundId, values);
}

void ClubWatchWorker::readHandOvers(qint64 roundId)
{
    if (roundId < 0 || !connected())
        return;
    QString error;
    const QVector<HandedOverCheckIn> checkIns = handOversFor(*database_, roundId, &error);
    if (!error.isEmpty()) {
        lost(error);
        return;
    }
    emit handOversRead(roundId, checkIns);
}

// The payload picks the work: "overdracht 42" reads the check-ins if round 42 is the held one, and
// "ronde 42" passes the id on. An id that is not a number is dropped.
void ClubWatchWorker::notified(const QString &name, const QVariant &payload)
{
    if (name != Channel)
        return;
    const QString text = payload.toString();
    if (text.startsWith(QLatin1String("overdracht "))) {
        bool ok = false;
        // The prefix with its space is 11 characters long, so "overdracht 42" leaves "42".
        const qint64 id = text.mid(11).toLongLong(&ok);
        if (ok && id == held_)
            readHandOvers(id);
        return;
    }
    if (text.startsWith(QLatin1String("ronde "))) {
        bool ok = false;
        const qint64 id = text.mid(6).toLongLong(&ok);
        if (ok)
            emit roundWritten(id);
        return;
    }
    poll();   // a claim came, went or changed hands
}

ClubWatch::ClubWatch(const ServerAddress &address, const SeatIdentity &seat, QObject *parent)
    : QObject(parent), thread_(new QThread), worker_(new ClubWatchWorker(address, seat)),
      silenceTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("clubWatch"));
    thread_->setObjectName(QStringLiteral("clubWatchThread"));
    // Possible because the worker was made without a parent; from here on its slots must be
    // reached through queued calls. Its signals arrive queued too, as this object lives on another
    // thread.
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::started, worker_, &ClubWatchWorker::begin);
    // Qt still carries out this deletion as the thread ends, so the worker's destructor runs
    // there.
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &ClubWatchWorker::claimRead, this, [this](bool found, const LiveClaim &claim) {
        answered();
        emit claimRead(found, claim);
    });
    connect(worker_, &ClubWatchWorker::roundWritten, this, [this](qint64 id) {
        answered();
        emit roundWritten(id);
    });
    connect(worker_, &ClubWatchWorker::roundRead, this, [this](qint64 id, const QVariantList &values) {
        answered();
        emit roundRead(id, values);
    });
    connect(worker_, &ClubWatchWorker::handOversRead, this,
            [this](qint64 id, const QVector<HandedOverCheckIn> &checkIns) {
                answered();
                emit handOversRead(id, checkIns);
            });
    connect(worker_, &ClubWatchWorker::heartbeatDone, this, [this](qint64 id, bool held) {
        answered();
        emit heartbeatDone(id, held);
    });
    connect(worker_, &ClubWatchWorker::listening, this, [this] {
        answered();
        emit listening();
    });
    connect(worker_, &ClubWatchWorker::reachableChanged, this, [this](bool reachable, const QString &reason) {
        // A reported loss is an answer too: the worker is not stuck, so the clock restarts even
        // though the server is unreachable.
        lastAnswer_.start();
        setReachable(reachable, reason);
    });
    silenceTimer_->setInterval(500);
    connect(silenceTimer_, &QTimer::timeout, this, &ClubWatch::checkSilence);
}

ClubWatch::~ClubWatch()
{
    // Takes effect once the worker's current call returns to the event loop. If that takes over a
    // second the QThread object is left alone, since deleting a running one aborts the program.
    thread_->quit();
    // A worker stuck in a call to a server that hangs is not waited for: the
    // window closes anyway, and the process takes the thread with it.
    if (thread_->wait(1000))
        delete thread_;
}

void ClubWatch::start()
{
    lastAnswer_.start();
    thread_->start();
    silenceTimer_->start();
}

void ClubWatch::setHeldRound(qint64 roundId)
{
    // Queued so that held_ is touched on the worker's thread alone and needs no lock. Order is
    // kept: setHeldRound(7) followed by beatNow() renews round 7.
    QMetaObject::invokeMethod(worker_, [worker = worker_, roundId] { worker->setHeldRound(roundId); },
                              Qt::QueuedConnection);
}

void ClubWatch::beatNow()
{
    QMetaObject::invokeMethod(worker_, &ClubWatchWorker::beat, Qt::QueuedConnection);
}

void ClubWatch::readRound(qint64 roundId)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, roundId] { worker->readRound(roundId); },
                              Qt::QueuedConnection);
}

void ClubWatch::readHandOvers(qint64 roundId)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, roundId] { worker->readHandOvers(roundId); },
                              Qt::QueuedConnection);
}

void ClubWatch::pollNow()
{
    QMetaObject::invokeMethod(worker_, &ClubWatchWorker::poll, Qt::QueuedConnection);
}

void ClubWatch::answered()
{
    lastAnswer_.start();
    setReachable(true, QString());
}

// Checked every 500 ms, so silence shows roughly 4 to 4.5 seconds after the last answer. A
// connection attempt may take 5 seconds, so this can report the loss before the worker does.
void ClubWatch::checkSilence()
{
    if (reachable_ && lastAnswer_.elapsed() > SilentLimitMs)
        setReachable(false, QStringLiteral("de server geeft geen antwoord"));
}

void ClubWatch::setReachable(bool reachable, const QString &reason)
{
    // Stored before the early return, so a new cause replaces the old one while the state stays
    // unreachable. As reachable_ starts true, a first successful answer emits nothing.
    reason_ = reason;
    if (reachable == reachable_)
        return;
    reachable_ = reachable;
    emit reachableChanged(reachable);
}

} // namespace store
