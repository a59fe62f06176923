#include "store/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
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

// Version 2 changes nothing in these tables.
QStringList migrateTo2()
{
    return {};
}

// Check-in times: one row per filled slot of a round, keyed by the round's
// hidden id and the 1-based slot; the call is kept to tell whether the time
// still belongs to the call in that slot. Deleting a round forgets its times.
QStringList migrateTo3()
{
    return {
        QStringLiteral("CREATE TABLE aanmelding (ronde_id INTEGER NOT NULL, slot INTEGER NOT NULL, "
                       "\"call\" TEXT NOT NULL, utc TEXT NOT NULL, PRIMARY KEY (ronde_id, slot))"),
        QStringLiteral("CREATE TRIGGER ronde_delete_aanmelding AFTER DELETE ON ronde "
                       "BEGIN DELETE FROM aanmelding WHERE ronde_id = OLD.id; END"),
    };
}

// migrations[v] brings a database from version v to v + 1.
const QList<QStringList (*)()> Migrations = {&createVersion1, &migrateTo2, &migrateTo3};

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

QString migrate(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return query.lastError().text();
    const int version = query.value(0).toInt();
    if (version >= SchemaVersion)
        return QString();

    if (!db.transaction())
        return db.lastError().text();
    for (int v = version; v < SchemaVersion; ++v) {
        for (const QString &statement : Migrations.at(v)()) {
            if (!query.exec(statement)) {
                const QString error = query.lastError().text();
                db.rollback();
                return error;
            }
        }
    }
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion))) {
        const QString error = query.lastError().text();
        db.rollback();
        return error;
    }
    if (!db.commit())
        return db.lastError().text();
    return QString();
}

} // namespace store
