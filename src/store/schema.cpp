#include "store/schema.h"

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

QStringList createVersion1()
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

// migrations[v] brings a database from version v to v + 1.
const QList<QStringList (*)()> Migrations = {&createVersion1};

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

    if (!db.transaction())
        return failed(db.lastError());
    for (int v = version; v < SchemaVersion; ++v) {
        for (const QString &statement : Migrations.at(v)()) {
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
