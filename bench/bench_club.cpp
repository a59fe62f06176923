// What handing the club database's reads to the watch's thread costs: one
// read of the live claim through ClubWatch (a queued call to its thread and
// a queued answer back, the window's event loop running meanwhile) against
// the same read made directly on the calling thread, on the same server.
//
// Needs a PostgreSQL server: NETVOERDER_TEST_PG names a file with its
// address, as tests/support/pgcluster.sh start FILE writes it.

#include "app/storechoice.h"
#include "clubserver.h"
#include "eventloop.h"
#include "fakeplatform.h"
#include "silentlistener.h"
#include "history/checkintimes.h"
#include "history/roundfacts.h"
#include "round/liveround.h"
#include "store/clubwatch.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/roundwriter.h"
#include "store/schema.h"
#include "store/seats.h"
#include "store/serveraddress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QVariant>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

qint64 skipped_ = 0;   // transactions of untimed set-up inside a benchmark's loop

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


// --- the round's write: direct, or handed to the round writer's thread ----
//
// The anchor: one check-in written by RecordSet::update on the calling
// thread, as the window did before. Against it: the same change handed over
// to store::RoundWriter, timed until its queued "stored" answer is back (the
// whole trip), and the window's own share of it, the hand-over alone.

// A record set on a round of its own, for one benchmark.
std::unique_ptr<store::RecordSet> benchRound(store::Database &database)
{
    auto rounds = std::make_unique<store::RecordSet>(database, store::RondeTable, store::rondeColumns());
    rounds->open();
    rounds->addNew();
    rounds->setValue(QStringLiteral("rondecall"), QStringLiteral("PA3JAN"));
    if (!rounds->update())
        qFatal("%s", qPrintable(rounds->lastError()));
    return rounds;
}

QString benchCall(int n)
{
    return QStringLiteral("PD%1AA").arg(n % 100, 2, 10, QLatin1Char('0'));
}

