#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace store {

class Database;

// A round's own radio facts, kept beside table "ronde" (which keeps the layout
// older files and the Access import know): the frequency and its unit as the
// station fields held them, the band, the mode (as ADIF names it, with its
// submode after a slash: "FM", "DIGITALVOICE/DMR") and when the round began.
struct RoundFacts {
    QString frequency;
    QString unit;
    QString band;
    QString mode;
    QDateTime startUtc;   // null when unknown
};

inline const QString RoundFactsTable = QStringLiteral("rondegegevens");

class RoundFactsStore {
public:
    explicit RoundFactsStore(Database &database) : database_(database) {}

    // Stores the facts of a round, replacing what it had.
    bool record(qint64 roundId, const RoundFacts &facts);
    // The facts of one round; nullopt-like: *found false when it has none.
    RoundFacts forRound(qint64 roundId, bool *found = nullptr) const;
    // The facts of every round that has them, by round id.
    QHash<qint64, RoundFacts> all() const;

    QString lastError() const { return lastError_; }

private:
    Database &database_;
    mutable QString lastError_;
};

// Copies the facts of every round to another store, under the rounds' new
// keys (roundKeys: old id -> new id); facts of rounds not copied are left out.
bool copyRoundFacts(Database &from, Database &to, const QHash<qint64, qint64> &roundKeys, int *copied,
                    QString *error);

} // namespace store
