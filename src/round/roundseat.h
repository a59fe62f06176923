#pragma once

#include "store/seats.h"

#include <QObject>
#include <QString>

class QTimer;

namespace store {
class Database;
class RecordSet;
}

namespace ronde {

class LiveRound;

// This computer's seat at a club database. While this seat runs a net it
// holds the round's claim and renews its heartbeat; while another seat runs
// one, this seat follows it: the live round's row is read again every
// second by its key (a short poll rather than LISTEN/NOTIFY: the driver
// hands notifications to one connection only and loses them across a
// reconnect), and a controlling seat silent for Seats::StaleSeconds may be
// taken over after a question.
class RoundSeat : public QObject {
    Q_OBJECT
public:
    static constexpr int HeartbeatIntervalMs = 10000;
    static constexpr int FollowIntervalMs = 1000;

    RoundSeat(LiveRound &live, store::RecordSet &rounds, store::Database &database, QString seatName,
              QObject *parent = nullptr);

    // This computer and its user, e.g. "radiokamer/jan".
    static QString thisComputersSeat();

    // At program start: gives up what this seat still held after a run that
    // ended without doing so, and follows a net that another seat runs.
    void start();
    // Renews the heartbeat of the round this seat runs.
    void heartbeatTick();
    // Reads the claim and the followed round again; asks to take a silent
    // seat's round over.
    void followTick();
    // At close: gives up the round this seat runs.
    void release();

    // The round this seat holds the claim of; -1 when none.
    qint64 heldRound() const { return held_; }
    // The line in the window while following; empty otherwise.
    const QString &followLine() const { return followLine_; }
    QTimer *heartbeatTimer() const { return heartbeatTimer_; }
    QTimer *followTimer() const { return followTimer_; }

    // "Volgen (alleen lezen) — netvoerder X, ronde begonnen om ..." for a claim.
    static QString followLineFor(const store::LiveClaim &claim);

signals:
    void followLineChanged(const QString &line);

private:
    void liveIdChanged(qint64 id);
    void modeChanged();
    void beginFollowing(qint64 roundId);
    void endFollowing();
    void askToTakeOver(const store::LiveClaim &claim);
    void setFollowLine(const QString &line);
    bool mayWriteCurrent();
    void roundTakenOver(qint64 roundId);

    LiveRound &live_;
    store::RecordSet &rounds_;
    store::Database &database_;
    store::Seats seats_;
    QTimer *heartbeatTimer_;
    QTimer *followTimer_;
    qint64 held_ = -1;
    qint64 askedFor_ = -1;   // the silent round already asked about
    QString followLine_;
};

} // namespace ronde
