#include "store/schema.h"

#include "platform/services.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QVariant>

namespace store {

namespace {

const QStringList SlotFields = {QStringLiteral("call"), QStringLiteral("naam"), QStringLiteral("qth"),
                                QStringLiteral("on"), QStringLiteral("weg"), QStringLiteral("luis")};

QString textColumns(const QStringList &columns)
{
    QStringList parts;
    for (const QString &column : columns)
        parts << QStringLiteral("\"%1\" TEXT NOT NULL DEFAULT ''").arg(column);
    return parts.join(QStringLiteral(", "));
}

QStringList version1Statements()
{
    QStringList rondeParts;
    for (const QString &column : rondeColumns()) {
        if (column.startsWith(QLatin1String("luis")))
            rondeParts << QStringLiteral("\"%1\" INTEGER NOT NULL DEFAULT 0").arg(column);
        else
            rondeParts << QStringLiteral("\"%1\" TEXT NOT NULL DEFAULT ''").arg(column);
    }
    // AUTOINCREMENT keeps keys rising, so the stored order is the order of adding.
    const QString key = QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT, ");
    return {
        QStringLiteral("CREATE TABLE ronde (") + key + rondeParts.join(QStringLiteral(", ")) + QStringLiteral(")"),
        QStringLiteral("CREATE TABLE qrz (") + key + textColumns(qrzColumns()) + QStringLiteral(")"),
        QStringLiteral("CREATE TABLE notes (") + key + textColumns(notesColumns()) + QStringLiteral(")"),
        // Callsign lookups must not scan the directory.
        QStringLiteral("CREATE INDEX qrz_call_nocase ON qrz (\"call\" COLLATE NOCASE)"),
        QStringLiteral("INSERT INTO notes (n1) VALUES ('')"),
    };
}

// A trigram full-text index over the directory, so "contains" and "ends
// with" searches look candidates up instead of reading every station. It
// holds no copy of the texts (they stay in qrz); triggers keep it in step
// with every write, whoever makes it. Without FTS5 in SQLite the step adds
// nothing and searches read the table.
QStringList migrateTo2(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT 1 FROM pragma_module_list WHERE name = 'fts5'")) || !query.next())
        return {};
    const QStringList columns = qrzColumns();
    auto list = [&](const QString &prefix) {
        QStringList named;
        for (const QString &column : columns)
            named << prefix + QLatin1Char('"') + column + QLatin1Char('"');
        return named.join(QStringLiteral(", "));
    };
    const QString insertNew = QStringLiteral("INSERT INTO qrz_search (rowid, %1) VALUES (new.id, %2);")
                                  .arg(list(QString()), list(QStringLiteral("new.")));
    const QString deleteOld = QStringLiteral("INSERT INTO qrz_search (qrz_search, rowid, %1) "
                                             "VALUES ('delete', old.id, %2);")
                                  .arg(list(QString()), list(QStringLiteral("old.")));
    return {
        QStringLiteral("CREATE VIRTUAL TABLE qrz_search USING fts5(%1, content = 'qrz', content_rowid = 'id', "
                       "tokenize = 'trigram')").arg(list(QString())),
        QStringLiteral("INSERT INTO qrz_search (qrz_search) VALUES ('rebuild')"),
        QStringLiteral("CREATE TRIGGER qrz_search_insert AFTER INSERT ON qrz BEGIN %1 END").arg(insertNew),
        QStringLiteral("CREATE TRIGGER qrz_search_delete AFTER DELETE ON qrz BEGIN %1 END").arg(deleteOld),
        QStringLiteral("CREATE TRIGGER qrz_search_update AFTER UPDATE ON qrz BEGIN %1 %2 END").arg(deleteOld, insertNew),
    };
}

// Check-in times: one row per filled slot of a round, keyed by the round's
// hidden id and the 1-based slot; the call is kept to tell whether the time
// still belongs to the call in that slot. Deleting a round forgets its times.
QStringList migrateTo3(QSqlDatabase &)
{
    return {
        QStringLiteral("CREATE TABLE aanmelding (ronde_id INTEGER NOT NULL, slot INTEGER NOT NULL, "
                       "\"call\" TEXT NOT NULL, utc TEXT NOT NULL, PRIMARY KEY (ronde_id, slot))"),
        QStringLiteral("CREATE TRIGGER ronde_delete_aanmelding AFTER DELETE ON ronde "
                       "BEGIN DELETE FROM aanmelding WHERE ronde_id = OLD.id; END"),
    };
}

// A round's own radio facts (frequency, unit, band, mode, start), so that an
// export gives each round its own; they go with their round.
QStringList migrateTo4(QSqlDatabase &)
{
    return {
        QStringLiteral("CREATE TABLE rondegegevens (ronde_id INTEGER PRIMARY KEY, frequentie TEXT NOT NULL DEFAULT '', "
                       "eenheid TEXT NOT NULL DEFAULT '', band TEXT NOT NULL DEFAULT '', mode TEXT NOT NULL DEFAULT '', "
                       "begin TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE TRIGGER ronde_delete_rondegegevens AFTER DELETE ON ronde "
                       "BEGIN DELETE FROM rondegegevens WHERE ronde_id = OLD.id; END"),
    };
}

// Stations an online callbook described, so a visitor of last month is
// filled without asking again (or without network); fetched in UTC.
QStringList migrateTo5(QSqlDatabase &)
{
    return {
        QStringLiteral("CREATE TABLE callbook_cache (\"call\" TEXT PRIMARY KEY, naam TEXT NOT NULL DEFAULT '', "
                       "qth TEXT NOT NULL DEFAULT '', grid TEXT NOT NULL DEFAULT '', land TEXT NOT NULL DEFAULT '', "
                       "opgehaald TEXT NOT NULL)"),
    };
}

// Turns, the away mark and the active row of each slot belong to their
// round: one row per slot that has any of them; they go with their round.
QStringList migrateTo6(QSqlDatabase &)
{
    return {
        QStringLiteral("CREATE TABLE rondebeurt (ronde_id INTEGER NOT NULL, slot INTEGER NOT NULL, "
                       "beurten INTEGER NOT NULL DEFAULT 0, weg INTEGER NOT NULL DEFAULT 0, "
                       "actief INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (ronde_id, slot))"),
        QStringLiteral("CREATE TRIGGER ronde_delete_rondebeurt AFTER DELETE ON ronde "
                       "BEGIN DELETE FROM rondebeurt WHERE ronde_id = OLD.id; END"),
    };
}

QStringList createVersion1(QSqlDatabase &) { return version1Statements(); }

// Steps[v] brings a database from version v to v + 1; a new version adds
// its migrateTo<N> at the end.
using MigrationStep = QStringList (*)(QSqlDatabase &);
const QList<MigrationStep> Steps = {&createVersion1, &migrateTo2, &migrateTo3, &migrateTo4, &migrateTo5, &migrateTo6};
static_assert(SchemaVersion == 6, "every version needs its step in Steps");

// Keeps the file as it was before the first step, beside it and named after
// its version, e.g. netvoerderbase-versie1-2026-12-16.mdb. VACUUM INTO
// writes a consistent copy even while changes still sit in the write-ahead log.
QString copyAside(QSqlDatabase &db, int version)
{
    const QFileInfo file(db.databaseName());
    const QString date = platform::clock().localNow().date().toString(QStringLiteral("yyyy-MM-dd"));
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = QStringLiteral("%1/%2-versie%3-%4%5.%6")
                                      .arg(file.absolutePath(), file.completeBaseName())
                                      .arg(version)
                                      .arg(date, n > 1 ? QStringLiteral("-%1").arg(n) : QString(), file.suffix());
        if (QFileInfo::exists(candidate))
            continue;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("VACUUM INTO ?"));
        query.addBindValue(candidate);
        if (!query.exec())
            return QStringLiteral("de kopie %1 kon niet gemaakt worden: %2").arg(candidate, query.lastError().text());
        return QString();
    }
    return QStringLiteral("er is geen vrije naam voor een kopie naast het bestand");
}

} // namespace

