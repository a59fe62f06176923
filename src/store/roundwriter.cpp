/*
 * Takes writes of rounds on the window's thread and puts them on the server from a worker thread.
 * The write, claim and release methods of RoundWriter each fill one part of a RoundWrite and call
 * hand, which counts it and queues it to the worker's take; there it is merged with what already
 * waits for the round, and a single-shot timer runs writeAll. That runs jobs first, then asks for
 * a wanted key, then sends the pending writes through writeOne, whose Outcome decides whether an
 * entry is removed, held or retried. The threads share state only in RoundWriterShared, under its
 * mutex.
 */
#include "store/roundwriter.h"

#include "store/database.h"
#include "store/schema.h"
#include "store/seats.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

namespace store {

namespace {

// Builds the one statement that inserts a round or overwrites it. The binds are the round id, one
// value per rondeColumns() entry in that order, and last the id of this seat, so 20 columns need
// 22 values. EXCLUDED is the row the INSERT proposed.
QString upsertRoundStatement()
{
    QStringList quoted;
    QStringList marks;
    QStringList sets;
    for (const QString &column : rondeColumns()) {
        quoted << QStringLiteral("\"%1\"").arg(column);
        marks << QStringLiteral("?");
        sets << QStringLiteral("\"%1\" = EXCLUDED.\"%1\"").arg(column);
    }
    // A round another seat took over after this one fell silent is theirs:
    // it is not written (no row affected). A new round has no claim yet.
    return QStringLiteral("INSERT INTO ronde (id, %1) VALUES (?, %2) ON CONFLICT (id) DO UPDATE SET %3 "
                          "WHERE NOT EXISTS (SELECT 1 FROM zetel WHERE zetel.ronde_id = ronde.id AND zetel.zetel_id <> ?)")
        .arg(quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), sets.join(QStringLiteral(", ")));
}

// The columns hold empty text, never NULL.
QVariant text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

// Folds a later hand-over into the waiting one, so values handed over ten times while the server
// is away go out once, as last given. Check-ins for the running seat and taken calls are added
// instead, because replacing them would lose those not yet sent.
void RoundWrite::merge(const RoundWrite &later)
{
    if (later.values)
        values = later.values;
    if (later.times)
        times = later.times;
    if (later.facts)
        facts = later.facts;
    if (later.turns)
        turns = later.turns;
    // Claim and release exclude each other and the later one counts: claim then release leaves
    // only the release.
    if (later.claimFor) {
        claimFor = later.claimFor;
        release = false;
    }
    if (later.release) {
        release = true;
        claimFor.reset();
    }
    alongside = alongside || later.alongside;
    if (later.checkInsForRunningSeat) {
        if (!checkInsForRunningSeat)
            checkInsForRunningSeat.emplace();
        *checkInsForRunningSeat += *later.checkInsForRunningSeat;
    }
    for (const QString &call : later.handedOverTaken)
        if (!handedOverTaken.contains(call))
            handedOverTaken << call;
    handOvers += later.handOvers;
}

RoundWriterWorker::RoundWriterWorker(ServerAddress address, SeatIdentity seat, std::shared_ptr<RoundWriterShared> shared)
    : address_(std::move(address)), seat_(std::move(seat)), shared_(std::move(shared))
{
}

// Runs on the worker's thread when the thread finishes: the connection is
// closed by the thread that made it.
RoundWriterWorker::~RoundWriterWorker()
{
    database_.reset();
}

// Runs on the worker's thread, where the timer has to be made, because a QTimer can only be
// started from the thread it lives in. A connection that fails here is not reported; the next job,
// key or write tries again.
void RoundWriterWorker::begin()
{
    retryTimer_ = new QTimer(this);
    retryTimer_->setSingleShot(true);
    retryTimer_->setInterval(RoundWriter::RetryIntervalMs);
    connect(retryTimer_, &QTimer::timeout, this, &RoundWriterWorker::writeAll);
    // Connected now, so the first write of the net finds the connection made.
    QString error;
    connected(&error);
}

bool RoundWriterWorker::connected(QString *error)
{
    if (database_)
        return true;
    database_ = Database::openServer(address_, error);
    return database_ != nullptr;
}

void RoundWriterWorker::take(const RoundWrite &write)
{
    // Check-ins for the seat running a round wait apart from this seat's own
    // writes of it, which that seat's claim refuses.
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const RoundWrite &waiting) {
        return waiting.roundId == write.roundId && waiting.handsToRunningSeat() == write.handsToRunningSeat();
    });
    if (it != pending_.end())
        it->merge(write);
    else
        pending_.append(write);
    // Parts handed over together (values, times, facts) go in one transaction;
    // after a failure the retry's second is waited for.
    if (!retryTimer_->isActive())
        retryTimer_->start(0);
}

