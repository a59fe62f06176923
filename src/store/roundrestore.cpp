/*
 * Copies what is stored for one round and writes it back after the round was deleted.
 * keepRemovedRound reads check-in times, turns and radio facts through their stores, so it has to
 * run while those rows still exist. restoreRound inserts the round's own row first and the
 * dependent rows after it, with one query object in one transaction; the first statement that
 * fails rolls all of it back.
 */
#include "store/roundrestore.h"

#include "store/database.h"
#include "store/schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace store {

RemovedRound keepRemovedRound(Database &database, qint64 id, const QStringList &columns, const QVariantList &values)
{
    RemovedRound round{id, columns, values, CheckInStore(database).forRound(id), std::nullopt,
                       RoundTurnsStore(database).forRound(id)};
    bool found = false;
    const RoundFacts facts = RoundFactsStore(database).forRound(id, &found);
    // A round without a facts row keeps facts unset, so restoreRound adds no row for it.
    if (found)
        round.facts = facts;
    return round;
}

bool restoreRound(Database &database, const RemovedRound &round, QString *error)
{
    QSqlDatabase &db = database.sql();
    QSqlQuery query(db);
    // The error text is read before this is called, so the rollback cannot change what is
    // reported.
    auto failed = [&](const QString &reason) {
        *error = reason;
        db.rollback();
        return false;
    };
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QStringList names{QStringLiteral("id")};
    QStringList marks{QStringLiteral("?")};
    // Column names become part of the statement while values are bound: columns a and b give (id,
    // "a", "b") VALUES (?, ?, ?). The binds below must keep that order.
    for (const QString &column : round.columns) {
        names << QLatin1Char('"') + column + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    query.prepare(QStringLiteral("INSERT INTO ronde (%1) VALUES (%2)")
                      .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    query.addBindValue(round.id);
    for (int i = 0; i < round.columns.size(); ++i) {
        // A values list shorter than columns gives an invalid QVariant here, stored as 0 or empty
        // text.
        const QVariant value = round.values.value(i);
        // The listening marks are yes/no; every other column is text.
        if (round.columns.at(i).startsWith(QLatin1String("luis")))
            query.addBindValue(value.toBool() ? 1 : 0);
        else
            query.addBindValue(value.toString().isNull() ? QStringLiteral("") : value.toString());
    }
    if (!query.exec())
        return failed(query.lastError().text());
    for (const CheckInTime &t : round.times) {
        query.prepare(QStringLiteral("INSERT INTO aanmelding (ronde_id, slot, \"call\", utc) VALUES (?, ?, ?, ?)"));
        query.addBindValue(round.id);
        // slotIndex counts from 0 and the table from 1: index 4 is stored as slot 5.
        query.addBindValue(t.slotIndex + 1);
        query.addBindValue(t.call);
        query.addBindValue(t.utc.toUTC().toString(Qt::ISODate));
        if (!query.exec())
            return failed(query.lastError().text());
    }
    if (round.facts) {
        query.prepare(QStringLiteral("INSERT INTO rondegegevens (ronde_id, frequentie, eenheid, band, mode, begin) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"));
        const RoundFacts &f = *round.facts;
        auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
        query.addBindValue(round.id);
        query.addBindValue(text(f.frequency));
        query.addBindValue(text(f.unit));
        query.addBindValue(text(f.band));
        query.addBindValue(text(f.mode));
        query.addBindValue(f.startUtc.isValid() ? f.startUtc.toUTC().toString(Qt::ISODate) : QStringLiteral(""));
        if (!query.exec())
            return failed(query.lastError().text());
    }
    if (!replaceRoundTurns(query, round.id, round.turns))
        return failed(query.lastError().text());
    if (!db.commit())
        return failed(db.lastError().text());
    return true;
}

} // namespace store
