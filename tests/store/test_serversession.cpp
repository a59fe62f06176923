#include "clubserver.h"
#include "eventloop.h"
#include "ownserver.h"
#include "store/database.h"
#include "store/serversession.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace store;

// The club connection the window's thread uses: statements run on a thread
// of their own and come back as the server's own driver gives them, and a
// server that does not answer holds the calling thread up only briefly.
class ServerSessionTest : public QObject {
    Q_OBJECT

private slots:
    void statementsTransactionsAndValuesComeBackAsTheServerGivesThem()
    {
        const ServerAddress club = testsupport::freshClubDatabase("nv_sessie");
        QString error;
        auto database = testsupport::openForWindow(club, &error);
        QVERIFY2(database, qPrintable(error));
        QSqlDatabase &sql = database->sql();
        QSqlQuery query(sql);
        QVERIFY(query.exec("CREATE TABLE proef (id serial PRIMARY KEY, naam text, getal bigint, waar boolean)"));
        QVERIFY(query.prepare("INSERT INTO proef (naam, getal, waar) VALUES (?, ?, ?)"));
        const QList<QVariantList> rows{{"Jan", 7, true}, {QVariant(), 1LL << 40, false}, {"'; DROP TABLE proef; --", -1, true}};
        for (const QVariantList &row : rows) {
            for (const QVariant &value : row)
                query.addBindValue(value);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        QCOMPARE(query.lastInsertId().toLongLong(), 3);

        // A transaction rolled back leaves nothing; one committed stays.
        QVERIFY(sql.transaction());
        QVERIFY(query.exec("DELETE FROM proef"));
        QCOMPARE(query.numRowsAffected(), 3);
        QVERIFY(sql.rollback());
        QVERIFY(sql.transaction());
        QVERIFY(query.exec("UPDATE proef SET getal = getal + 1 WHERE naam = 'Jan'"));
        QVERIFY(sql.commit());

        QVERIFY(query.exec("SELECT naam, getal, waar FROM proef ORDER BY id"));
        QCOMPARE(query.size(), 3);
        QCOMPARE(query.record().fieldName(1), QStringLiteral("getal"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Jan"));
        QCOMPARE(query.value(1).toLongLong(), 8);
        QCOMPARE(query.value(2).toBool(), true);
        QVERIFY(query.next());
        QVERIFY(query.isNull(0));
        QCOMPARE(query.value(1).toLongLong(), 1LL << 40);
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("'; DROP TABLE proef; --"));
        QVERIFY(!query.next());

        // The server's own refusal comes back as its driver words it.
        QVERIFY(!query.exec("SELECT nergens FROM proef"));
        QVERIFY(query.lastError().text().contains("nergens"));
        QVERIFY(!isNoTimelyAnswer(query.lastError().text()));
        QVERIFY(query.exec("SELECT count(*) FROM proef"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 3);
    }

    // Paused, the server answers nothing: the calling thread waits briefly,
    // is told so in words that read as a lost connection, and is not made
    // to wait again behind the statement still out. Once the server answers,
    // the window hears it, and the same read asked again is answered at once
    // from what came late, even if the server is paused once more.
    void aPausedServerHoldsTheCallerUpBrieflyAndItsLateAnswerIsKept()
    {
        testsupport::OwnServer server;
        QVERIFY(server.started());
        const ServerAddress club = server.clubDatabase("nv_sessie_stil");
        QString error;
        auto database = testsupport::openForWindow(club, &error);
        QVERIFY2(database, qPrintable(error));
        testsupport::execIn(club, "CREATE TABLE proef (id integer, naam text)");
        testsupport::execIn(club, "INSERT INTO proef VALUES (1, 'Jan'), (2, 'Piet')");
        int caughtUp = 0;
        QObject context;
        database->whenCaughtUp(&context, [&caughtUp] { ++caughtUp; });
        const auto read = [&](QString *name) {
            QSqlQuery query(database->sql());
            query.prepare("SELECT naam FROM proef WHERE id = ?");
            query.addBindValue(2);
            const bool ok = query.exec() && query.next();
            *name = ok ? query.value(0).toString() : query.lastError().text();
            return ok;
        };
        QString answer;
        QVERIFY(read(&answer));

        QVERIFY(server.freeze());
        QElapsedTimer waited;
        waited.start();
        const bool first = read(&answer);
        const qint64 firstWait = waited.restart();
        const bool second = read(&answer);
        const qint64 secondWait = waited.elapsed();
        QVERIFY(server.thaw());
        QVERIFY(!first && !second);
        QVERIFY(isNoTimelyAnswer(answer));
        QVERIFY(isConnectionLoss(answer));
        qInfo("first read waited %lld ms, the next one %lld ms", firstWait, secondWait);
        QVERIFY2(firstWait < 1000 && secondWait < 1000, qPrintable(QString::number(firstWait)));

        QTRY_COMPARE_WITH_TIMEOUT(caughtUp, 1, 10000);
        QVERIFY(server.freeze());
        const bool fromLate = read(&answer);
        QVERIFY(server.thaw());
        QVERIFY(fromLate);
        QCOMPARE(answer, QStringLiteral("Piet"));
        QVERIFY(read(&answer));
        QCOMPARE(answer, QStringLiteral("Piet"));
    }

    // A statement the server never answers is ended at its socket after a
    // few seconds; the next one connects again and works once the server does.
    void aStatementTheServerNeverAnswersIsEndedAndTheConnectionMadeAgain()
    {
        testsupport::OwnServer server;
        QVERIFY(server.started());
        const ServerAddress club = server.clubDatabase("nv_sessie_hangt");
        QString error;
        auto database = testsupport::openForWindow(club, &error);
        QVERIFY2(database, qPrintable(error));
        int caughtUp = 0;
        QObject context;
        database->whenCaughtUp(&context, [&caughtUp] { ++caughtUp; });
        QVERIFY(server.freeze());
        QSqlQuery query(database->sql());
        QVERIFY(!query.exec("SELECT 1"));
        // Ended by closing its connection: the window hears the statement is done.
        const qint64 ended = testsupport::timeUntil([&] { return caughtUp > 0; }, 3 * HungStatementMs);
        QVERIFY(server.thaw());
        QVERIFY2(ended >= 0, "the hung statement was never ended");
        QTRY_VERIFY_WITH_TIMEOUT(query.exec("SELECT 1") && query.next(), 20000);
        QCOMPARE(query.value(0).toInt(), 1);
    }
};

QTEST_MAIN(ServerSessionTest)
#include "test_serversession.moc"
