/*
 * Reads the stored rounds (table ronde) and the station directory (table qrz) and writes changes
 * to that directory. The list readers run one statement ordered by id, so a round's number is its
 * place in that order, and they find slot values by arithmetic on the column order that the SQL
 * builders here produce. The look-ups by call keep the first station of each call.
 * applyStationChanges holds one transaction from pausing the search trigger until it is back, so
 * the table and its index change together.
 */
#include "store/historystore.h"

#include "store/database.h"
#include "store/filerows.h"
#include "store/schema.h"
#include "store/sqliteconnection.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace store {

namespace {

// Lists the columns field by field: the 30 slots of the first field, then the 30 of the next.
// visitRounds relies on this order; its six fields give 180 columns, with slot i of field f at f *
// 30 + i.
QString slotColumnList(const QStringList &fields)
{
    QStringList columns;
    for (const QString &field : fields)
        for (int i = 0; i < RoundSlots; ++i)
            columns << QStringLiteral("\"%1\"").arg(slotColumn(field, i));
    return columns.join(QStringLiteral(", "));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString roundCallsQuery(Backend backend)
{
    // The 30 calls come as one text and the listening marks as one number:
    // two values a row instead of sixty keeps reading 10 000 rounds quick.
    // PostgreSQL names the character function chr and multiplies no truth values.
    const bool server = backend == Backend::Server;
    QStringList calls, marks;
    for (int i = 0; i < RoundSlots; ++i) {
        const QString luis = slotColumn(QStringLiteral("luis"), i);
        // A NULL call has to become empty text first: joining NULL with || makes the whole result
        // NULL, and the round would lose all its calls.
        calls << QStringLiteral("%1(\"%2\", '')")
                     .arg(server ? QStringLiteral("coalesce") : QStringLiteral("ifnull"), slotColumn(QStringLiteral("call"), i));
        // Slot i adds 1 << i when its mark is set, so slots 0 and 3 listening give 1 + 8 = 9. With
        // 30 slots the sum stays below 2^30 and fits a signed 32-bit integer.
        marks << (server ? QStringLiteral("CASE WHEN coalesce(\"%1\", 0) <> 0 THEN %2 ELSE 0 END")
                         : QStringLiteral("(ifnull(\"%1\", 0) <> 0) * %2"))
                     .arg(luis)
                     .arg(1u << i);
    }
    return QStringLiteral("SELECT id, datum, %1, %2 FROM ronde ORDER BY id")
        .arg(calls.join(server ? QStringLiteral(" || chr(31) || ") : QStringLiteral(" || char(31) || ")),
             marks.join(QStringLiteral(" + ")));
}

QVector<RoundCalls> readRoundCalls(Database &database, QString *error)
{
    QVector<RoundCalls> rounds;
    QSqlQuery query(database.sql());
    query.setForwardOnly(true);
    if (!query.exec(roundCallsQuery(database.backend()))) {
        setError(error, query.lastError().text());
        return rounds;
    }
    const QChar separator(31);
    while (query.next()) {
        RoundCalls round;
        round.id = query.value(0).toLongLong();
        round.number = rounds.size() + 1;
        round.datum = query.value(1).toString();
        const QString calls = query.value(2).toString();
        int slot = 0, from = 0;
        // Goes one step past the end, because the last call has no separator after it. With the
        // separator shown as |, "A||B" is cut at 1, 2 and 4 into A, an empty slot and B. The check
        // on slot keeps extra separators from writing past the array.
        for (int at = 0; at <= calls.size() && slot < RoundSlots; ++at) {
            if (at == calls.size() || calls.at(at) == separator) {
                round.calls[slot++] = calls.mid(from, at - from);
                from = at + 1;
            }
        }
        round.listening = quint32(query.value(3).toLongLong());
        rounds.append(std::move(round));
    }
    return rounds;
}

int countRounds(Database &database)
{
    QSqlQuery query(database.sql());
    if (!query.exec(QStringLiteral("SELECT count(*) FROM ronde")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QString visitRounds(Database &database, const QVector<qint64> &ids, const std::function<bool(int)> &rowRead,
                    const std::function<void(StoredRound &&)> &visit)
{
    const QSet<qint64> wanted(ids.cbegin(), ids.cend());
    // A name's place in this list is the field number that both at helpers below use: 0 is call, 5
    // is luis. Reordering it means changing both branches.
    const QStringList fields = {QStringLiteral("call"), QStringLiteral("naam"), QStringLiteral("qth"),
                                QStringLiteral("on"), QStringLiteral("weg"), QStringLiteral("luis")};
    const QString sql = QStringLiteral("SELECT id, rondecall, netvoerder, datum, %1 FROM ronde ORDER BY id")
                            .arg(slotColumnList(fields));
    // The file is read through SQLite itself: 180 values a round through
    // QtSql cost more than the rest of an export.
    if (sqlite3 *file = sqliteConnection(database.sql())) {
        FileRows rows(file, sql);
        int number = 0;
        while (rows.next()) {
            // Counted before the filter, so a round keeps its place among all rounds when only a
            // few ids are wanted.
            ++number;
            // Asked at every hundredth row, before that row is visited: a stop at 100 leaves at
            // most rows 1 to 99 handed over. Skipped rows count too, so progress moves on while
            // nothing matches.
            if (rowRead && number % 100 == 0 && !rowRead(number))
                break;
            const qint64 id = rows.integer(0);
            if (!wanted.isEmpty() && !wanted.contains(id))
                continue;
            StoredRound round;
            round.id = id;
            round.number = number;
            round.rondecall = rows.text(1);
            round.netvoerder = rows.text(2);
            round.datum = rows.text(3);
            for (int i = 0; i < RoundSlots; ++i) {
                // Four columns come before the slots, so the qth (field 2) of slot 5 is column 4 +
                // 2 * 30 + 5 = 69.
                auto at = [&](int field) { return 4 + field * RoundSlots + i; };
                round.places[i] = {rows.text(at(0)), rows.text(at(1)), rows.text(at(2)), rows.text(at(3)),
                                  rows.text(at(4)), rows.wholeNumber(at(5)) != 0};
            }
            visit(std::move(round));
        }
        return rows.error();
    }
    QSqlQuery query(database.sql());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return query.lastError().text();
    int number = 0;
    while (query.next()) {
        ++number;
        if (rowRead && number % 100 == 0 && !rowRead(number))
            break;
        const qint64 id = query.value(0).toLongLong();
        if (!wanted.isEmpty() && !wanted.contains(id))
            continue;
        StoredRound round;
        round.id = id;
        round.number = number;
        round.rondecall = query.value(1).toString();
        round.netvoerder = query.value(2).toString();
        round.datum = query.value(3).toString();
        for (int i = 0; i < RoundSlots; ++i) {
            auto at = [&](int field) { return query.value(4 + field * RoundSlots + i); };
            round.places[i] = {at(0).toString(), at(1).toString(), at(2).toString(), at(3).toString(),
                              at(4).toString(), at(5).toInt() != 0};
        }
        visit(std::move(round));
    }
    return QString();
}

// Collects what visitRounds hands over. A reported failure drops the rounds gathered so far, so no
// partial list comes with an error; a stop asked for by rowRead keeps them.
QVector<StoredRound> readRounds(Database &database, const QVector<qint64> &ids, QString *error,
                                const std::function<bool(int)> &rowRead)
{
    QVector<StoredRound> rounds;
    const QString failure = visitRounds(database, ids, rowRead, [&](StoredRound &&round) { rounds.append(std::move(round)); });
    if (!failure.isEmpty()) {
        setError(error, failure);
        rounds.clear();
    }
    return rounds;
}

QVector<StationRow> readStations(Database &database, QString *error, const std::function<bool(int)> &rowRead)
{
    QVector<StationRow> stations;
    QStringList quoted;
    for (const QString &column : qrzColumns())
        quoted << QStringLiteral("\"%1\"").arg(column);
    QSqlQuery query(database.sql());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, %1 FROM qrz ORDER BY id").arg(quoted.join(QStringLiteral(", "))))) {
        setError(error, query.lastError().text());
        return stations;
    }
    while (query.next()) {
        // The count is of stations already kept, so the first question comes with 0 and the next
        // with 1000. On a stop the row just fetched is left out.
        if (rowRead && stations.size() % 1000 == 0 && !rowRead(int(stations.size())))
            break;
        StationRow row;
        row.id = query.value(0).toLongLong();
        for (int i = 0; i < quoted.size(); ++i)
            row.values << query.value(1 + i).toString();
        stations.append(std::move(row));
    }
    return stations;
}

namespace {

// Calls are trimmed and put in upper case, so " ab1" and "AB1" share a key. The lowest id wins,
// even when its value is empty and a later one is not. A failed query gives an empty map. The
// column name goes into the SQL unchanged and has to be a fixed name.
QHash<QString, QString> firstByCall(Database &database, const QString &column)
{
    QHash<QString, QString> values;
    QSqlQuery query(database.sql());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT \"call\", \"%1\" FROM qrz ORDER BY id").arg(column)))
        return values;
    while (query.next()) {
        const QString call = query.value(0).toString().trimmed().toUpper();
        if (!call.isEmpty() && !values.contains(call))
            values.insert(call, query.value(1).toString().trimmed());
    }
    return values;
}

} // namespace

QHash<QString, QString> gridsByCall(Database &database)
{
    return firstByCall(database, QStringLiteral("grid"));
}

QHash<QString, QString> namesByCall(Database &database)
{
    return firstByCall(database, QStringLiteral("naam"));
}

QHash<QString, QString> namesOf(Database &database, const QStringList &calls)
{
    QHash<QString, QString> names;
    if (calls.isEmpty())
        return names;
    QStringList marks;
    // One placeholder a call, so three calls give ?,?,? and the calls themselves stay out of the
    // SQL text.
    for (int i = 0; i < calls.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery query(database.sql());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT \"call\", naam FROM qrz WHERE \"call\" IN (%1) ORDER BY id")
                      .arg(marks.join(QLatin1Char(','))));
    for (const QString &call : calls)
        query.addBindValue(call);
    if (!query.exec())
        return names;
    while (query.next()) {
        const QString call = query.value(0).toString().trimmed().toUpper();
        if (!call.isEmpty() && !names.contains(call))
            names.insert(call, query.value(1).toString().trimmed());
    }
    return names;
}