QStringList rondeColumns()
{
    QStringList columns = {QStringLiteral("rondecall"), QStringLiteral("netvoerder"), QStringLiteral("datum")};
    for (const QString &field : SlotFields)
        for (int i = 0; i < SlotCount; ++i)
            columns << slotColumn(field, i);
    return columns;
}

QStringList qrzColumns()
{
    return {QStringLiteral("call"), QStringLiteral("naam"), QStringLiteral("adres"),
            QStringLiteral("postcode"), QStringLiteral("qth"), QStringLiteral("grid"),
            QStringLiteral("land"), QStringLiteral("telefoon"), QStringLiteral("email"),
            QStringLiteral("byzonderheden")};
}

QStringList notesColumns()
{
    QStringList columns;
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("n%1").arg(i);
    return columns;
}

QString slotColumn(const QString &field, int slotIndex)
{
    return field + QString::number(slotIndex + 1);
}

namespace {

struct PromisedTable {
    QString name;
    QStringList columns;
};

// The tables and columns each version of the layout brings, from version 1 on.
QList<PromisedTable> promisedTables(int version)
{
    QList<PromisedTable> tables;
    if (version >= 1) {
        const QString key = QStringLiteral("id");
        tables << PromisedTable{RondeTable, QStringList{key} + rondeColumns()}
               << PromisedTable{QrzTable, QStringList{key} + qrzColumns()}
               << PromisedTable{NotesTable, QStringList{key} + notesColumns()};
    }
    if (version >= 3)
        tables << PromisedTable{QStringLiteral("aanmelding"),
                                {QStringLiteral("ronde_id"), QStringLiteral("slot"), QStringLiteral("call"),
                                 QStringLiteral("utc")}};
    if (version >= 4)
        tables << PromisedTable{QStringLiteral("rondegegevens"),
                                {QStringLiteral("ronde_id"), QStringLiteral("frequentie"), QStringLiteral("eenheid"),
                                 QStringLiteral("band"), QStringLiteral("mode"), QStringLiteral("begin")}};
    if (version >= 5)
        tables << PromisedTable{CallbookCacheTable,
                                {QStringLiteral("call"), QStringLiteral("naam"), QStringLiteral("qth"),
                                 QStringLiteral("grid"), QStringLiteral("land"), QStringLiteral("opgehaald")}};
    if (version >= 6)
        tables << PromisedTable{QStringLiteral("rondebeurt"),
                                {QStringLiteral("ronde_id"), QStringLiteral("slot"), QStringLiteral("beurten"),
                                 QStringLiteral("weg"), QStringLiteral("actief")}};
    return tables;
}

} // namespace

