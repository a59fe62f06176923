#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace store {

class Database;

// Who runs the live round of a club database. Each computer ("seat") that
// starts a net claims the round; while it runs, it renews a heartbeat.
// Times are the server's, so the seats' own clocks do not matter.
struct LiveClaim {
    qint64 roundId = -1;
    QString seat;
    QString controller;
    QDateTime started;     // UTC
    int silentSeconds = 0; // since the last heartbeat
};

class Seats {
public:
    // A seat whose heartbeat is older than this may be taken over.
    static constexpr int StaleSeconds = 30;

    Seats(Database &database, QString seatName);

    const QString &seatName() const { return seatName_; }

    // The claim of the live round with the latest heartbeat, if any.
    std::optional<LiveClaim> liveRound(QString *error = nullptr);
    // Claims a round for this seat; false when another seat holds it.
    bool claim(qint64 roundId, const QString &controller, QString *error = nullptr);
    // Renews this seat's heartbeat for the round; false when the round is no
    // longer this seat's (taken over after a silence) or the server failed.
    bool heartbeat(qint64 roundId, QString *error = nullptr);
    // Takes a round over from a seat that has been silent for StaleSeconds;
    // false when that seat is still alive.
    bool takeOver(qint64 roundId, QString *error = nullptr);
    // Gives the round up at the end of the net.
    bool release(qint64 roundId, QString *error = nullptr);

private:
    Database &database_;
    QString seatName_;
};

} // namespace store
