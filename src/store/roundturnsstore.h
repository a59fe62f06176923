#pragma once

#include <QHash>
#include <QVector>

class QSqlQuery;

namespace store {

class Database;

// The turns of one slot of a round: how often its station had the floor,
// whether it is away ("Weg"), and whether it had the last turn. Kept beside
// table "ronde" in table "rondebeurt", one row per slot that has any of them;
// rounds recorded before the table existed have none.
struct SlotTurns {
    int slotIndex = 0;   // 0-based: slot N is index N-1
    int turns = 0;
    bool away = false;
    bool active = false;

    bool operator==(const SlotTurns &other) const
    {
        return slotIndex == other.slotIndex && turns == other.turns && away == other.away && active == other.active;
    }
};

inline const QString RoundTurnsTable = QStringLiteral("rondebeurt");

// Replaces what a round holds in the table by these rows, with the query's
// connection (SQLite or the club server; the caller holds the transaction).
bool replaceRoundTurns(QSqlQuery &query, qint64 roundId, const QVector<SlotTurns> &turns);

class RoundTurnsStore {
public:
    explicit RoundTurnsStore(Database &database) : database_(database) {}

    // Stores the turns of a round in one transaction, replacing what it had.
    bool record(qint64 roundId, const QVector<SlotTurns> &turns);
    QVector<SlotTurns> forRound(qint64 roundId) const;
    // Every stored row, by round id.
    QHash<qint64, QVector<SlotTurns>> all() const;

    QString lastError() const { return lastError_; }

private:
    Database &database_;
    mutable QString lastError_;
};

// Copies the turns of every round to another store, under the rounds' new
// keys (roundKeys: old id -> new id); turns of rounds not copied are left out.
bool copyRoundTurns(Database &from, Database &to, const QHash<qint64, qint64> &roundKeys, int *copied,
                    QString *error);

} // namespace store