QStringList missingSchemaParts(QSqlDatabase &db, int version)
{
    QStringList missing;
    QSqlQuery query(db);
    for (const PromisedTable &table : promisedTables(version)) {
        // table_xinfo names the columns without reading a single row.
        query.prepare(QStringLiteral("SELECT name FROM pragma_table_xinfo(?)"));
        query.addBindValue(table.name);
        if (!query.exec()) {
            missing << QStringLiteral("tabel %1 is niet leesbaar (%2)").arg(table.name, query.lastError().text());
            continue;
        }
        QSet<QString> present;
        while (query.next())
            present.insert(query.value(0).toString().toLower());
        if (present.isEmpty()) {
            missing << QStringLiteral("tabel %1 ontbreekt").arg(table.name);
            continue;
        }
        QStringList absent;
        for (const QString &column : table.columns)
            if (!present.contains(column))
                absent << column;
        if (absent.size() == 1)
            missing << QStringLiteral("kolom %1 ontbreekt in tabel %2").arg(absent.first(), table.name);
        else if (absent.size() > 1)
            missing << QStringLiteral("kolommen %1 ontbreken in tabel %2")
                           .arg(absent.join(QStringLiteral(", ")), table.name);
    }
    return missing;
}

QString migrate(QSqlDatabase &db, QSqlError *failure)
{
    const auto failed = [failure](const QSqlError &error) {
        if (failure)
            *failure = error;
        return error.text();
    };
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failed(query.lastError());
    const int version = query.value(0).toInt();
    if (version >= SchemaVersion)
        return QString();
    if (version < 0)   // no step leads from a version never written; Database::open names it
        return QStringLiteral("versie %1 van de gegevens is onbekend").arg(version);
    query.finish();
    if (version > 0) {
        const QString copyError = copyAside(db, version);
        if (!copyError.isEmpty())
            return copyError;
    }

    if (!db.transaction())
        return failed(db.lastError());
    for (int v = version; v < SchemaVersion; ++v) {
        for (const QString &statement : Steps.at(v)(db)) {
            if (!query.exec(statement)) {
                const QSqlError error = query.lastError();
                db.rollback();
                return failed(error);
            }
        }
    }
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion))) {
        const QSqlError error = query.lastError();
        db.rollback();
        return failed(error);
    }
    if (!db.commit())
        return failed(db.lastError());
    return QString();
}

} // namespace store
