/*
 * Fills an empty store from another one, within a single transaction on the target. The target is
 * counted first and refused when it holds data; then rounds, stations and notes go over through
 * one general row copier, followed by what hangs on a round: check-in times, facts and turns. Rows
 * get new ids in the target, so copying the rounds also builds a map from old to new keys, which
 * the later copies need. The helpers return false with the error text set, and copyStore does the
 * rolling back.
 */
#include "store/storecopy.h"

#include "store/database.h"
#include "store/roundfactsstore.h"
#include "store/roundturnsstore.h"
#include "store/schema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store {

namespace {

struct Table {
    QString name;
    QStringList columns;
};

// The order must stay the same as that of the counts array in copyStore, which pairs table and
// counter by position.
QList<Table> copiedTables()
{
    return {{RondeTable, rondeColumns()}, {QrzTable, qrzColumns()}, {NotesTable, notesColumns()}};
}

// Columns a and b give "a", "b" with the quotes included. The same list serves the SELECT and the
// INSERT in copyTable, so a value's position is the same in both.
QString quoted(const QStringList &columns)
{
    QStringList parts;
    for (const QString &column : columns)
        parts << QLatin1Char('"') + column + QLatin1Char('"');
    return parts.join(QStringLiteral(", "));
}

// The where text is pasted straight after the table name, so it is either empty or starts with a
// space, as filledNotes makes it. On failure *count is left as it was.
bool countRows(Database &db, const QString &table, const QString &where, int *count, QString *error)
{
    QSqlQuery query(db.sql());
    if (!query.exec(QStringLiteral("SELECT count(*) FROM \"%1\"%2").arg(table, where)) || !query.next()) {
        *error = query.lastError().text();
        return false;
    }
    *count = query.value(0).toInt();
    return true;
}

// Notes rows that hold any text; a new store has one blank row.
QString filledNotes()
{
    // Columns a and b would give: WHERE "a" <> '' OR "b" <> ''. One filled column is enough to
    // count a row. A NULL compares as neither true nor false here, so it counts as blank too.
    QStringList filled;
    for (const QString &column : notesColumns())
        filled << QStringLiteral("\"%1\" <> ''").arg(column);
    return QStringLiteral(" WHERE ") + filled.join(QStringLiteral(" OR "));
}

// Copies one table in stored order; the target numbers the rows afresh.
// newKeys, when given, receives each source row's key with its new key.
bool copyTable(Database &from, Database &to, const Table &table, int *copied, QString *error,
               QHash<qint64, qint64> *newKeys = nullptr)
{
    QSqlQuery read(from.sql());
    read.setForwardOnly(true);
    // The id is selected after the listed columns, so with three columns they are values 0 to 2
    // and the id is value 3.
    if (!read.exec(QStringLiteral("SELECT %1, id FROM \"%2\" ORDER BY id").arg(quoted(table.columns), table.name))) {
        *error = read.lastError().text();
        return false;
    }
    // One question mark per column: three columns give "?, ?, ?", bound by position below.
    QStringList marks;
    for (int i = 0; i < table.columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery write(to.sql());
    if (!write.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                           .arg(table.name, quoted(table.columns), marks.join(QStringLiteral(", "))))) {
        *error = write.lastError().text();
        return false;
    }
    *copied = 0;
    while (read.next()) {
        for (int i = 0; i < table.columns.size(); ++i) {
            // Columns whose name starts with "luis" are brought down to 0 or 1: 5 becomes 1, while
            // 0, NULL and text that is no number become 0. Other columns are written as text, with
            // NULL turned into an empty string.
            const QVariant value = read.value(i);
            if (table.columns.at(i).startsWith(QLatin1String("luis")))
                write.bindValue(i, value.toInt() != 0 ? 1 : 0);
            else
                write.bindValue(i, value.isNull() ? QStringLiteral("") : value.toString());
        }
        if (!write.exec()) {
            *error = write.lastError().text();
            return false;
        }
        // The new id has to be taken now, before the next exec inserts another row.
        if (newKeys)
            newKeys->insert(read.value(table.columns.size()).toLongLong(), write.lastInsertId().toLongLong());
        ++*copied;
    }
    // next() returns false at the end of the rows and also on a read error; without this check a
    // copy cut short would pass for a complete one.
    if (read.lastError().isValid()) {
        *error = read.lastError().text();
        return false;
    }
    return true;
}

// The check-in times go with their rounds, under the rounds' new keys.
bool copyCheckInTimes(Database &from, Database &to, const QHash<qint64, qint64> &roundKeys, int *copied,
                      QString *error)
{
    QSqlQuery read(from.sql());
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT ronde_id, slot, \"call\", utc FROM aanmelding ORDER BY ronde_id, slot"))) {
        *error = read.lastError().text();
        return false;
    }
    QSqlQuery write(to.sql());
    if (!write.prepare(QStringLiteral("INSERT INTO aanmelding (ronde_id, slot, \"call\", utc) VALUES (?, ?, ?, ?)"))) {
        *error = write.lastError().text();
        return false;
    }
    *copied = 0;
    while (read.next()) {
        // If round 7 was stored as round 3 in the target, its times are written with ronde_id 3.
        // Times whose round is not in the map are skipped and not counted.
        const auto round = roundKeys.constFind(read.value(0).toLongLong());
        if (round == roundKeys.cend())
            continue;   // a time left behind by a round deleted long ago
        write.bindValue(0, *round);
        write.bindValue(1, read.value(1).toInt());
        write.bindValue(2, read.value(2).toString());
        write.bindValue(3, read.value(3).toString());
        if (!write.exec()) {
            *error = write.lastError().text();
            return false;
        }
        ++*copied;
    }
    return true;
}

} // namespace

