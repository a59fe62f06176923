/*
 * Gives the directory tests a real database file, a quick way to fill table qrz and a way to read
 * it back past the code under test. Positions count from zero in order of id, so the first station
 * inserted into an empty table is position 0.
 */
#pragma once

#include "store/database.h"
#include "store/schema.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>
#include <memory>

// A station given by some of its columns; the others stay empty.
using Station = QHash<QString, QString>;

inline std::unique_ptr<store::Database> openDatabase(const QString &folder)
{
    QString error;
    auto db = store::Database::open(folder + QStringLiteral("/") + store::DatabaseFileName, &error);
    if (!db)
        qWarning() << error;
    return db;
}

// Adds stations behind the existing ones, straight into table qrz.
inline void insertStations(store::Database &db, const QList<Station> &stations)
{
    const QStringList columns = store::qrzColumns();
    QSqlQuery query(db.sql());
    db.sql().transaction();
    // The column names are quoted and joined once, with one question mark per column, so the
    // values are bound in the order of qrzColumns().
    query.prepare(QStringLiteral("INSERT INTO qrz (\"%1\") VALUES (%2)")
                      .arg(columns.join(QStringLiteral("\", \"")),
                           QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    for (const Station &station : stations) {
        for (const QString &column : columns) {
            const QString value = station.value(column);
            // A missing column gives a null QString, which Qt would bind as SQL NULL; the empty
            // text is stored instead.
            query.addBindValue(value.isNull() ? QStringLiteral("") : value);
        }
        QVERIFY2(query.exec(), qPrintable(query.lastQuery()));
    }
    db.sql().commit();
}

inline QString storedValue(store::Database &db, int position, const QString &column)
{
    QSqlQuery query(db.sql());
    query.prepare(QStringLiteral("SELECT \"%1\" FROM qrz ORDER BY id LIMIT 1 OFFSET ?").arg(column));
    query.addBindValue(position);
    if (!query.exec() || !query.next())
        return QStringLiteral("(geen station)");
    return query.value(0).toString();
}
