#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

namespace store {

class Database;

// The moment a call landed in a slot of a round, in UTC to the second.
struct CheckInTime {
    int slotIndex = 0;   // 0-based: slot N is index N-1
    QString call;
    QDateTime utc;
};

// The check-in times of table "aanmelding", keyed by a round's hidden id
// and its slot. A slot holds one time: checking in again replaces it.
class CheckInStore {
public:
    explicit CheckInStore(Database &database) : database_(database) {}

    bool record(qint64 roundId, int slotIndex, const QString &call, const QDateTime &utc);
    bool forget(qint64 roundId, int slotIndex);
    QVector<CheckInTime> forRound(qint64 roundId) const;
    // Every stored time, by round id.
    QHash<qint64, QVector<CheckInTime>> all() const;
    // The earliest time of each round that has one, by round id: when it began.
    QHash<qint64, QDateTime> firstOfEachRound() const;

    QString lastError() const { return lastError_; }

private:
    Database &database_;
    mutable QString lastError_;
};

} // namespace store
