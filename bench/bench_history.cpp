// The statistics window's figures for 10 000 rounds must be ready in under
// 200 ms: reading who attended which round, reading every round's date and
// counting per station and per round. The anchor is the same query stepped
// through with SQLite's own C interface on the same file.

#include "history/attendance.h"
#include "round/calendar.h"
#include "store/database.h"
#include "store/historystore.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int RoundCount = 10000;
constexpr int StationPool = 250;

struct GeneratedRounds {
    QTemporaryDir folder;
    std::unique_ptr<store::Database> database;
    QString sql;

    GeneratedRounds()
    {
        QString error;
        database = store::Database::open(folder.filePath(store::DatabaseFileName), &error);
        if (!database)
            qFatal("%s", qPrintable(error));
        QStringList columns = {QStringLiteral("datum")};
        for (const QString &field : {QStringLiteral("call"), QStringLiteral("luis")})
            for (int i = 0; i < store::RoundSlots; ++i)
                columns << store::slotColumn(field, i);
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        database->sql().transaction();
        QSqlQuery insert(database->sql());
        insert.prepare(QStringLiteral("INSERT INTO ronde (%1) VALUES (%2)")
                           .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        const QDate first(2000, 1, 3);
        for (int r = 0; r < RoundCount; ++r) {
            // One round a day, one in a hundred with a date nobody can read.
            insert.addBindValue(r % 100 == 99 ? QStringLiteral("onbekend") : ronde::longDate(first.addDays(r)));
            const int participants = 5 + r % 20;
            for (int i = 0; i < store::RoundSlots; ++i)
                insert.addBindValue(i < participants ? QStringLiteral("PA%1X").arg((r * 7 + i * 13) % StationPool)
                                                     : QString(QStringLiteral("")));
            for (int i = 0; i < store::RoundSlots; ++i)
                insert.addBindValue(i < participants && i % 6 == 5 ? 1 : 0);
            if (!insert.exec())
                qFatal("insert failed");
        }
        database->sql().commit();
        sql = store::roundCallsQuery();
    }
};

GeneratedRounds &generated()
{
    static GeneratedRounds rounds;
    return rounds;
}

void BM_StatisticsFigures(benchmark::State &state)
{
    GeneratedRounds &g = generated();
    for (auto _ : state) {
        const QVector<store::RoundCalls> rounds = store::readRoundCalls(*g.database);
        const history::Attendance figures = history::computeAttendance(rounds, QDate(2000, 1, 1), QDate(2030, 12, 31));
        if (figures.roundsInPeriod + figures.undatedRounds != RoundCount)
            state.SkipWithError("rounds lost");
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_StatisticsFigures)->Unit(benchmark::kMillisecond);

// The anchor: the same query through SQLite's C interface, every value read.
void BM_RawSqliteAnchor(benchmark::State &state)
{
    GeneratedRounds &g = generated();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(g.database->path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("open failed");
    const QByteArray sql = g.sql.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        qint64 bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            bytes += sqlite3_column_int64(statement, 0) + sqlite3_column_int64(statement, 3);
            for (int c = 1; c < 3; ++c)
                bytes += sqlite3_column_bytes(statement, c) + (sqlite3_column_text(statement, c) != nullptr);
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteAnchor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
