// What one check-in costs the file store as the program runs it now: the
// live round's request, the check-in time that follows its event, and the
// save, which writes the round and its time in one transaction. Reported
// per check-in as counters (statements, transactions), and timed against
// its anchor in the same run: one UPDATE of one column of the round in
// SQLite's own autocommit, the least a check-in can write. A second one
// gives the station checked in a turn before the save (the turn goes in
// the save's transaction), a third gives turns and away marks alone, each
// saved by itself, and a fourth begins new rounds: the first write of each
// with its check-in time.

#include "fakeplatform.h"
#include "history/checkintimes.h"
#include "round/liveround.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"
#include "store/sqliteconnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <sqlite3.h>

namespace {

// Counts the statements a connection runs, and its transactions: each
// BEGIN, and each writing statement run outside one (its own autocommit).
struct StatementCount {
    long statements = 0;
    long transactions = 0;
};

int countStatement(unsigned, void *context, void *statement, void *)
{
    auto *count = static_cast<StatementCount *>(context);
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    ++count->statements;
    const char *sql = sqlite3_sql(stmt);
    const bool begins = sql && sqlite3_strnicmp(sql, "BEGIN", 5) == 0;
    if (begins || (!sqlite3_stmt_readonly(stmt) && sqlite3_get_autocommit(sqlite3_db_handle(stmt))))
        ++count->transactions;
    return 0;
}

struct Net {
    testsupport::FakePlatform fakes;
    QTemporaryDir dir;
    std::unique_ptr<store::Database> db;
    std::unique_ptr<store::RecordSet> rounds;
    std::unique_ptr<ronde::LiveRound> live;
    std::unique_ptr<history::CheckInTimes> times;

    Net()
    {
        QString error;
        db = store::Database::open(QDir(dir.path()).filePath(store::DatabaseFileName), &error);
        rounds = std::make_unique<store::RecordSet>(*db, store::RondeTable, store::rondeColumns());
        rounds->open();
        live = std::make_unique<ronde::LiveRound>(*rounds, [](const QString &) { return true; });
        times = std::make_unique<history::CheckInTimes>(*db, *live);
        live->setCheckInTimeSource([this](int row) { return times->timeOf(row); });
        live->beginNew();
        live->begin();
        live->fillNewRound(QStringLiteral("PA0NET"), QStringLiteral("Kees"), QStringLiteral("maandag 04 januari 2027"));
        live->saveNow();
    }
};

// Times WORK on a fresh net (made ready by PREPARE, untimed) and counts the
// statements and transactions it runs, reported per one of its COUNT changes.
template <typename Prepare, typename Work>
void countedRun(benchmark::State &state, const char *unit, int changes, Prepare prepare, Work work)
{
    StatementCount count;
    for (auto _ : state) {
        state.PauseTiming();
        auto net = std::make_unique<Net>();
        prepare(*net);
        sqlite3 *handle = store::sqliteConnection(net->db->sql());
        count = {};
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, countStatement, &count);
        state.ResumeTiming();
        work(*net);
        state.PauseTiming();
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        net.reset();
        state.ResumeTiming();
    }
    state.counters[std::string("statements_per_") + unit] = double(count.statements) / changes;
    state.counters[std::string("transactions_per_") + unit] = double(count.transactions) / changes;
    state.SetItemsProcessed(state.iterations() * changes);
}

void nothingFirst(Net &) {}

constexpr int CheckIns = ronde::SlotCount - 1;

void BM_CheckInAsTheProgramRunsIt(benchmark::State &state)
{
    countedRun(state, "checkin", CheckIns, nothingFirst, [](Net &net) {
        for (int i = 1; i < ronde::SlotCount; ++i) {
            net.live->checkIn(QStringLiteral("PD%1ABC").arg(i));
            net.live->saveNow();
        }
    });
}
BENCHMARK(BM_CheckInAsTheProgramRunsIt)->Unit(benchmark::kMillisecond);

// A check-in, its save and a turn to the station checked in, as a net runs.
void BM_CheckInAndTurn(benchmark::State &state)
{
    countedRun(state, "checkin", CheckIns, nothingFirst, [](Net &net) {
        for (int i = 1; i < ronde::SlotCount; ++i) {
            net.live->checkIn(QStringLiteral("PD%1ABC").arg(i));
            net.live->giveTurn(i);
            net.live->saveNow();
        }
    });
}
BENCHMARK(BM_CheckInAndTurn)->Unit(benchmark::kMillisecond);

// A turn, or an away mark, given in a full round and saved by itself.
void BM_TurnOrMarkAlone(benchmark::State &state)
{
    const auto fullRound = [](Net &net) {
        for (int i = 1; i < ronde::SlotCount; ++i)
            net.live->checkIn(QStringLiteral("PD%1ABC").arg(i));
        net.live->saveNow();
    };
    countedRun(state, "change", CheckIns, fullRound, [](Net &net) {
        for (int i = 1; i < ronde::SlotCount; ++i) {
            if (i % 2)
                net.live->giveTurn(i);
            else
                net.live->markAway(i, true);
            net.live->saveNow();
        }
    });
}
BENCHMARK(BM_TurnOrMarkAlone)->Unit(benchmark::kMillisecond);

// A new round begun with the controller in slot 1: the round's first write
// (INSERT) with its check-in time, per round.
void BM_NewRoundFirstSave(benchmark::State &state)
{
    constexpr int Rounds = 10;
    countedRun(state, "round", Rounds, nothingFirst, [](Net &net) {
        for (int i = 0; i < Rounds; ++i) {
            net.live->beginNew();
            net.live->begin();
            net.live->fillNewRound(QStringLiteral("PA0NET"), QStringLiteral("Kees"),
                                   QStringLiteral("maandag 04 januari 2027"));
            net.live->saveNow();
        }
    });
}
BENCHMARK(BM_NewRoundFirstSave)->Unit(benchmark::kMillisecond);

// The anchor: one UPDATE of a call column per check-in, in autocommit.
void BM_OneUpdatePerCheckIn(benchmark::State &state)
{
    long checkIns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto net = std::make_unique<Net>();
        sqlite3 *handle = store::sqliteConnection(net->db->sql());
        sqlite3_stmt *update = nullptr;
        sqlite3_prepare_v2(handle, "UPDATE ronde SET call2 = ? WHERE id = ?", -1, &update, nullptr);
        const qint64 id = net->live->liveId();
        state.ResumeTiming();
        for (int i = 1; i < ronde::SlotCount; ++i) {
            const QByteArray call = QStringLiteral("PD%1ABC").arg(i).toUtf8();
            sqlite3_bind_text(update, 1, call.constData(), int(call.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(update, 2, id);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        state.PauseTiming();
        sqlite3_finalize(update);
        checkIns = ronde::SlotCount - 1;
        net.reset();
        state.ResumeTiming();
    }
    state.counters["statements_per_checkin"] = 1;
    state.counters["transactions_per_checkin"] = 1;
    state.SetItemsProcessed(state.iterations() * checkIns);
}
BENCHMARK(BM_OneUpdatePerCheckIn)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
