// What handing the club database's reads to the watch's thread costs: one
// read of the live claim through ClubWatch (a queued call to its thread and
// a queued answer back, the window's event loop running meanwhile) against
// the same read made directly on the calling thread, on the same server.
//
// Needs a PostgreSQL server: NETVOERDER_TEST_PG names a file with its
// address, as tests/support/pgcluster.sh start FILE writes it.

#include "clubserver.h"
#include "store/clubwatch.h"
#include "store/database.h"
#include "store/seats.h"
#include "store/serveraddress.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const store::ServerAddress &server()
{
    static const store::ServerAddress address = testsupport::freshClubDatabase(QStringLiteral("nv_bench_club"));
    return address;
}

// The anchor: the claim read on this thread, as the window did before.
void BM_ClaimReadDirect(benchmark::State &state)
{
    QString error;
    auto database = store::Database::openServer(server(), &error);
    if (!database)
        qFatal("%s", qPrintable(error));
    store::Seats seats(*database, QStringLiteral("bench/direct"));
    for (auto _ : state)
        benchmark::DoNotOptimize(seats.liveRound());
}
BENCHMARK(BM_ClaimReadDirect)->Unit(benchmark::kMicrosecond);

// The same read asked of the watch's thread and answered by a queued signal.
void BM_ClaimReadThroughWatch(benchmark::State &state)
{
    store::ClubWatch watch(server(), QStringLiteral("bench/watch"));
    int answers = 0;
    QObject::connect(&watch, &store::ClubWatch::claimRead, [&answers] { ++answers; });
    watch.start();
    while (answers == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        const int before = answers;
        watch.pollNow();
        while (answers == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(BM_ClaimReadThroughWatch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