namespace {

// Gives a column's position in the arrays and bits of StationValues, -1 for an unknown name. The
// list is built once, on first use.
int qrzColumnIndex(const QString &column)
{
    static const QStringList columns = qrzColumns();
    return int(columns.indexOf(column));
}

} // namespace

QString StationValues::value(const QString &column) const
{
    const int index = qrzColumnIndex(column);
    return index >= 0 ? at(index) : QString();
}

// Appends the text and notes its start and length: "AB" and then "CDE" for another column give
// starts 0 and 2 in the shared text ABCDE. An unknown column is ignored. Columns has to grow with
// qrzColumns(), as the index goes straight into arrays of that size.
void StationValues::insert(const QString &column, const QString &value)
{
    const int index = qrzColumnIndex(column);
    if (index < 0)
        return;
    begin_[index] = quint32(text_.size());
    size_[index] = quint32(value.size());
    text_ += value;
    given_ |= 1u << index;
}

// True for a value given as empty text as well, which value() cannot tell from a column that was
// never given.
bool StationValues::contains(const QString &column) const
{
    const int index = qrzColumnIndex(column);
    return index >= 0 && has(index);
}

namespace {

// Many new stations at once go past the search index's per-row trigger: in
// SQLite every statement of a transaction writes the full-text index's
// pending terms out as a segment of its own, so row by row a large import
// costs several times a single statement. The new rows are then added to the
// index in one statement and the trigger is put back, all inside the
// transaction (a rollback undoes it with the rest).
constexpr int BulkStations = 500;

// What pauseSearchIndex leaves for resumeSearchIndex to undo. triggerSql is filled only after the
// trigger is dropped, so a text in it means the trigger must be put back.
struct SearchIndexPause {
    QString triggerSql;   // empty: nothing paused
    qint64 lastIdBefore = 0;
    QString error;
};

// Has to run before the first insert, because lastIdBefore separates the rows already in the index
// from the new ones. 499 new stations leave the trigger working, 500 pause it.
SearchIndexPause pauseSearchIndex(Database &database, const QVector<StationChange> &changes)
{
    SearchIndexPause pause;
    if (database.backend() != Backend::Sqlite)
        return pause;
    const auto added = std::count_if(changes.cbegin(), changes.cend(), [](const StationChange &c) { return c.id == 0; });
    if (added < BulkStations)
        return pause;
    QSqlQuery query(database.sql());
    if (!query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = 'qrz_search_insert'"))
        || !query.next())
        return pause;   // no search index in this file
    const QString triggerSql = query.value(0).toString();
    // On an empty table max gives NULL; as 0 it still lies below the ids of all new rows.
    if (!query.exec(QStringLiteral("SELECT ifnull(max(id), 0) FROM qrz")) || !query.next()) {
        pause.error = query.lastError().text();
        return pause;
    }
    pause.lastIdBefore = query.value(0).toLongLong();
    if (!query.exec(QStringLiteral("DROP TRIGGER qrz_search_insert"))) {
        pause.error = query.lastError().text();
        return pause;
    }
    pause.triggerSql = triggerSql;
    return pause;
}

QString resumeSearchIndex(Database &database, const SearchIndexPause &pause)
{
    if (pause.triggerSql.isEmpty())
        return QString();
    QStringList columns;
    for (const QString &column : qrzColumns())
        columns << QStringLiteral("\"%1\"").arg(column);
    const QString list = columns.join(QStringLiteral(", "));
    QSqlQuery query(database.sql());
    // The station's id becomes the rowid in the index. If 1200 was the highest id before, the rows
    // from 1201 on are added, the ones the dropped trigger did not see.
    query.prepare(QStringLiteral("INSERT INTO qrz_search (rowid, %1) SELECT id, %1 FROM qrz WHERE id > ?").arg(list));
    query.addBindValue(pause.lastIdBefore);
    if (!query.exec() || !query.exec(pause.triggerSql))
        return query.lastError().text();
    return QString();
}

} // namespace

