/*
 * Keeps the check-in times in SQL and maps between the 0-based slot index callers use and the
 * 1-based slot number in the table. Times go out as UTC text by way of utcText and come back
 * through fromQuery, which both reading methods share. Writing a time runs a delete followed by an
 * insert, and a failed statement leaves its text in lastError_.
 */
#include "store/checkinstore.h"

#include "store/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store {

namespace {

QString utcText(const QDateTime &utc)
{
    return utc.toUTC().toString(Qt::ISODate);
}

CheckInTime fromQuery(const QSqlQuery &query, int first)
{
    // The three columns from first onward must be slot, call and utc, in that order. Slot 1 in the
    // table becomes slotIndex 0.
    QDateTime utc = QDateTime::fromString(query.value(first + 2).toString(), Qt::ISODate);
    // Relabels the clock digits as UTC without shifting them, so text lacking a zone suffix is not
    // taken as local time.
    utc.setTimeSpec(Qt::UTC);
    return {query.value(first).toInt() - 1, query.value(first + 1).toString(), utc};
}

} // namespace

bool CheckInStore::record(qint64 roundId, int slotIndex, const QString &call, const QDateTime &utc)
{
    // A slot holds one time: the old one goes first (the same on both stores).
    if (!forget(roundId, slotIndex))
        return false;
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("INSERT INTO aanmelding (ronde_id, slot, \"call\", utc) VALUES (?, ?, ?, ?)"));
    query.addBindValue(roundId);
    query.addBindValue(slotIndex + 1);
    query.addBindValue(call);
    query.addBindValue(utcText(utc));
    if (query.exec())
        return true;
    lastError_ = query.lastError().text();
    return false;
}

bool CheckInStore::forget(qint64 roundId, int slotIndex)
{
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("DELETE FROM aanmelding WHERE ronde_id = ? AND slot = ?"));
    query.addBindValue(roundId);
    query.addBindValue(slotIndex + 1);
    // Deleting from an empty slot also succeeds, which lets record call this without checking
    // first.
    if (query.exec())
        return true;
    lastError_ = query.lastError().text();
    return false;
}

QVector<CheckInTime> CheckInStore::forRound(qint64 roundId) const
{
    QVector<CheckInTime> times;
    // An empty list can mean no check-ins or a failed query; clearing the old error lets the
    // caller tell them apart.
    lastError_.clear();
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT slot, \"call\", utc FROM aanmelding WHERE ronde_id = ? ORDER BY slot"));
    query.addBindValue(roundId);
    if (!query.exec()) {
        lastError_ = query.lastError().text();
        return times;
    }
    while (query.next())
        times.append(fromQuery(query, 0));
    return times;
}

QHash<qint64, QVector<CheckInTime>> CheckInStore::all() const
{
    QHash<qint64, QVector<CheckInTime>> times;
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ronde_id, slot, \"call\", utc FROM aanmelding ORDER BY ronde_id, slot"))) {
        lastError_ = query.lastError().text();
        return times;
    }
    while (query.next())
        times[query.value(0).toLongLong()].append(fromQuery(query, 1));
    return times;
}

} // namespace store
