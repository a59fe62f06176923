/*
 * Reads and writes the radio facts of rounds in table rondegegevens, at most one row per round id.
 * Statements are built from one column list, which fromQuery and bindFacts follow when reading and
 * binding. Start times go in as UTC ISO text, or as empty text when unknown, and come back as UTC
 * or null. copyRoundFacts loads the facts of one database into memory, then inserts them in the
 * other under the translated ids.
 */
#include "store/roundfactsstore.h"

#include "store/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store {

namespace {

// fromQuery and bindFacts both go by position, so a change of this order has to be made in each of
// them too.
const QString Columns = QStringLiteral("frequentie, eenheid, band, mode, begin");

// Reads five columns from position first on: 0 when only the facts were selected, 1 when ronde_id
// stands before them.
RoundFacts fromQuery(const QSqlQuery &query, int first)
{
    RoundFacts facts{query.value(first).toString(), query.value(first + 1).toString(),
                     query.value(first + 2).toString(), query.value(first + 3).toString(), QDateTime()};
    const QString begin = query.value(first + 4).toString();
    if (!begin.isEmpty()) {
        facts.startUtc = QDateTime::fromString(begin, Qt::ISODate);
        // This only labels the time and shifts nothing: a text of 20:00 without a zone mark stays
        // 20:00, now as UTC.
        facts.startUtc.setTimeSpec(Qt::UTC);
    }
    return facts;
}

void bindFacts(QSqlQuery &query, const RoundFacts &facts)
{
    // The columns hold empty text, never NULL.
    auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    query.addBindValue(text(facts.frequency));
    query.addBindValue(text(facts.unit));
    query.addBindValue(text(facts.band));
    query.addBindValue(text(facts.mode));
    query.addBindValue(facts.startUtc.isValid() ? facts.startUtc.toUTC().toString(Qt::ISODate) : QStringLiteral(""));
}

} // namespace

bool RoundFactsStore::record(qint64 roundId, const RoundFacts &facts)
{
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("DELETE FROM rondegegevens WHERE ronde_id = ?"));
    query.addBindValue(roundId);
    if (query.exec()) {
        query.prepare(QStringLiteral("INSERT INTO rondegegevens (ronde_id, %1) VALUES (?, ?, ?, ?, ?, ?)").arg(Columns));
        query.addBindValue(roundId);
        bindFacts(query, facts);
        if (query.exec())
            return true;
    }
    lastError_ = query.lastError().text();
    return false;
}

RoundFacts RoundFactsStore::forRound(qint64 roundId, bool *found) const
{
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM rondegegevens WHERE ronde_id = ?").arg(Columns));
    query.addBindValue(roundId);
    const bool ok = query.exec() && query.next();
    // No row and a failed query both give ok false; only the failure leaves a valid error, so a
    // round without facts leaves lastError_ alone.
    if (!ok && query.lastError().isValid())
        lastError_ = query.lastError().text();
    if (found)
        *found = ok;
    return ok ? fromQuery(query, 0) : RoundFacts();
}

QHash<qint64, RoundFacts> RoundFactsStore::all() const
{
    QHash<qint64, RoundFacts> facts;
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ronde_id, %1 FROM rondegegevens").arg(Columns))) {
        lastError_ = query.lastError().text();
        return facts;
    }
    while (query.next())
        facts.insert(query.value(0).toLongLong(), fromQuery(query, 1));
    return facts;
}

bool copyRoundFacts(Database &from, Database &to, const QHash<qint64, qint64> &roundKeys, int *copied,
                    QString *error)
{
    *copied = 0;
    const QHash<qint64, RoundFacts> facts = RoundFactsStore(from).all();
    QSqlQuery write(to.sql());
    if (!write.prepare(QStringLiteral("INSERT INTO rondegegevens (ronde_id, %1) VALUES (?, ?, ?, ?, ?, ?)").arg(Columns))) {
        *error = write.lastError().text();
        return false;
    }
    for (auto it = facts.cbegin(); it != facts.cend(); ++it) {
        const auto round = roundKeys.constFind(it.key());
        if (round == roundKeys.cend())
            continue;
        // Binding starts again at the first placeholder after each exec, so the statement prepared
        // once serves every round.
        write.addBindValue(*round);
        bindFacts(write, it.value());
        if (!write.exec()) {
            *error = write.lastError().text();
            return false;
        }
        ++*copied;
    }
    return true;
}

} // namespace store
