// The help during a net at 10 000 rounds, each figure beside its anchor in
// the same run:
// - the history read once at the start of a net (the stored rounds' calls,
//   the first-timers' index and the regulars) against SQLite itself stepping
//   the same statement and taking the same texts;
// - the work after a check-in (the regulars not yet in, their lines, whether
//   the call is new) against one look-up of a call in a hash of the calls.
#include "history/firsttimers.h"
#include "history/nethistory.h"
#include "history/regulars.h"
#include "round/calendar.h"
#include "store/database.h"
#include "store/historystore.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int RoundCount = 10000;
constexpr int StationPool = 250;

struct History {
    QTemporaryDir folder;
    std::unique_ptr<store::Database> database;

    History()
    {
        QString error;
        database = store::Database::open(folder.filePath(store::DatabaseFileName), &error);
        if (!database)
            qFatal("%s", qPrintable(error));
        QStringList columns = {QStringLiteral("datum"), QStringLiteral("rondecall")};
        for (int i = 0; i < store::RoundSlots; ++i)
            columns << store::slotColumn(QStringLiteral("call"), i);
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        database->sql().transaction();
        QSqlQuery insert(database->sql());
        insert.prepare(QStringLiteral("INSERT INTO ronde (%1) VALUES (%2)")
                           .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        const QDate first(2000, 1, 3);
        for (int r = 0; r < RoundCount; ++r) {
            insert.addBindValue(ronde::longDate(first.addDays(r)));
            insert.addBindValue(QStringLiteral("PA0NET"));
            const int participants = 5 + r % 20;
            for (int i = 0; i < store::RoundSlots; ++i)
                insert.addBindValue(i == 0 ? QStringLiteral("PA0NET")
                                    : i < participants ? QStringLiteral("PA%1X").arg((r * 7 + i * 13) % StationPool)
                                                       : QString(QStringLiteral("")));
            if (!insert.exec())
                qFatal("insert");
        }
        database->sql().commit();
    }
};

History &generated()
{
    static History made;
    return made;
}

// Anchor: SQLite steps the statement the history is read with and takes
// its two texts a row.
void BM_RawReadOfTheRoundsCalls(benchmark::State &state)
{
    const QByteArray path = generated().folder.filePath(store::DatabaseFileName).toUtf8();
    const QByteArray sql = store::roundCallsQuery().toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            bytes += size_t(sqlite3_column_bytes(statement, 1)) + size_t(sqlite3_column_bytes(statement, 2));
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 2));
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawReadOfTheRoundsCalls)->Unit(benchmark::kMillisecond);

// The program at the start of a net: the history read, the first-timers'
// index made, the regulars found.
void BM_HistoryReadAtNetStart(benchmark::State &state)
{
    history::NetHistory net(*generated().database);
    for (auto _ : state) {
        net.reload();
        benchmark::DoNotOptimize(history::findRegulars(net.rounds(), -1, QStringLiteral("PA0NET"), {}));
    }
}
BENCHMARK(BM_HistoryReadAtNetStart)->Unit(benchmark::kMillisecond);

// The list of regulars from the history, as the figure names it:
// the stored rounds read and the regulars found.
void BM_RegularsListFromHistory(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            history::findRegulars(store::readRoundCalls(*generated().database), -1, QStringLiteral("PA0NET"), {}));
}
BENCHMARK(BM_RegularsListFromHistory)->Unit(benchmark::kMillisecond);

// Of that: the read alone, and the first-timers' index alone.
void BM_ReadAlone(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(store::readRoundCalls(*generated().database));
}
BENCHMARK(BM_ReadAlone)->Unit(benchmark::kMillisecond);

void BM_FirstTimersIndexAlone(benchmark::State &state)
{
    const auto rounds = store::readRoundCalls(*generated().database);
    for (auto _ : state)
        benchmark::DoNotOptimize(history::FirstTimers(rounds));
}
BENCHMARK(BM_FirstTimersIndexAlone)->Unit(benchmark::kMillisecond);

// Anchor for a check-in: one call looked up among the calls of the history.
void BM_OneCallInAHash(benchmark::State &state)
{
    QSet<QString> calls;
    for (int i = 0; i < StationPool; ++i)
        calls.insert(QStringLiteral("PA%1X").arg(i));
    const QString call = QStringLiteral("PA17X");
    for (auto _ : state)
        benchmark::DoNotOptimize(calls.contains(call));
}
BENCHMARK(BM_OneCallInAHash)->Unit(benchmark::kMicrosecond);

// After a check-in: the list worked out again for a round of 20 and its
// lines made, and the new call asked about.
void BM_ListAfterACheckIn(benchmark::State &state)
{
    history::NetHistory net(*generated().database);
    net.reload();
    QStringList inRound;
    for (int i = 0; i < 20; ++i)
        inRound << QStringLiteral("PA%1X").arg(i * 3);
    for (auto _ : state) {
        const auto regulars = history::notCheckedIn(
            history::findRegulars(net.rounds(), -1, QStringLiteral("PA0NET"), {}), inRound);
        QStringList lines;
        for (const auto &station : regulars)
            lines << history::regularLine(station, QStringLiteral("JAN"));
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(net.firstTimers().isFirstTime(QStringLiteral("PD9NEW"), -1, QDate(2030, 1, 1)));
    }
}
BENCHMARK(BM_ListAfterACheckIn)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    generated();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