void RoundWriterWorker::reserveKey()
{
    // Set before anything can fail, so that writeAll asks again at the retry; cleared once the
    // server gave a number.
    keyWanted_ = true;
    QString error;
    if (!connected(&error)) {
        failedWith(error);
        return;
    }
    QSqlQuery query(database_->sql());
    if (!query.exec(QStringLiteral("SELECT nextval(pg_get_serial_sequence('ronde', 'id'))")) || !query.next()) {
        failedWith(query.lastError().text());
        return;
    }
    keyWanted_ = false;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->key = query.value(0).toLongLong();
    }
    emit keyReady();
}

void RoundWriterWorker::forget(qint64 roundId)
{
    held_.remove(roundId);
    for (int i = 0; i < pending_.size(); ++i) {
        if (pending_.at(i).roundId == roundId) {
            // What is dropped counts as written, or written would stay below handedOver and isIdle
            // would never be true again.
            countWritten(pending_.at(i).handOvers);
            pending_.remove(i);
            return;
        }
    }
}

void RoundWriterWorker::claimAlongside(qint64 roundId)
{
    // Lifts the hold that AnotherNetRuns put on the round. With alongside set, writeOne claims
    // through Seats::claim instead of claimAsOnlyNet.
    held_.remove(roundId);
    for (RoundWrite &waiting : pending_)
        if (waiting.roundId == roundId)
            waiting.alongside = true;
    if (!retryTimer_->isActive())
        retryTimer_->start(0);
}

void RoundWriterWorker::run(const std::function<QString(Database &)> &job)
{
    jobs_.append(job);
    if (!retryTimer_->isActive())
        retryTimer_->start(0);
}

void RoundWriterWorker::countWritten(quint64 handOvers)
{
    // Three hand-overs merged into one write raise written by 3. The last error is cleared only
    // when no hand-over is outstanding; while another write waits it stays.
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->written += handOvers;
    if (shared_->written == shared_->handedOver)
        shared_->lastError.clear();
}

void RoundWriterWorker::failedWith(const QString &error)
{
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->lastError = error;
    }
    // A connection that broke is made afresh at the retry.
    if (isConnectionLoss(error) || (database_ && !database_->sql().isOpen()))
        database_.reset();
    emit failed(error);
    retryTimer_->start(RoundWriter::RetryIntervalMs);
}

// Works through what waits each time the timer fires. A failed write ends the pass and stays in
// pending_ with the entries behind it, so the next pass takes them in the same order.
void RoundWriterWorker::writeAll()
{
    if (!jobs_.isEmpty()) {
        QString error;
        if (!connected(&error)) {
            failedWith(error);
            return;
        }
        while (!jobs_.isEmpty()) {
            const QString result = jobs_.takeFirst()(*database_);
            {
                std::lock_guard<std::mutex> lock(shared_->mutex);
                --shared_->jobsWaiting;
            }
            emit jobDone(result);
        }
    }
    // A key that cannot be had now holds up no write of a round that has one.
    if (keyWanted_)
        reserveKey();
    for (int i = 0; i < pending_.size();) {
        // A copy, because the entry is removed from pending_ before its hand-overs and round id
        // are used below.
        const RoundWrite write = pending_.at(i);
        if (held_.contains(write.roundId)) {
            ++i;
            continue;
        }
        QString error;
        LiveClaim running;
        const Outcome outcome = writeOne(write, &error, &running);
        if (outcome == Outcome::Failed) {
            failedWith(error);
            return;
        }
        if (outcome == Outcome::AnotherNetRuns) {
            // The entry stays in pending_ uncounted, so isIdle is false until claimAlongside lets
            // it be written or forget drops it. Other rounds go on meanwhile.
            held_.insert(write.roundId);
            emit anotherNetRuns(write.roundId, running);
            ++i;
            continue;
        }
        pending_.remove(i);
        countWritten(write.handOvers);
        if (outcome == Outcome::TakenOver)
            emit takenOver(write.roundId);
        else
            emit stored(write.roundId);
    }
}

