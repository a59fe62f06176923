#pragma once

#include "store/checkinstore.h"
#include "store/handovers.h"
#include "store/roundfactsstore.h"
#include "store/roundturnsstore.h"
#include "store/seats.h"
#include "store/serveraddress.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;
class QTimer;

namespace store {

class Database;

// What a seat hands over for one round of a club database. Each part given
// replaces what the server holds for the round, so writing it twice leaves
// the same as writing it once; a part not given is left as it is.
struct RoundWrite {
    qint64 roundId = -1;
    std::optional<QVariantList> values;          // every column, in rondeColumns() order
    std::optional<QVector<CheckInTime>> times;   // every check-in time of the round
    std::optional<RoundFacts> facts;             // a begin the server holds already stays
    std::optional<QVector<SlotTurns>> turns;     // every slot's turns and marks
    std::optional<QString> claimFor;             // this seat claims the round for this controller
    bool release = false;                        // this seat gives the round up
    bool alongside = false;                      // claimed even while another seat runs a net
    // Check-ins this seat kept while cut off, for the seat that runs the
    // round now; written beside, never with, this seat's own writes of it.
    std::optional<QVector<HandedOverCheckIn>> checkInsForRunningSeat;
    QStringList handedOverTaken;                 // calls handed over by another seat, now on this seat's sheet
    quint64 handOvers = 0;                       // how many hand-overs this write holds

    // The later write's parts replace this one's.
    void merge(const RoundWrite &later);
    // Only check-ins for the running seat: goes in even where this seat's
    // own writes of the round are refused.
    bool handsToRunningSeat() const { return checkInsForRunningSeat.has_value(); }
};

// Where the window's record, times and facts counters meet the worker.
struct RoundWriterShared {
    std::mutex mutex;
    qint64 key = -1;          // reserved for the next new round; -1: none yet
    quint64 handedOver = 0;   // hand-overs given by the window
    quint64 written = 0;      // hand-overs on the server (or given up for a round taken over)
    int jobsWaiting = 0;      // jobs given to runOnServer and not yet run
    QString lastError;
};

// The part of RoundWriter on its own thread, with its own connection.
class RoundWriterWorker : public QObject {
    Q_OBJECT
public:
    RoundWriterWorker(ServerAddress address, SeatIdentity seat, std::shared_ptr<RoundWriterShared> shared);
    ~RoundWriterWorker() override;

    void begin();
    void take(const RoundWrite &write);
    void reserveKey();
    void forget(qint64 roundId);
    void run(const std::function<QString(Database &)> &job);
    void claimAlongside(qint64 roundId);

signals:
    void jobDone(const QString &result);
    void stored(qint64 roundId);
    void failed(const QString &error);
    void takenOver(qint64 roundId);
    void anotherNetRuns(qint64 roundId, const store::LiveClaim &running);
    void keyReady();

private:
    bool connected(QString *error);
    void writeAll();
    enum class Outcome { Written, Failed, TakenOver, AnotherNetRuns };
    Outcome writeOne(const RoundWrite &write, QString *error, LiveClaim *running);
    void failedWith(const QString &error);
    void countWritten(quint64 handOvers);

    ServerAddress address_;
    SeatIdentity seat_;
    std::shared_ptr<RoundWriterShared> shared_;
    std::unique_ptr<Database> database_;
    QVector<RoundWrite> pending_;   // one per round, in the order first handed over
    QSet<qint64> held_;             // rounds whose net waits for the window's answer: not written meanwhile
    QVector<std::function<QString(Database &)>> jobs_;   // before the writes, once connected
    QTimer *retryTimer_ = nullptr;
    bool keyWanted_ = false;
};

// Writes the rounds of a club database for the window, which never waits
// for it: a worker thread with a connection of its own takes each hand-over
// (a round's values, its check-in times, its radio facts) in order, writes
// it in one transaction, and retries every second while the server refuses
// or is away. A round another seat has taken over is not written.
// Answers arrive as queued signals.
class RoundWriter : public QObject {
    Q_OBJECT
public:
    static constexpr int RetryIntervalMs = 1000;

    RoundWriter(const ServerAddress &address, const SeatIdentity &seat, QObject *parent = nullptr);
    ~RoundWriter() override;

    void start();
    void writeValues(qint64 roundId, const QVariantList &values);
    void writeTimes(qint64 roundId, const QVector<CheckInTime> &times);
    void writeFacts(qint64 roundId, const RoundFacts &facts);
    void writeTurns(qint64 roundId, const QVector<SlotTurns> &turns);
    // Check-ins this seat took while it was cut off, handed to the seat that
    // took the round over meanwhile: they wait on the server until it has
    // them on its sheet (a call it has had handed already is not added).
    void handToRunningSeat(qint64 roundId, const QVector<HandedOverCheckIn> &checkIns);
    // The check-ins of these calls that another seat handed over are on this
    // seat's sheet: they go from the server with the round's next write.
    void takeHandedOver(qint64 roundId, const QStringList &calls);
    // This seat runs the round from now on, or gives it up: with the round's
    // writes, in order, so a claim never comes before its round.
    void claim(qint64 roundId, const QString &controller);
    void release(qint64 roundId);
    // The controller chose a net of their own beside the one running.
    void claimAlongside(qint64 roundId);
    // The live round's facts of now, before the round can be handed over
    // (a new round without its key): only told on, by factsNoted.
    void noteFacts(const RoundFacts &facts) { emit factsNoted(facts); }
    // A new round is being begun: a fresh key is reserved for it now, so it
    // sorts after every round begun before it.
    void reserveKey();
    // The reserved key, once; -1 while none is there (asked for again then).
    qint64 takeKey();
    // A round removed: what waits for it is not written.
    void forget(qint64 roundId);
    // Runs a job with the writer's connection, before any write handed over
    // after it, once the server is reached (e.g. the rounds kept by an
    // earlier run, at start); its result comes back by jobDone.
    void runOnServer(std::function<QString(Database &)> job);

    // Everything handed over is on the server, and every job has run.
    bool isIdle() const;
    // Waits up to ms for that (at close only).
    bool waitUntilIdle(int ms) const;
    QString lastError() const;

signals:
    // Everything handed over for the round is on the server.
    void stored(qint64 roundId);
    // A write failed; it is tried again every second.
    void failed(const QString &error);
    // Another seat holds the round now: its writes from here were dropped.
    void takenOver(qint64 roundId);
    // A new net's first write found another seat's net running (the server
    // decides, under a lock): nothing of the round was written, and it waits
    // for claimAlongside (a net of this seat's own after all) or forget.
    void anotherNetRuns(qint64 roundId, const store::LiveClaim &running);
    // A key asked for is there.
    void keyReady();
    // A job given to runOnServer is done; what it returned.
    void jobDone(const QString &result);
    // The live round's radio facts as handed over or noted (at once, on the
    // window's thread), for the journal that keeps them while the server is away.
    void factsNoted(const store::RoundFacts &facts);

private:
    void hand(const RoundWrite &write);

    std::shared_ptr<RoundWriterShared> shared_;
    QThread *thread_;
    RoundWriterWorker *worker_;
};

} // namespace store