QString applyStationChanges(Database &database, const QVector<StationChange> &changes,
                            const std::function<bool(int)> &progress, bool *cancelled)
{
    *cancelled = false;
    QSqlDatabase &db = database.sql();
    if (!db.transaction())
        return db.lastError().text();
    const QStringList known = qrzColumns();
    const SearchIndexPause pause = pauseSearchIndex(database, changes);
    if (!pause.error.isEmpty()) {
        db.rollback();
        return pause.error;
    }
    // One prepared statement for each set of columns: preparing costs more
    // than the insert itself (the search index's triggers are compiled too).
    QHash<QString, QSqlQuery> prepared;
    for (int n = 0; n < changes.size(); ++n) {
        const StationChange &change = changes.at(n);
        QStringList columns;
        QVariantList values;
        // Going through the columns in their fixed order gives two changes with the same set of
        // columns the same SQL text, and that text is the key under which the prepared statement
        // is found.
        for (int c = 0; c < known.size(); ++c) {
            if (!change.values.has(c))
                continue;
            columns << known.at(c);
            // The columns hold empty text, never NULL.
            const QString value = change.values.at(c);
            values << QVariant(value.isNull() ? QStringLiteral("") : value);
        }
        QString sql;
        if (change.id == 0) {
            QStringList quoted, marks;
            for (const QString &column : columns) {
                quoted << QStringLiteral("\"%1\"").arg(column);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO qrz (%1) VALUES (%2)")
                      .arg(quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        } else {
            // An existing station without new values needs no statement, and an UPDATE with an
            // empty SET list would be a syntax error.
            if (columns.isEmpty())
                continue;
            QStringList sets;
            for (const QString &column : columns)
                sets << QStringLiteral("\"%1\" = ?").arg(column);
            sql = QStringLiteral("UPDATE qrz SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", ")));
            values << QVariant(change.id);
        }
        auto found = prepared.find(sql);
        if (found == prepared.end()) {
            found = prepared.insert(sql, QSqlQuery(db));
            if (!found->prepare(sql)) {
                // Copied first, since clearing the hash destroys the query that holds the error.
                const QString reason = found->lastError().text();
                prepared.clear();
                db.rollback();
                return reason;
            }
        }
        QSqlQuery &query = *found;
        for (int v = 0; v < values.size(); ++v)
            query.bindValue(v, values.at(v));
        if (!query.exec()) {
            const QString reason = query.lastError().text();
            prepared.clear();
            db.rollback();
            return reason;
        }
        // A stop returns an empty text just as success does; only *cancelled tells them apart.
        if (progress && !progress(n + 1)) {
            prepared.clear();
            db.rollback();
            *cancelled = true;
            return QString();
        }
    }
    prepared.clear();   // statements still open would keep the transaction from ending
    const QString resumed = resumeSearchIndex(database, pause);
    if (!resumed.isEmpty()) {
        db.rollback();
        return resumed;
    }
    // A commit can fail with the transaction still open, as when SQLite finds the file locked, so
    // it is ended here before the connection is used again.
    if (!db.commit()) {
        const QString reason = db.lastError().text();
        db.rollback();
        return reason;
    }
    return QString();
}

} // namespace store