// Checks whether the round is still this seat's, writes the parts given, then claims or releases,
// and commits. The claim comes after the values, in the same transaction, so a refused claim takes
// the round's row back with it. Check-ins for the running seat go another way: one call, without
// asking whose round it is.
RoundWriterWorker::Outcome RoundWriterWorker::writeOne(const RoundWrite &write, QString *error, LiveClaim *running)
{
    if (!connected(error))
        return Outcome::Failed;
    QSqlDatabase &db = database_->sql();
    QSqlQuery query(db);
    if (write.handsToRunningSeat()) {
        if (storeHandOvers(query, write.roundId, *write.checkInsForRunningSeat))
            return Outcome::Written;
        *error = query.lastError().text().trimmed().isEmpty() ? QStringLiteral("no connection to the server")
                                                              : query.lastError().text();
        return Outcome::Failed;
    }
    // The round's values alone are one statement; with more, all of it or nothing.
    const bool inTransaction = !write.values || write.times || write.facts || write.turns || write.claimFor || write.release
                               || !write.handedOverTaken.isEmpty();
    auto failed = [&](const QString &reason) {
        *error = reason.trimmed().isEmpty() ? QStringLiteral("no connection to the server") : reason;
        if (inTransaction)
            db.rollback();
        return Outcome::Failed;
    };
    auto takenOver = [&] {
        if (inTransaction)
            db.rollback();
        return Outcome::TakenOver;
    };
    if (inTransaction && !db.transaction())
        return failed(db.lastError().text());
    if (write.values) {
        if (!query.prepare(upsertRoundStatement()))
            return failed(query.lastError().text());
        query.addBindValue(write.roundId);
        for (const QVariant &value : *write.values)
            query.addBindValue(value);
        query.addBindValue(seat_.id);
        if (!query.exec())
            return failed(query.lastError().text());
        // PostgreSQL counts a row as affected even when the new values equal the old, so 0 here
        // means that the WHERE of the upsert refused the update: another seat holds the round.
        if (query.numRowsAffected() == 0)
            return takenOver();
    } else {
        // A round another seat took over after this one fell silent is theirs.
        query.prepare(QStringLiteral("SELECT zetel_id FROM zetel WHERE ronde_id = ?"));
        query.addBindValue(write.roundId);
        if (!query.exec())
            return failed(query.lastError().text());
        if (query.next() && query.value(0).toString() != seat_.id)
            return takenOver();
    }
    if (write.times) {
        // Delete and insert together replace the whole list, so a time no longer in it also goes
        // from the server. An empty list ends after the delete. Ten times make one INSERT with ten
        // groups and 40 binds.
        query.prepare(QStringLiteral("DELETE FROM aanmelding WHERE ronde_id = ?"));
        query.addBindValue(write.roundId);
        if (!query.exec())
            return failed(query.lastError().text());
        if (!write.times->isEmpty()) {
            // All of them in one statement: a round trip per time would hold
            // up the notification following seats wait for.
            QStringList rows;
            for (qsizetype i = 0; i < write.times->size(); ++i)
                rows << QStringLiteral("(?, ?, ?, ?)");
            query.prepare(QStringLiteral("INSERT INTO aanmelding (ronde_id, slot, \"call\", utc) VALUES %1")
                              .arg(rows.join(QStringLiteral(", "))));
            for (const CheckInTime &t : *write.times) {
                query.addBindValue(write.roundId);
                query.addBindValue(t.slotIndex + 1);
                query.addBindValue(t.call);
                query.addBindValue(t.utc.toUTC().toString(Qt::ISODate));
            }
            if (!query.exec())
                return failed(query.lastError().text());
        }
    }
    if (write.facts) {
        const RoundFacts &facts = *write.facts;
        // The begin is set once: with 19:00 stored, a later write with 19:05 changes the other
        // four columns and leaves 19:00; with empty text stored, 19:05 is taken.
        query.prepare(QStringLiteral(
            "INSERT INTO rondegegevens (ronde_id, frequentie, eenheid, band, mode, begin) VALUES (?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (ronde_id) DO UPDATE SET frequentie = EXCLUDED.frequentie, eenheid = EXCLUDED.eenheid, "
            "band = EXCLUDED.band, mode = EXCLUDED.mode, "
            "begin = CASE WHEN rondegegevens.begin = '' THEN EXCLUDED.begin ELSE rondegegevens.begin END"));
        query.addBindValue(write.roundId);
        query.addBindValue(text(facts.frequency));
        query.addBindValue(text(facts.unit));
        query.addBindValue(text(facts.band));
        query.addBindValue(text(facts.mode));
        // Unknown is bound as empty text, not NULL, because the CASE above compares with '' and in
        // SQL NULL = '' is not true; a NULL begin would never be filled in.
        query.addBindValue(facts.startUtc.isValid() ? facts.startUtc.toUTC().toString(Qt::ISODate) : QStringLiteral(""));
        if (!query.exec())
            return failed(query.lastError().text());
    }
    if (write.turns && !replaceRoundTurns(query, write.roundId, *write.turns))
        return failed(query.lastError().text());
    // With the round that holds them now, or after it was written.
    if (!dropHandOvers(query, write.roundId, write.handedOverTaken))
        return failed(query.lastError().text());
    Seats seats(*database_, seat_);
    // A false from claim stops the write only if it came with an error text, so error has to be
    // empty up to here; without a text the other parts are still committed.
    if (write.claimFor && write.alongside && !seats.claim(write.roundId, *write.claimFor, error) && !error->isEmpty())
        return failed(*error);
    if (write.claimFor && !write.alongside) {
        // claimFor alone already makes inTransaction true, so there is a transaction to roll back
        // in both refusing cases. What running receives goes out with writeAll's signal.
        switch (seats.claimAsOnlyNet(write.roundId, *write.claimFor, running, error)) {
        case Seats::Claimed::Yes:
            break;
        case Seats::Claimed::AnotherNetRuns:
            db.rollback();   // nothing of the round: it may never be a net
            return Outcome::AnotherNetRuns;
        case Seats::Claimed::Failed:
            return failed(*error);
        }
    }
    if (write.release && !seats.release(write.roundId, error))
        return failed(*error);
    if (inTransaction && !db.commit())
        return failed(db.lastError().text());
    return Outcome::Written;
}