CopyReport copyStore(Database &from, Database &to)
{
    CopyReport report;
    QString error;
    int rounds = 0;
    int stations = 0;
    int notes = 0;
    // Used for each failure, before and after the transaction starts. It does not roll back
    // itself: once the transaction is open, the caller must do that first, or the message that
    // nothing was changed would be untrue.
    auto failed = [&](const QString &reason) {
        report.ok = false;
        report.message = QStringLiteral("Kopiëren van %1 naar %2 is mislukt; in %2 is niets gewijzigd.\n\nReden: %3")
                             .arg(from.path(), to.path(), reason.trimmed());
        return report;
    };
    if (!countRows(to, RondeTable, QString(), &rounds, &error) || !countRows(to, QrzTable, QString(), &stations, &error)
        || !countRows(to, NotesTable, filledNotes(), &notes, &error))
        return failed(error);
    // For the notes only rows with text were counted, so a new store with its one blank row still
    // passes as empty. The refusal leaves report.ok at its initial false.
    if (rounds + stations + notes > 0) {
        report.message = QStringLiteral("De database %1 bevat al gegevens (%2 rondes, %3 stations, %4 met notities). "
                                        "Netvoerder kopieert alleen naar een lege database; er is niets gewijzigd.")
                             .arg(to.path()).arg(rounds).arg(stations).arg(notes);
        return report;
    }

    // This counts blank rows as well, since copyTable copies those too. With no notes row at all
    // in the source, the target keeps its own blank one.
    int sourceNotes = 0;
    if (!countRows(from, NotesTable, QString(), &sourceNotes, &error))
        return failed(error);
    if (!to.sql().transaction())
        return failed(to.sql().lastError().text());
    QSqlQuery clear(to.sql());
    // The blank notes row of a new store makes way for the copied ones.
    if (sourceNotes > 0 && !clear.exec(QStringLiteral("DELETE FROM \"%1\"").arg(NotesTable))) {
        error = clear.lastError().text();
        to.sql().rollback();
        return failed(error);
    }
    const QList<Table> tables = copiedTables();
    int *counts[] = {&report.rounds, &report.stations, &report.notes};
    QHash<qint64, qint64> roundKeys;
    for (int i = 0; i < tables.size(); ++i) {
        // Only the rounds' ids are collected; the station and note copies pass no map.
        if (!copyTable(from, to, tables.at(i), counts[i], &error, tables.at(i).name == RondeTable ? &roundKeys : nullptr)) {
            to.sql().rollback();
            return failed(error);
        }
    }
    // These run after the loop because roundKeys must be complete by then. The first one to fail
    // keeps the rest from starting.
    if (!copyCheckInTimes(from, to, roundKeys, &report.checkInTimes, &error)
        || !copyRoundFacts(from, to, roundKeys, &report.roundFacts, &error)
        || !copyRoundTurns(from, to, roundKeys, &report.roundTurns, &error)) {
        to.sql().rollback();
        return failed(error);
    }
    if (!to.sql().commit()) {
        // The error is read before the rollback, which works on the same connection and could
        // replace it.
        error = to.sql().lastError().text();
        to.sql().rollback();
        return failed(error);
    }
    report.ok = true;
    report.message = QStringLiteral("Gekopieerd van %1 naar %2: %3 rondes met %4 aanmeldtijden, %5 stations en %6 "
                                    "rij(en) notities.")
                         .arg(from.path(), to.path())
                         .arg(report.rounds)
                         .arg(report.checkInTimes)
                         .arg(report.stations)
                         .arg(report.notes);
    return report;
}

} // namespace store
