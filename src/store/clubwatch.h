#pragma once

#include "store/handovers.h"
#include "store/seats.h"
#include "store/serveraddress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>

class QThread;
class QTimer;

namespace store {

class Database;

// The part of ClubWatch that lives on its own thread with its own
// connection; every call that can wait on the network happens here.
class ClubWatchWorker : public QObject {
    Q_OBJECT
public:
    ClubWatchWorker(ServerAddress address, SeatIdentity seat);
    ~ClubWatchWorker() override;

    // The channel on which the club database announces changes (a trigger
    // sends "ronde <id>" for a written round, "zetel" for a claim and
    // "overdracht <id>" for check-ins handed to a round's running seat).
    static inline const QString Channel = QStringLiteral("netvoerder");

public slots:
    void begin();
    void setHeldRound(qint64 roundId) { held_ = roundId; }
    void poll();
    void beat();
    void readRound(qint64 roundId);
    void readHandOvers(qint64 roundId);

signals:
    void claimRead(bool found, const store::LiveClaim &claim);
    void roundWritten(qint64 roundId);
    // The stored values of a round, in the order of rondeColumns().
    void roundRead(qint64 roundId, const QVariantList &values);
    // The check-ins that other seats handed to the round and that wait for
    // its running seat (none: an empty list).
    void handOversRead(qint64 roundId, const QVector<store::HandedOverCheckIn> &checkIns);
    // heldByThisSeat false: another seat took the round over after a silence.
    void heartbeatDone(qint64 roundId, bool heldByThisSeat);
    void reachableChanged(bool reachable, const QString &reason);
    // LISTEN is in place on a new connection: what was written before it
    // sent notifications nobody heard, so a reader reads once now.
    void listening();

private:
    bool connected();
    void lost(const QString &reason);
    void notified(const QString &name, const QVariant &payload);

    ServerAddress address_;
    SeatIdentity seat_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<Seats> seats_;
    QTimer *pollTimer_ = nullptr;
    qint64 held_ = -1;
};

// Watches a club database for the window without ever making it wait: a
// worker thread with a connection of its own reads who runs a live round
// every second and at once when the server announces a change (LISTEN/
// NOTIFY), renews this seat's heartbeat when asked and connects again
// after a loss.
// Results arrive as queued signals. A worker that gives no answer for
// SilentLimitMs (a server that hangs, a network that swallows everything)
// counts as unreachable, so a dead connection is noticed within seconds
// even where TCP would wait for minutes.
class ClubWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int PollIntervalMs = 1000;
    static constexpr int SilentLimitMs = 4000;

    ClubWatch(const ServerAddress &address, const SeatIdentity &seat, QObject *parent = nullptr);
    ~ClubWatch() override;

    void start();
    // The round whose heartbeat beatNow renews; -1 for none.
    void setHeldRound(qint64 roundId);
    // Renews the held round's heartbeat (answered by heartbeatDone).
    void beatNow();
    // Asks for a fresh read of the claim now (answered by claimRead).
    void pollNow();
    // Asks for the stored values of a round (answered by roundRead).
    void readRound(qint64 roundId);
    // Asks for the check-ins handed to the round this seat runs (answered by
    // handOversRead). Asked by itself when the server announces some, after
    // a reconnect and with each heartbeat, which catches one not announced.
    void readHandOvers(qint64 roundId);
    // The server answered lately: club calls from the window can go ahead.
    bool isReachable() const { return reachable_; }
    const QString &unreachableReason() const { return reason_; }

signals:
    void claimRead(bool found, const store::LiveClaim &claim);
    void roundWritten(qint64 roundId);
    void roundRead(qint64 roundId, const QVariantList &values);
    void handOversRead(qint64 roundId, const QVector<store::HandedOverCheckIn> &checkIns);
    void heartbeatDone(qint64 roundId, bool heldByThisSeat);
    void reachableChanged(bool reachable);
    // Notifications are heard from now on (at the start and after each
    // reconnect); changes made before were not announced to this seat.
    void listening();

private:
    void answered();
    void setReachable(bool reachable, const QString &reason);
    void checkSilence();

    QThread *thread_;
    ClubWatchWorker *worker_;
    QTimer *silenceTimer_;
    QElapsedTimer lastAnswer_;
    bool reachable_ = true;
    QString reason_;
};

} // namespace store
