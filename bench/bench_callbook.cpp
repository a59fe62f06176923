// The online callbook's cost to the window, each against its anchor in the
// same run:
//   - the window thread's own work for one callbook lookup (the hand-over
//     to the client's thread and, when the tests' server on 127.0.0.1 has
//     answered, the fill of the slot), in CPU time of the window's thread,
//     against the plain HAM-lijst lookup of a known call with its fill;
//   - the longest stall of the window's event loop while two check-ins are
//     looked up at a server that accepts and never answers, against the
//     same with the server answering.
//
//   ./bench_callbook

#include "callbook/callbooklookups.h"
#include "callbookserver.h"
#include "directory/directory.h"
#include "eventloop.h"
#include "fakeplatform.h"
#include "geo/locatorpanel.h"
#include "round/liveround.h"
#include "round/stationfill.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>
#include <memory>

namespace {

std::map<std::string, double> figures;

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

QString callOf(int i)
{
    return QStringLiteral("PA%1X%2").arg(i % 10).arg(i, 4, 36, QLatin1Char('0')).toUpper();
}

// A program folder's store with a live round in entry mode.
struct Net {
    QTemporaryDir folder;
    std::unique_ptr<store::Database> database;
    std::unique_ptr<store::RecordSet> rounds;
    std::unique_ptr<ronde::LiveRound> live;
    Net()
    {
        QString error;
        database = store::Database::open(QDir(folder.path()).filePath(store::DatabaseFileName), &error);
        rounds = std::make_unique<store::RecordSet>(*database, store::RondeTable, store::rondeColumns());
        live = std::make_unique<ronde::LiveRound>(*rounds, [](const QString &) { return true; });
        rounds->open();
        live->beginNew();
    }
    // The slot the call goes to is emptied first: 30 slots serve every iteration.
    void makeRoom()
    {
        if (live->round().rows[29].call.isEmpty())
            return;
        for (int row = 0; row < ronde::SlotCount; ++row)
            live->emptySlot(row);
    }
};

QString home() { return QStringLiteral("JO32cd"); }

// The tests' callbook server on a thread of its own, so its work is not
// counted as the window's.
class ServerThread {
public:
    ServerThread(testsupport::CallbookServer::Behaviour behaviour, int stations)
    {
        thread_.start();
        anchor_.moveToThread(&thread_);
        QMetaObject::invokeMethod(&anchor_, [this, behaviour, stations] {
            server_ = new testsupport::CallbookServer;
            server_->behaviour = behaviour;
            for (int i = 0; i < stations; ++i)
                server_->stations.insert(callOf(i), {QStringLiteral("Jan"), QStringLiteral("Zwolle"),
                                                     QStringLiteral("JO32ce"), QStringLiteral("Netherlands")});
            address_ = server_->hamQthAddress();
        }, Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(&anchor_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    QUrl address() const { return QUrl(address_); }

private:
    QThread thread_;
    QObject anchor_;
    testsupport::CallbookServer *server_ = nullptr;
    QString address_;
};

// The anchor: a known call looked up in the HAM-lijst and its slot filled,
// as the change rule does.
void BM_DirectoryLookupAndFill(benchmark::State &state)
{
    Net net;
    {
        store::RecordSet stations(*net.database, store::QrzTable, store::qrzColumns());
        stations.open();
        for (int i = 0; i < 1000; ++i) {
            stations.addNew();
            stations.setValue(QStringLiteral("call"), callOf(i));
            stations.setValue(QStringLiteral("naam"), QStringLiteral("NAAM %1").arg(i));
            stations.setValue(QStringLiteral("qth"), QStringLiteral("ZWOLLE"));
            stations.setValue(QStringLiteral("grid"), QStringLiteral("JO32ce"));
            stations.update();
        }
    }
    directory::Directory stations(*net.database);
    stations.records().open();
    int i = 0;
    double total = 0;
    for (auto _ : state) {
        net.makeRoom();
        const QString call = callOf(i++ % 1000);
        net.live->checkIn(call);
        const double start = threadCpuMs();
        const directory::StationLookup found = stations.lookUpCall(call);
        geo::LocatorPanel distance;
        distance.txtLoc = {home(), found.grid};
        ronde::fillEmptyFieldsOfRow(*net.live, {call, found.naam, found.qth,
                                                distance.calculate() ? distance.labDistance : QString(), QString()});
        const double ms = threadCpuMs() - start;
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    figures["directory"] = total / double(state.iterations());
}
BENCHMARK(BM_DirectoryLookupAndFill)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The window thread's work for one callbook lookup: the hand-over, the
// event that brings the answer back and the fill; the wait for the server
// costs the window nothing.
void BM_CallbookHandOverAndFill(benchmark::State &state)
{
    Net net;
    ServerThread server(testsupport::CallbookServer::Behaviour::Answer, 2000);
    callbook::CallbookLookups lookups(*net.database, *net.live, home);
    lookups.setSetup({settings::CallbookService::HamQth, QStringLiteral("PA3TST")}, server.address());
    lookups.setPassword(QStringLiteral("geheim"));
    int i = 0;
    double total = 0;
    for (auto _ : state) {
        net.makeRoom();
        const QString call = callOf(i++);   // never asked before: not in the kept answers
        net.live->checkIn(call);
        QEventLoop untilFilled;
        QObject::connect(&lookups, &callbook::CallbookLookups::rowFilled, &untilFilled, &QEventLoop::quit);
        QTimer::singleShot(5000, &untilFilled, &QEventLoop::quit);
        const double start = threadCpuMs();
        lookups.stationNotInDirectory(call);
        untilFilled.exec();
        const double ms = threadCpuMs() - start;
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    figures["callbook"] = total / double(state.iterations());
}
BENCHMARK(BM_CallbookHandOverAndFill)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Two check-ins looked up while the window's loop runs for six seconds.
double stallWithServer(testsupport::CallbookServer::Behaviour behaviour)
{
    Net net;
    ServerThread server(behaviour, 2);
    callbook::CallbookLookups lookups(*net.database, *net.live, home);
    lookups.setSetup({settings::CallbookService::HamQth, QStringLiteral("PA3TST")}, server.address());
    lookups.setPassword(QStringLiteral("geheim"));
    return double(testsupport::longestStallDuring(6000, [&] {
        for (int i = 0; i < 2; ++i) {
            net.live->checkIn(callOf(i));
            lookups.stationNotInDirectory(callOf(i));
        }
    }));
}

void BM_StallCallbookAnswering(benchmark::State &state)
{
    for (auto _ : state) {
        const double ms = stallWithServer(testsupport::CallbookServer::Behaviour::Answer);
        figures["stall answering"] = ms;
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_StallCallbookAnswering)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StallCallbookHung(benchmark::State &state)
{
    for (auto _ : state) {
        const double ms = stallWithServer(testsupport::CallbookServer::Behaviour::NeverAnswer);
        figures["stall hung"] = ms;
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_StallCallbookHung)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    testsupport::FakePlatform fakes;   // boxes answered, never shown
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (figures.count("directory") && figures.count("callbook"))
        std::printf("window thread per lookup: callbook %.3f ms, HAM-lijst %.3f ms, ratio %.2f\n",
                    figures["callbook"], figures["directory"], figures["callbook"] / figures["directory"]);
    if (figures.count("stall answering") && figures.count("stall hung"))
        std::printf("longest stall: server hung %.0f ms, server answering %.0f ms, ratio %.2f\n",
                    figures["stall hung"], figures["stall answering"],
                    figures["stall hung"] / std::max(1.0, figures["stall answering"]));
    return 0;
}
