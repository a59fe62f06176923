/*
 * Keeps callbook answers in table callbook_cache, so that a call can be looked up again from the
 * store. keep() writes a row or replaces the one for that call, and find() returns it with its
 * fetch time; judging the age is left to the caller. Both bring the call to the same form first.
 */
#include "store/callbookcache.h"

#include "store/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store {

std::optional<CachedStation> CallbookCache::find(const QString &call) const
{
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT \"call\", naam, qth, grid, land, opgehaald FROM callbook_cache WHERE \"call\" = ?"));
    // The same trimming and upper case as in keep(), or a stored row would not be found: " abc "
    // is looked up as "ABC".
    query.addBindValue(call.trimmed().toUpper());
    if (!query.exec()) {
        lastError_ = query.lastError().text();
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    QDateTime fetched = QDateTime::fromString(query.value(5).toString(), Qt::ISODate);
    // Relabels the time as UTC without shifting it, as keep() stores UTC.
    fetched.setTimeSpec(Qt::UTC);
    return CachedStation{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString(), query.value(4).toString(), fetched};
}

bool CallbookCache::keep(const CachedStation &station)
{
    QSqlQuery query(database_.sql());
    // The same statement on SQLite and PostgreSQL.
    query.prepare(QStringLiteral("INSERT INTO callbook_cache (\"call\", naam, qth, grid, land, opgehaald) "
                                 "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (\"call\") DO UPDATE SET naam = excluded.naam, "
                                 "qth = excluded.qth, grid = excluded.grid, land = excluded.land, "
                                 "opgehaald = excluded.opgehaald"));
    query.addBindValue(station.call.trimmed().toUpper());
    query.addBindValue(station.naam);
    query.addBindValue(station.qth);
    query.addBindValue(station.grid);
    query.addBindValue(station.land);
    query.addBindValue(station.fetched.toUTC().toString(Qt::ISODate));
    if (query.exec())
        return true;
    lastError_ = query.lastError().text();
    return false;
}

} // namespace store
