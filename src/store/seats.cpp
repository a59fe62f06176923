/*
 * Keeps one row in zetel per claimed round and lets seats compete for it through SQL statements
 * whose conditions the PostgreSQL server checks. A net starts with claim() or claimAsOnlyNet(), is
 * kept by repeated heartbeat() calls and ends with release(). Ownership goes by the seat's id, and
 * no claim is cached here, so the affected row count tells whether this seat won or still holds a
 * round.
 */
#include "store/seats.h"

#include "store/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store {

namespace {

bool run(QSqlQuery &query, QString *error)
{
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

// Any fixed number; it names the lock under which a net is claimed.
constexpr qint64 ClaimLockKey = 4711160031;

// claimFrom() reads these by position, so both change together. The left join keeps a claim whose
// round has no radio facts; its NULL frequency becomes an empty text.
const QString ClaimColumns = QStringLiteral(
    "zetel.ronde_id, plek, netvoerder, begonnen, floor(extract(epoch FROM now() - hartslag))::integer, zetel_id, "
    "coalesce(trim(g.frequentie || ' ' || g.eenheid), '') "
    "FROM zetel LEFT JOIN rondegegevens g ON g.ronde_id = zetel.ronde_id ");

LiveClaim claimFrom(const QSqlQuery &query)
{
    LiveClaim claim;
    claim.roundId = query.value(0).toLongLong();
    claim.seat = query.value(1).toString();
    claim.controller = query.value(2).toString();
    claim.started = query.value(3).toDateTime().toUTC();
    claim.silentSeconds = query.value(4).toInt();
    claim.seatId = query.value(5).toString();
    claim.frequency = query.value(6).toString();
    return claim;
}

} // namespace

Seats::Seats(Database &database, SeatIdentity seat) : database_(database), seat_(std::move(seat)) {}

// No claim and a failed query both give nullopt; only the failure fills *error. A silent claim is
// returned too, with its age in silentSeconds.
std::optional<LiveClaim> Seats::liveRound(QString *error)
{
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("SELECT ") + ClaimColumns + QStringLiteral("ORDER BY hartslag DESC LIMIT 1"));
    if (!run(query, error) || !query.next())
        return std::nullopt;
    return claimFrom(query);
}

// Needs the caller's open transaction: without one the lock would end with its own statement,
// before the check and the insert it has to cover.
Seats::Claimed Seats::claimAsOnlyNet(qint64 roundId, const QString &controller, LiveClaim *running, QString *error)
{
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
    query.addBindValue(ClaimLockKey);
    if (!run(query, error))
        return Claimed::Failed;
    query.prepare(QStringLiteral("SELECT ") + ClaimColumns
                  + QStringLiteral("WHERE zetel_id <> ? AND zetel.ronde_id <> ? "
                                   "AND hartslag >= now() - make_interval(secs => ?) ORDER BY hartslag DESC LIMIT 1"));
    query.addBindValue(seat_.id);
    query.addBindValue(roundId);
    query.addBindValue(StaleSeconds);
    if (!run(query, error))
        return Claimed::Failed;
    if (query.next()) {
        if (running)
            *running = claimFrom(query);
        return Claimed::AnotherNetRuns;
    }
    // claim() is also false when the round already has a row; the empty failure text tells that
    // from a server error, and only the error gives Failed.
    QString failure;
    if (!claim(roundId, controller, &failure) && !failure.isEmpty()) {
        if (error)
            *error = failure;
        return Claimed::Failed;
    }
    return Claimed::Yes;
}

bool Seats::claim(qint64 roundId, const QString &controller, QString *error)
{
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("INSERT INTO zetel (ronde_id, plek, zetel_id, netvoerder) VALUES (?, ?, ?, ?) "
                                 "ON CONFLICT (ronde_id) DO NOTHING"));
    query.addBindValue(roundId);
    query.addBindValue(seat_.name);
    query.addBindValue(seat_.id);
    query.addBindValue(controller);
    // A round already claimed inserts nothing: the result is false with *error untouched.
    return run(query, error) && query.numRowsAffected() == 1;
}

bool Seats::withdrawNewNet(qint64 roundId, QString *error)
{
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("DELETE FROM ronde WHERE id = ? AND NOT EXISTS (SELECT 1 FROM zetel WHERE ronde_id = ?)"));
    query.addBindValue(roundId);
    query.addBindValue(roundId);
    return run(query, error);
}

bool Seats::heartbeat(qint64 roundId, QString *error)
{
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("UPDATE zetel SET hartslag = now() WHERE ronde_id = ? AND zetel_id = ?"));
    query.addBindValue(roundId);
    query.addBindValue(seat_.id);
    return run(query, error) && query.numRowsAffected() == 1;
}

// The age test sits inside the UPDATE, so when two seats try at once the second finds a fresh
// heartbeat and changes no row. A silence of exactly 30 seconds still counts as alive, matching
// the >= in claimAsOnlyNet().
bool Seats::takeOver(qint64 roundId, QString *error)
{
    QSqlQuery query(database_.sql());
    // The controller who began the net runs it no more: followers name the
    // seat that does (the round's header keeps who began it).
    query.prepare(QStringLiteral("UPDATE zetel SET plek = ?, zetel_id = ?, netvoerder = '', hartslag = now() "
                                 "WHERE ronde_id = ? AND hartslag < now() - make_interval(secs => ?)"));
    query.addBindValue(seat_.name);
    query.addBindValue(seat_.id);
    query.addBindValue(roundId);
    query.addBindValue(StaleSeconds);
    return run(query, error) && query.numRowsAffected() == 1;
}

// Succeeds even when no row matched, so releasing a round that another seat took over leaves that
// seat's claim alone.
bool Seats::release(qint64 roundId, QString *error)
{
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("DELETE FROM zetel WHERE ronde_id = ? AND zetel_id = ?"));
    query.addBindValue(roundId);
    query.addBindValue(seat_.id);
    return run(query, error);
}

bool Seats::releaseStale(QString *error)
{
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("DELETE FROM zetel WHERE zetel_id = ? "
                                 "AND hartslag < now() - make_interval(secs => ?)"));
    query.addBindValue(seat_.id);
    query.addBindValue(StaleSeconds);
    return run(query, error);
}

} // namespace store
