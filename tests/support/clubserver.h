#pragma once

// For tests against the throwaway PostgreSQL server that CTest starts
// (tests/support/pgcluster.sh); its address is in the file named by the
// environment variable NETVOERDER_TEST_PG.

#include "store/database.h"
#include "store/serveraddress.h"
#include "store/serverprobe.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace testsupport {

// The address of the server's maintenance database "postgres".
inline store::ServerAddress testServer()
{
    QFile file(QString::fromLocal8Bit(qgetenv("NETVOERDER_TEST_PG")));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("No test server: NETVOERDER_TEST_PG does not name the file written by pgcluster.sh");
    store::ServerAddress address;
    QString error;
    if (!store::ServerAddress::parse(QString::fromUtf8(file.readAll()), &address, &error))
        qFatal("%s", qPrintable(error));
    return address;
}

// Runs one statement in a database, past the program's own checks; the
// first value of its first row, or a null value when it gave no row.
inline QVariant execIn(const store::ServerAddress &server, const QString &statement)
{
    QVariant first;
    const QString name = QStringLiteral("admin-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.user);
        db.setDatabaseName(server.databaseName);
        if (!db.open())
            qFatal("Test server not reachable: %s", qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        if (!query.exec(statement))
            qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        if (query.isSelect() && query.next())
            first = query.value(0);
    }
    QSqlDatabase::removeDatabase(name);
    return first;
}

// Runs one statement in the maintenance database.
inline void adminExec(const QString &statement)
{
    execIn(testServer(), statement);
}

// An empty club database of the given name (letters, digits and '_'),
// made afresh; its address.
inline store::ServerAddress freshClubDatabase(const QString &name)
{
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
    adminExec(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    store::ServerAddress address = testServer();
    address.databaseName = name;
    return address;
}

inline std::unique_ptr<store::Database> openClub(const store::ServerAddress &address)
{
    QString error;
    auto db = store::Database::openServer(address, &error);
    if (!db)
        qWarning() << error;
    return db;
}

// The club database as the program's start opens it for the window: the
// connection on a thread of its own, each statement waited for briefly.
inline std::unique_ptr<store::Database> openForWindow(const store::ServerAddress &club, QString *error)
{
    store::ServerProbe probe(club);
    bool answered = false;
    bool reachable = false;
    QObject::connect(&probe, &store::ServerProbe::answered, [&](bool ok, const QString &why) {
        answered = true;
        reachable = ok;
        *error = why;
    });
    probe.start();
    if (!QTest::qWaitFor([&] { return answered; }, 30000))
        *error = QStringLiteral("the club database did not answer");
    return reachable ? probe.takeDatabase() : nullptr;
}

} // namespace testsupport
