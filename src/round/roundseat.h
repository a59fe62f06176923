#pragma once

#include "round/roundvalue.h"
#include "store/handovers.h"
#include "store/seats.h"

#include <QObject>
#include <QString>
#include <optional>

class QTimer;

namespace store {
class ClubWatch;
class Database;
class RecordSet;
class RoundWriter;
}

namespace ronde {

class LiveRound;

// This computer's seat at a club database. While this seat runs a net it
// holds the round's claim and renews its heartbeat; while another seat runs
// one, this seat follows it; a controlling seat silent for
// Seats::StaleSeconds may be taken over after a question. Everything that
// waits on the server for this runs on the ClubWatch's thread: it reads the
// claim every second and at once when the server announces a change
// (LISTEN/NOTIFY), so a check-in shows on a following seat within a
// fraction of a second; the second's poll catches a notification lost, and
// a read once the LISTEN is in place catches what came before it.
// A seat that runs no net notices another seat's new net: idle after start
// it follows at once; viewing stored rounds it is not pulled away, a line
// offers the net (Ctrl+End, the last round, follows it).
class RoundSeat : public QObject {
    Q_OBJECT
public:
    static constexpr int HeartbeatIntervalMs = 10000;
    static constexpr int FollowIntervalMs = 1000;

    RoundSeat(LiveRound &live, store::RecordSet &rounds, store::Database &database, store::SeatIdentity seat,
              QObject *parent = nullptr);

    // This computer and its user, e.g. "radiokamer/jan": the seat's name.
    static QString thisComputersSeat();

    // Club database with a round writer: the claim and its release go with
    // the round's writes on the writer's thread, which also finds out that
    // another seat took the round over; nothing here waits for the server.
    void writeThrough(store::RoundWriter *writer);

    // At program start: gives up what this seat still held after a run that
    // ended without doing so (when its heartbeat is stale), and follows a
    // net that another seat runs.
    void start();
    // Renews the heartbeat of the round this seat runs, now (the timer has
    // the watch's thread do it).
    void heartbeatTick();
    // Reads the claim now and acts on it as on the watch's reading.
    void followTick();
    // Acts on a reading of the claim: follows, offers or ends a net, reads
    // the followed round again, asks to take a silent seat's round over.
    void claimRead(bool found, const store::LiveClaim &claim);
    // At close: gives up the round this seat runs.
    void release();
    // Where check-ins the server lacks after a take-over are kept aside:
    // the program folder; none without it. The controller is also asked
    // whether to hand them to the round of the seat that runs it now.
    void keepMissingIn(const QString &folder) { missingFolder_ = folder; }
    // Before a net of this seat's own is begun: while another seat's net
    // runs, asks whether to follow that one instead (the default). True:
    // begin one of its own; false: this seat follows the running net now.
    bool mayBeginOwnNet();

    // The round this seat holds the claim of; -1 when none.
    qint64 heldRound() const { return held_; }
    // The line in the window while following; empty otherwise.
    const QString &followLine() const { return followLine_; }
    QTimer *heartbeatTimer() const { return heartbeatTimer_; }
    store::ClubWatch *watch() const { return watch_; }
    // The round another seat runs that this seat offers to follow; -1 for none.
    qint64 offeredRound() const { return offered_; }
    QTimer *followTimer() const { return followTimer_; }

    // "Volgen (alleen lezen) — netvoerder X, ronde begonnen om ..." for a claim.
    static QString followLineFor(const store::LiveClaim &claim);
    // "PA3XYZ voert al ronde 45 (145,575 MHz) — wil je die volgen, of toch
    // een eigen ronde beginnen?" for a running net and its number.
    static QString otherNetQuestion(const store::LiveClaim &claim, int number);

signals:
    void followLineChanged(const QString &line);
    // Check-ins another seat handed over are on this seat's sheet now
    // ("Overgedragen door keuken/jan: PD0LOS, PD0LAT"), for a passing note.
    void handOverArrived(const QString &note);

private:
    void liveIdChanged(qint64 id);
    void modeChanged();
    void beginFollowing(qint64 roundId);
    void endFollowing();
    void askToTakeOver(const store::LiveClaim &claim);
    void setFollowLine(const QString &line);
    QString writeRefusal();
    void roundTakenOver(qint64 roundId);
    // The server's round as read after a take-over: tells which of this
    // seat's check-ins it lacks.
    // Asks whether to hand them to the running seat's round.
    void tellWhatDidNotGetIn(const QVariantList &stored);
    // Check-ins another seat handed to the round this seat runs: placed
    // while the sheet shows it, then taken from the server.
    void handOversRead(qint64 roundId, const QVector<store::HandedOverCheckIn> &checkIns);
    QString keepMissingAside(const QStringList &lines);
    void offer(const store::LiveClaim &claim);
    void withdrawOffer();
    void reachableChanged(bool reachable);
    void heartbeatDone(qint64 roundId, bool heldByThisSeat);
    void writeTakenOver(qint64 roundId);
    // A claim this run does not hold: another seat's, or one an earlier
    // run of this folder left whose heartbeat is still fresh (a stale one
    // is being given up).
    bool heldElsewhere(const store::LiveClaim &claim) const;
    // The server found another seat's net running as this seat's new net
    // was to be claimed: the controller chooses.
    void anotherNetFirst(qint64 roundId, const store::LiveClaim &running);
    // Asks the question of otherNetQuestion; true: a net of this seat's own.
    bool askOwnNetBeside(const store::LiveClaim &running);

    LiveRound &live_;
    store::RecordSet &rounds_;
    store::Database &database_;
    store::Seats seats_;
    store::ClubWatch *watch_;
    store::RoundWriter *writer_ = nullptr;
    QTimer *heartbeatTimer_;
    QTimer *followTimer_;
    qint64 held_ = -1;
    qint64 offered_ = -1;
    qint64 lostRound_ = -1;   // taken over by another seat; refused until the window has told
    qint64 askedFor_ = -1;   // the silent round already asked about
    QString followLine_;
    std::optional<store::LiveClaim> otherNet_;   // another seat's net with a fresh heartbeat, as last read
    std::optional<store::LiveClaim> lastClaim_;  // the claim as last read
    qint64 returningRound_ = -1;                 // taken over; told once the server's round is read
    QVector<Slot> returningSlots_;               // this seat's check-ins of it
    QString missingFolder_;
};

} // namespace ronde