RoundWriter::RoundWriter(const ServerAddress &address, const SeatIdentity &seat, QObject *parent)
    : QObject(parent), shared_(std::make_shared<RoundWriterShared>()), thread_(new QThread),
      worker_(new RoundWriterWorker(address, seat, shared_))
{
    setObjectName(QStringLiteral("roundWriter"));
    thread_->setObjectName(QStringLiteral("roundWriterThread"));
    worker_->moveToThread(thread_);
    // started is emitted on the new thread before its event loop runs, so begin has made the timer
    // before a queued take needs it, also for hand-overs made before start().
    connect(thread_, &QThread::started, worker_, &RoundWriterWorker::begin);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &RoundWriterWorker::stored, this, &RoundWriter::stored);
    connect(worker_, &RoundWriterWorker::failed, this, &RoundWriter::failed);
    connect(worker_, &RoundWriterWorker::takenOver, this, &RoundWriter::takenOver);
    connect(worker_, &RoundWriterWorker::anotherNetRuns, this, &RoundWriter::anotherNetRuns);
    connect(worker_, &RoundWriterWorker::keyReady, this, &RoundWriter::keyReady);
    connect(worker_, &RoundWriterWorker::jobDone, this, &RoundWriter::jobDone);
}

RoundWriter::~RoundWriter()
{
    // quit ends the event loop without writing what is still in pending_, so waitUntilIdle has to
    // come earlier. If the wait runs out, the thread object is left alone, since destroying a
    // QThread that still runs ends the program; the worker's own share of shared_ keeps the
    // counters alive.
    thread_->quit();
    // A worker stuck in a call to a server that hangs is not waited for: what
    // it held is in the journal, and the process takes the thread with it.
    if (thread_->wait(1000))
        delete thread_;
}