void BM_RoundWriteDirect(benchmark::State &state)
{
    QString error;
    auto database = store::Database::openServer(server(), &error);
    if (!database)
        qFatal("%s", qPrintable(error));
    auto rounds = benchRound(*database);
    int n = 0;
    for (auto _ : state) {
        rounds->setValue(QStringLiteral("call2"), benchCall(++n));
        if (!rounds->update())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_RoundWriteDirect)->Unit(benchmark::kMicrosecond);

// A record set whose writes go to a round writer, and the count of its answers.
struct HandedOverRound {
    HandedOverRound()
    {
        QString error;
        database = store::Database::openServer(server(), &error);
        if (!database)
            qFatal("%s", qPrintable(error));
        rounds = benchRound(*database);
        writer = std::make_unique<store::RoundWriter>(server(), QStringLiteral("bench/writer"));
        QObject::connect(writer.get(), &store::RoundWriter::stored, [this] { ++stored; });
        store::RoundWriter *w = writer.get();
        rounds->setWriteHandOver({[w] { w->reserveKey(); }, [w] { return w->takeKey(); },
                                  [w](qint64 id, const QVariantList &values) { w->writeValues(id, values); },
                                  [w](qint64 id) { w->forget(id); }});
        writer->start();
    }
    void waitForAnswer(int before)
    {
        while (stored == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::unique_ptr<store::Database> database;
    std::unique_ptr<store::RecordSet> rounds;
    std::unique_ptr<store::RoundWriter> writer;
    int stored = 0;
};

void BM_RoundWriteThroughWriter(benchmark::State &state)
{
    HandedOverRound round;
    int n = 0;
    for (auto _ : state) {
        const int before = round.stored;
        round.rounds->setValue(QStringLiteral("call2"), benchCall(++n));
        round.rounds->update();
        round.waitForAnswer(before);
    }
}
BENCHMARK(BM_RoundWriteThroughWriter)->Unit(benchmark::kMicrosecond);

// The window's part: the hand-over alone, the answer waited for untimed.
void BM_RoundWriteHandOverOnly(benchmark::State &state)
{
    HandedOverRound round;
    int n = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        const int before = round.stored;
        clock.start();
        round.rounds->setValue(QStringLiteral("call2"), benchCall(++n));
        round.rounds->update();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        round.waitForAnswer(before);
    }
}
// A fixed count: each untimed answer takes milliseconds.
BENCHMARK(BM_RoundWriteHandOverOnly)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);


// --- a check-in on the club store, as the program runs it ----------------
//
// The live round over a record set on the server, its writes handed to the
// round's writer, the check-in times and the radio facts handed over with
// them. Each check-in is saved and waited for until the writer is idle.
// Counted: the writing transactions the server ran per check-in (its
// transaction ids used, less the one reading it takes). The anchor in the
// same run is BM_RoundWriteDirect: one UPDATE in autocommit per check-in.

qint64 serverTransactionId(store::Database &database)
{
    QSqlQuery query(database.sql());
    if (!query.exec(QStringLiteral("SELECT txid_current()")) || !query.next())
        qFatal("no transaction id");
    return query.value(0).toLongLong();
}

void BM_ClubCheckInAsTheProgramRunsIt(benchmark::State &state)
{
    QString error;
    auto database = store::Database::openServer(server(), &error);
    auto counter = store::Database::openServer(server(), &error);
    if (!database || !counter)
        qFatal("%s", qPrintable(error));
    store::RoundWriter writer(server(), QStringLiteral("bench/checkin"));
    store::RecordSet rounds(*database, store::RondeTable, store::rondeColumns());
    ronde::LiveRound live(rounds, ronde::LiveRound::FlagWriter());
    live.writeThrough(&writer);
    history::CheckInTimes times(*database, live);
    times.writeThrough(&writer);
    history::RoundFactsKeeper facts(*database, live, [] {
        return store::RoundFacts{QStringLiteral("145.575"), QStringLiteral("MHz"), QStringLiteral("2m"),
                                 QStringLiteral("FM"), QDateTime()};
    });
    facts.writeThrough(&writer);
    live.setCheckInTimeSource([&times](int row) { return times.timeOf(row); });
    writer.start();
    rounds.open();
    live.beginNew();
    live.begin();
    live.fillNewRound(QStringLiteral("PA0NET"), QStringLiteral("Kees"), QStringLiteral("maandag 04 januari 2027"));
    const auto settle = [&] {
        live.saveNow();
        while (rounds.isDirty() || !writer.isIdle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    settle();
    int slot = 1;
    long checkIns = 0;
    long refills = 0;
    const qint64 first = serverTransactionId(*counter);
    for (auto _ : state) {
        if (slot >= ronde::SlotCount) {
            // A full round: the next check-ins go into a new one, untimed.
            state.PauseTiming();
            const qint64 before = serverTransactionId(*counter);
            live.beginNew();
            live.begin();
            live.fillNewRound(QStringLiteral("PA0NET"), QStringLiteral("Kees"), QStringLiteral("maandag 04 januari 2027"));
            settle();
            slot = 1;
            const qint64 after = serverTransactionId(*counter);
            skipped_ += after - before;   // its writes and the read after them
            ++refills;
            state.ResumeTiming();
        }
        live.checkIn(QStringLiteral("PD%1ABC").arg(slot++));
        settle();
        ++checkIns;
    }
    const qint64 last = serverTransactionId(*counter);
    // Each read of the id takes one of its own; the new rounds' own are left out.
    const qint64 reads = 1 + refills;
    state.counters["server_transactions_per_checkin"] =
        double(last - first - reads - skipped_) / double(std::max<long>(checkIns, 1));
    skipped_ = 0;
    state.SetItemsProcessed(checkIns);
}
BENCHMARK(BM_ClubCheckInAsTheProgramRunsIt)->Unit(benchmark::kMillisecond)->Iterations(200);


// The club database opened directly on this thread, as before.
std::unique_ptr<store::Database> openDirect()
{
    QString error;
    auto database = store::Database::openServer(server(), &error);
    if (!database)
        qFatal("%s", qPrintable(error));
    return database;
}

// The club database as the program's start opens it for the window.
std::unique_ptr<store::Database> openAsTheStartDoes()
{
    QTemporaryDir folder;
    QString error;
    auto database = app::openChosenStore({QStringLiteral("netvoerder"), QStringLiteral("--database"), server().shown()},
                                         folder.path(), &error);
    if (!database)
        qFatal("%s", qPrintable(error));
    return database;
}

// --- the window's reads: direct, or handed to the session's thread --------
//
// The anchor: a stored round read by key on the calling thread, as the
// window did before. Against it: the same read through the connection the
// start opens for the window, whose statements run on a thread of their own
// and are kept prepared there.

void roundReads(benchmark::State &state, store::Database &database)
{
    {
        store::RecordSet rounds(database, store::RondeTable, store::rondeColumns());
        rounds.open();
        while (rounds.count() < 2) {
            rounds.addNew();
            rounds.setValue(QStringLiteral("rondecall"), QStringLiteral("PA3JAN"));
            rounds.update();
        }
    }
    store::RecordSet rounds(database, store::RondeTable, store::rondeColumns());
    rounds.open();
    int step = 0;
    for (auto _ : state) {
        if (!rounds.moveTo(++step % 2))
            state.SkipWithError(qPrintable(rounds.lastError()));
    }
}

void BM_RoundReadDirect(benchmark::State &state)
{
    roundReads(state, *openDirect());
}
BENCHMARK(BM_RoundReadDirect)->Unit(benchmark::kMicrosecond);

// The same row read by a statement prepared once on the calling thread, as
// the session's thread keeps it: what is left between the two is the
// hand-over itself.
void BM_RoundReadDirectPreparedOnce(benchmark::State &state)
{
    auto database = openDirect();
    QStringList columns;
    for (const QString &column : store::rondeColumns())
        columns << QLatin1Char('"') + column + QLatin1Char('"');
    QSqlQuery ids(database->sql());
    ids.exec(QStringLiteral("SELECT id FROM ronde ORDER BY id LIMIT 2"));
    QVector<qint64> keys;
    while (ids.next())
        keys << ids.value(0).toLongLong();
    QSqlQuery read(database->sql());
    read.setForwardOnly(true);
    read.prepare(QStringLiteral("SELECT %1 FROM ronde WHERE id = ?").arg(columns.join(QStringLiteral(", "))));
    int step = 0;
    for (auto _ : state) {
        read.addBindValue(keys.value(++step % 2));
        if (!read.exec() || !read.next())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read.value(0));
    }
}
BENCHMARK(BM_RoundReadDirectPreparedOnce)->Unit(benchmark::kMicrosecond);

void BM_RoundReadThroughSession(benchmark::State &state)
{
    roundReads(state, *openAsTheStartDoes());
}
BENCHMARK(BM_RoundReadThroughSession)->Unit(benchmark::kMicrosecond);

// The keys of a club directory of 50,000 stations, read as the directory
// window's first count does: direct, and through the window's connection
// thread (whose wait must cover it).
void directoryKeys(benchmark::State &state, store::Database &database)
{
    static bool filled = false;
    if (!filled) {
        auto admin = testsupport::openClub(server());
        QSqlQuery fill(admin->sql());
        fill.exec(QStringLiteral("DELETE FROM qrz"));
        // In parts: each statement of a club session must end within its time-out.
        for (int first = 1; first <= 50000; first += 2000)
            fill.exec(QStringLiteral("INSERT INTO qrz (call, naam) SELECT 'PD' || n, 'Naam ' || n "
                                     "FROM generate_series(%1, %2) AS n").arg(first).arg(first + 1999));
        filled = true;
    }
    for (auto _ : state) {
        store::RecordSet stations(database, store::QrzTable, store::qrzColumns());
        stations.open();
        if (stations.count() != 50000)
            state.SkipWithError(qPrintable(QStringLiteral("count %1: %2").arg(stations.count()).arg(stations.lastError())));
    }
}

void BM_DirectoryKeysDirect(benchmark::State &state)
{
    directoryKeys(state, *openDirect());
}
BENCHMARK(BM_DirectoryKeysDirect)->Unit(benchmark::kMillisecond);

void BM_DirectoryKeysThroughSession(benchmark::State &state)
{
    directoryKeys(state, *openAsTheStartDoes());
}
BENCHMARK(BM_DirectoryKeysThroughSession)->Unit(benchmark::kMillisecond);

// --- the start: the first connect, direct or tried on the probe's thread --
//
// The anchor: Database::openServer on the calling thread, as the start did
// before. Against it: the start's open through the probe (a connect on the
// probe's thread, then the real one here). The stall counters give the
// longest time the event loop went without running while the start waited
// on a server that never answers (a listener that accepts and stays silent).

void BM_StartOpenDirect(benchmark::State &state)
{
    for (auto _ : state) {
        QString error;
        auto database = store::Database::openServer(server(), &error);
        if (!database)
            state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_StartOpenDirect)->Unit(benchmark::kMillisecond);

void BM_StartOpenThroughProbe(benchmark::State &state)
{
    QTemporaryDir folder;
    const QStringList arguments{QStringLiteral("netvoerder"), QStringLiteral("--database"), server().shown()};
    for (auto _ : state) {
        QString error;
        auto database = app::openChosenStore(arguments, folder.path(), &error);
        if (!database)
            state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_StartOpenThroughProbe)->Unit(benchmark::kMillisecond);

// The event loop's longest stall while the start waits on a silent server.
void startStall(benchmark::State &state, bool throughProbe)
{
    testsupport::SilentListener listener;
    store::ServerAddress silent = server();
    silent.host = QStringLiteral("127.0.0.1");
    silent.port = listener.port();
    QTemporaryDir folder;
    const QStringList arguments{QStringLiteral("netvoerder"), QStringLiteral("--database"), silent.shown()};
    testsupport::FakePlatform fake;   // the question after the failure is answered No
    qint64 longest = 0;
    for (auto _ : state) {
        fake.dialogs.answers.enqueue(platform::MessageAnswer::No);
        longest = std::max(longest, testsupport::longestStallDuring(50, [&] {
            QString error;
            if (throughProbe) {
                app::openChosenStore(arguments, folder.path(), &error);
            } else {
                store::Database::openServer(silent, &error);
            }
        }));
    }
    state.counters["longest_stall_ms"] = double(longest);
}
void BM_StartStallDirect(benchmark::State &state) { startStall(state, false); }
void BM_StartStallThroughProbe(benchmark::State &state) { startStall(state, true); }
BENCHMARK(BM_StartStallDirect)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartStallThroughProbe)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
