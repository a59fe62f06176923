#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace store {

class Database;

// One seat at a club database: a program folder. Its id (random, kept in
// the folder) tells seats apart, so two folders of one user on one computer
// are two seats; its name ("host/user") is what people are shown.
struct SeatIdentity {
    QString id;
    QString name;

    SeatIdentity(QString seatId, QString seatName) : id(std::move(seatId)), name(std::move(seatName)) {}
    // A seat known by its name alone (a tool, a test): the name is its id.
    SeatIdentity(const QString &seatName = QString()) : id(seatName), name(seatName) {}
    SeatIdentity(const char *seatName) : SeatIdentity(QString::fromUtf8(seatName)) {}
};

// Who runs the live round of a club database. Each computer ("seat") that
// starts a net claims the round; while it runs, it renews a heartbeat.
// Times are the server's, so the seats' own clocks do not matter.
struct LiveClaim {
    qint64 roundId = -1;
    QString seat;          // the seat's name, as shown
    QString seatId;        // the seat's own id
    QString controller;    // who began the net; empty after a take-over
    QDateTime started;     // UTC
    int silentSeconds = 0; // since the last heartbeat
    QString frequency;     // of the round's radio facts, e.g. "145,575 MHz"; empty when none
};

class Seats {
public:
    // A seat whose heartbeat is older than this may be taken over.
    static constexpr int StaleSeconds = 30;

    Seats(Database &database, SeatIdentity seat);

    const QString &seatName() const { return seat_.name; }
    const SeatIdentity &seat() const { return seat_; }

    // The claim of the live round with the latest heartbeat, if any.
    std::optional<LiveClaim> liveRound(QString *error = nullptr);
    // Claims a round for this seat; false when another seat holds it.
    bool claim(qint64 roundId, const QString &controller, QString *error = nullptr);
    // Claims a round for this seat unless another seat runs a net with a
    // fresh heartbeat: decided by the server under one lock held to the end
    // of the caller's transaction, so of two seats beginning at once exactly
    // one gets its net. The other seat's claim goes to *running then.
    enum class Claimed { Yes, AnotherNetRuns, Failed };
    Claimed claimAsOnlyNet(qint64 roundId, const QString &controller, LiveClaim *running, QString *error = nullptr);
    // A new net this seat will not run after all (its controller follows
    // the one running): its round goes from the server when a first write
    // reached it, unless a seat claims it.
    bool withdrawNewNet(qint64 roundId, QString *error = nullptr);
    // Renews this seat's heartbeat for the round; false when the round is no
    // longer this seat's (taken over after a silence) or the server failed.
    bool heartbeat(qint64 roundId, QString *error = nullptr);
    // Takes a round over from a seat that has been silent for StaleSeconds;
    // false when that seat is still alive. The claim names no controller
    // from then on, only this seat.
    bool takeOver(qint64 roundId, QString *error = nullptr);
    // Gives the round up at the end of the net.
    bool release(qint64 roundId, QString *error = nullptr);
    // Gives up the rounds this seat still holds whose heartbeat is stale: at
    // start, after a run that ended without releasing (a crash, or a close
    // while the server was away). A fresh claim is never released unasked.
    bool releaseStale(QString *error = nullptr);

private:
    Database &database_;
    SeatIdentity seat_;
};

} // namespace store