void RoundWriter::start()
{
    thread_->start();
}

// Counts before it posts, so isIdle is false from the moment a write method returns until the
// worker has dealt with it. The worker gets a copy, so the caller may change its data at once.
void RoundWriter::hand(const RoundWrite &write)
{
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        ++shared_->handedOver;
    }
    RoundWrite one = write;
    one.handOvers = 1;
    QMetaObject::invokeMethod(worker_, [worker = worker_, one] { worker->take(one); }, Qt::QueuedConnection);
}

void RoundWriter::writeValues(qint64 roundId, const QVariantList &values)
{
    RoundWrite write;
    write.roundId = roundId;
    write.values = values;
    hand(write);
}

void RoundWriter::writeTimes(qint64 roundId, const QVector<CheckInTime> &times)
{
    RoundWrite write;
    write.roundId = roundId;
    write.times = times;
    hand(write);
}

void RoundWriter::writeTurns(qint64 roundId, const QVector<SlotTurns> &turns)
{
    RoundWrite write;
    write.roundId = roundId;
    write.turns = turns;
    hand(write);
}

void RoundWriter::writeFacts(qint64 roundId, const RoundFacts &facts)
{
    RoundWrite write;
    write.roundId = roundId;
    write.facts = facts;
    hand(write);
    emit factsNoted(facts);
}

void RoundWriter::handToRunningSeat(qint64 roundId, const QVector<HandedOverCheckIn> &checkIns)
{
    RoundWrite write;
    write.roundId = roundId;
    write.checkInsForRunningSeat = checkIns;
    hand(write);
}

void RoundWriter::takeHandedOver(qint64 roundId, const QStringList &calls)
{
    RoundWrite write;
    write.roundId = roundId;
    write.handedOverTaken = calls;
    hand(write);
}

void RoundWriter::claim(qint64 roundId, const QString &controller)
{
    RoundWrite write;
    write.roundId = roundId;
    write.claimFor = controller;
    hand(write);
}

void RoundWriter::release(qint64 roundId)
{
    RoundWrite write;
    write.roundId = roundId;
    write.release = true;
    hand(write);
}

void RoundWriter::claimAlongside(qint64 roundId)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, roundId] { worker->claimAlongside(roundId); },
                              Qt::QueuedConnection);
}

void RoundWriter::reserveKey()
{
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // An older key still lying there is thrown away, so takeKey cannot return it for the new
        // round while the fresh one is on its way.
        shared_->key = -1;
    }
    QMetaObject::invokeMethod(worker_, &RoundWriterWorker::reserveKey, Qt::QueuedConnection);
}

qint64 RoundWriter::takeKey()
{
    qint64 key = -1;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // The swap takes the key and leaves -1 in one step under the lock: with 57 stored the
        // first call returns 57, the next returns -1 and asks the worker for another, which
        // keyReady announces.
        std::swap(key, shared_->key);
    }
    if (key < 0)
        QMetaObject::invokeMethod(worker_, &RoundWriterWorker::reserveKey, Qt::QueuedConnection);
    return key;
}

void RoundWriter::forget(qint64 roundId)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, roundId] { worker->forget(roundId); }, Qt::QueuedConnection);
}

void RoundWriter::runOnServer(std::function<QString(Database &)> job)
{
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        ++shared_->jobsWaiting;
    }
    QMetaObject::invokeMethod(worker_, [worker = worker_, job = std::move(job)] { worker->run(job); },
                              Qt::QueuedConnection);
}

bool RoundWriter::isIdle() const
{
    // A write that is held, or failing and retried, keeps this false; a key still asked for does
    // not.
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->written == shared_->handedOver && shared_->jobsWaiting == 0;
}

bool RoundWriter::waitUntilIdle(int ms) const
{
    QElapsedTimer waited;
    waited.start();
    // Blocks the calling thread and looks every 10 ms, with the lock free in between so the worker
    // can count. The state is checked before the time, so ms 0 still gives true when nothing
    // waits.
    while (!isIdle()) {
        if (waited.elapsed() >= ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

QString RoundWriter::lastError() const
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->lastError;
}

} // namespace store
