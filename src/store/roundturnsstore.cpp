/*
 * Reads and writes the turn rows of table rondebeurt, converting between the 0-based slotIndex in
 * memory and the 1-based slot in the table. replaceRoundTurns does the writing for record, for
 * copyRoundTurns and for callers with a transaction of their own, and leaves its error in the
 * query it was given. Reading goes through fromQuery; a failed read returns an empty result with
 * the reason in lastError_, which a later success does not clear.
 */
#include "store/roundturnsstore.h"

#include "store/database.h"
#include "store/savetransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace store {

namespace {

// first is the index of the slot column: 0 for forRound, 1 for all, whose rows start with
// ronde_id. Slot 1 comes back as index 0.
SlotTurns fromQuery(const QSqlQuery &query, int first)
{
    return {query.value(first).toInt() - 1, query.value(first + 1).toInt(), query.value(first + 2).toInt() != 0,
            query.value(first + 3).toInt() != 0};
}

} // namespace

bool replaceRoundTurns(QSqlQuery &query, qint64 roundId, const QVector<SlotTurns> &turns)
{
    // The old rows go even when turns is empty, which is how a round's turns are cleared. If the
    // insert then fails, only the caller's rollback brings them back.
    query.prepare(QStringLiteral("DELETE FROM rondebeurt WHERE ronde_id = ?"));
    query.addBindValue(roundId);
    if (!query.exec())
        return false;
    if (turns.isEmpty())
        return true;
    // All rows in one statement: one round trip to a club server.
    QStringList rows;
    for (qsizetype i = 0; i < turns.size(); ++i)
        rows << QStringLiteral("(?, ?, ?, ?, ?)");
    query.prepare(QStringLiteral("INSERT INTO rondebeurt (ronde_id, slot, beurten, weg, actief) VALUES %1")
                      .arg(rows.join(QStringLiteral(", "))));
    for (const SlotTurns &slot : turns) {
        query.addBindValue(roundId);
        query.addBindValue(slot.slotIndex + 1);
        query.addBindValue(slot.turns);
        query.addBindValue(slot.away ? 1 : 0);
        query.addBindValue(slot.active ? 1 : 0);
    }
    return query.exec();
}

bool RoundTurnsStore::record(qint64 roundId, const QVector<SlotTurns> &turns)
{
    QSqlDatabase &db = database_.sql();
    QSqlQuery query(db);
    // Inside a save of the round they go with it, in its transaction.
    const bool own = inAutocommit(db);
    // Only a transaction begun here is ended here; inside an outer one, a false leaves the
    // rollback to the caller.
    if (own && !db.transaction()) {
        lastError_ = db.lastError().text();
        return false;
    }
    if (!replaceRoundTurns(query, roundId, turns)) {
        lastError_ = query.lastError().text();
        if (own)
            db.rollback();
        return false;
    }
    if (own && !db.commit()) {
        lastError_ = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

QVector<SlotTurns> RoundTurnsStore::forRound(qint64 roundId) const
{
    QVector<SlotTurns> turns;
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT slot, beurten, weg, actief FROM rondebeurt WHERE ronde_id = ? ORDER BY slot"));
    query.addBindValue(roundId);
    if (!query.exec()) {
        lastError_ = query.lastError().text();
        return turns;
    }
    while (query.next())
        turns << fromQuery(query, 0);
    return turns;
}

QHash<qint64, QVector<SlotTurns>> RoundTurnsStore::all() const
{
    QHash<qint64, QVector<SlotTurns>> turns;
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ronde_id, slot, beurten, weg, actief FROM rondebeurt ORDER BY ronde_id, slot"))) {
        lastError_ = query.lastError().text();
        return turns;
    }
    while (query.next())
        turns[query.value(0).toLongLong()] << fromQuery(query, 1);
    return turns;
}

bool copyRoundTurns(Database &from, Database &to, const QHash<qint64, qint64> &roundKeys, int *copied,
                    QString *error)
{
    *copied = 0;
    RoundTurnsStore source(from);
    const QHash<qint64, QVector<SlotTurns>> turns = source.all();
    // An empty result can mean no rows or a failed read; source is new, so a text here comes from
    // this read.
    if (!source.lastError().isEmpty()) {
        *error = source.lastError();
        return false;
    }
    QSqlQuery write(to.sql());
    for (auto it = turns.cbegin(); it != turns.cend(); ++it) {
        const auto round = roundKeys.constFind(it.key());
        if (round == roundKeys.cend())
            continue;
        // Rounds written before a failure stay unless the caller holds a transaction. copied
        // counts rows, not rounds: rounds with 3 and 5 slots give 8.
        if (!replaceRoundTurns(write, *round, it.value())) {
            *error = write.lastError().text();
            return false;
        }
        *copied += int(it.value().size());
    }
    return true;
}

} // namespace store
