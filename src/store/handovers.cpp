/*
 * Stores, reads and deletes the check-ins handed over for a round, kept as rows that are unique by
 * round and call. Storing and dropping run on the caller's query, so they take part in a
 * transaction open on its connection and leave any error in that query; reading makes its own
 * query and reports through *error.
 */
#include "store/handovers.h"

#include "store/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store {

bool storeHandOvers(QSqlQuery &query, qint64 roundId, const QVector<HandedOverCheckIn> &checkIns)
{
    if (checkIns.isEmpty())
        return true;
    // One statement for all of them; "plaats" keeps the order of the list
    // (the column "aangeboden" orders one hand-over after another).
    QStringList rows;
    for (qsizetype i = 0; i < checkIns.size(); ++i)
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
    // A call already stored for this round keeps its old row, and of a call listed twice only the
    // first is stored; the statement succeeds either way.
    query.prepare(QStringLiteral("INSERT INTO overdracht (ronde_id, \"call\", naam, qth, utc, van, plaats) VALUES %1 "
                                 "ON CONFLICT (ronde_id, \"call\") DO NOTHING")
                      .arg(rows.join(QStringLiteral(", "))));
    int place = 0;
    for (const HandedOverCheckIn &checkIn : checkIns) {
        query.addBindValue(roundId);
        query.addBindValue(checkIn.call.trimmed().toUpper());
        // A null QString would be bound as SQL NULL, so an empty text is bound instead.
        query.addBindValue(checkIn.name.isNull() ? QStringLiteral("") : checkIn.name);
        query.addBindValue(checkIn.qth.isNull() ? QStringLiteral("") : checkIn.qth);
        query.addBindValue(checkIn.utc.isValid() ? checkIn.utc.toUTC().toString(Qt::ISODate) : QStringLiteral(""));
        query.addBindValue(checkIn.from.isNull() ? QStringLiteral("") : checkIn.from);
        query.addBindValue(place++);
    }
    return query.exec();
}

QVector<HandedOverCheckIn> handOversFor(Database &database, qint64 roundId, QString *error)
{
    QSqlQuery query(database.sql());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT \"call\", naam, qth, utc, van FROM overdracht WHERE ronde_id = ? "
                                 "ORDER BY aangeboden, plaats, \"call\""));
    query.addBindValue(roundId);
    QVector<HandedOverCheckIn> found;
    // An empty result also comes back when nothing was handed over; only a failure writes *error.
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text().trimmed().isEmpty() ? QStringLiteral("no connection to the server")
                                                                 : query.lastError().text();
        return found;
    }
    while (query.next()) {
        HandedOverCheckIn checkIn;
        checkIn.call = query.value(0).toString();
        checkIn.name = query.value(1).toString();
        checkIn.qth = query.value(2).toString();
        // The empty text stored for an invalid time reads back as an invalid QDateTime.
        checkIn.utc = QDateTime::fromString(query.value(3).toString(), Qt::ISODate).toUTC();
        checkIn.from = query.value(4).toString();
        found << checkIn;
    }
    return found;
}

bool dropHandOvers(QSqlQuery &query, qint64 roundId, const QStringList &calls)
{
    // Without calls the condition would end in IN (), which PostgreSQL rejects as a syntax error.
    if (calls.isEmpty())
        return true;
    QStringList marks;
    for (qsizetype i = 0; i < calls.size(); ++i)
        marks << QStringLiteral("?");
    query.prepare(QStringLiteral("DELETE FROM overdracht WHERE ronde_id = ? AND \"call\" IN (%1)")
                      .arg(marks.join(QStringLiteral(", "))));
    query.addBindValue(roundId);
    // Brought to the form storeHandOvers writes, so " ab1c" finds the row stored as "AB1C".
    for (const QString &call : calls)
        query.addBindValue(call.trimmed().toUpper());
    return query.exec();
}

} // namespace store
