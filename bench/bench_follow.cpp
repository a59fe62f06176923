// Following a club net, each figure against its anchor in the same run:
//  - follow latency: a check-in on the controlling seat until it shows on a
//    following seat, against one plain NOTIFY heard by a LISTEN on the same
//    server;
//  - the window's longest event-loop stall while the network or the server
//    is gone (a TCP listener that takes the connection and never answers;
//    the server stopped with SIGSTOP; a TCP relay that holds the data of
//    connections already made), against the same window with the server
//    answering;
//  - the server's load in statements per second (pg_stat_statements) of a
//    net with a following seat, against the same net run by the controlling
//    seat alone; the following seat's share of the two seats' load.
// The ratios are printed after the table.
//
// Starts a PostgreSQL server of its own (tests/support/pgcluster.sh, as the
// tests do) with pg_stat_statements loaded, and stops it at the end:
//   cmake -S . -B build -DNETVOERDER_BENCH=ON && cmake --build build --target bench_follow
//   build/bench/bench_follow

#include "clubseat.h"
#include "eventloop.h"
#include "fakeplatform.h"
#include "ownserver.h"
#include "programfixture.h"
#include "silentlistener.h"
#include "tcprelay.h"
#include "store/clubwatch.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using testsupport::ClubSeat;

testsupport::OwnServer *server = nullptr;
std::map<std::string, double> figures;   // for the ratios after the run
int databases = 0;

// A fresh club database on the bench's server.
store::ServerAddress freshClub()
{
    return server->clubDatabase(QStringLiteral("nv_follow_%1").arg(++databases));
}

// The follower runs as a user of its own, so its statements can be told
// apart from the controlling seat's on the server.
store::ServerAddress asFollower(store::ServerAddress club)
{
    testsupport::execIn(club, QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO nv_volger"));
    testsupport::execIn(club, QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO nv_volger"));
    club.user = QStringLiteral("nv_volger");
    return club;
}

// Median and worst of the samples (in ms) as counters, kept for the ratios.
void report(benchmark::State &state, const std::string &name, QVector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const double median = samples.at(samples.size() / 2);
    const double worst = samples.last();
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    figures[name + ".median"] = median;
    figures[name + ".worst"] = worst;
}

// Event loop until done(), at most ms; false when it did not come.
bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    return testsupport::timeUntil(done, ms) >= 0;
}

// One iteration: from action() until shown() holds, as its time and a
// sample in ms; false when it did not show within 3 s.
bool timeUntilShown(benchmark::State &state, QVector<double> &samples, const std::function<void()> &action,
                    const std::function<bool()> &shown)
{
    QElapsedTimer took;
    took.start();
    action();
    if (!waitFor(shown, 3000))
        return false;
    const double ms = took.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000);
    samples << ms;
    return true;
}

// The anchor of the follow latency: NOTIFY on one connection until a LISTEN
// on another hears it, the NOTIFY statement included.
void BM_PlainNotifyHeard(benchmark::State &state)
{
    const store::ServerAddress club = freshClub();
    auto listener = testsupport::openClub(club);
    auto sender = testsupport::openClub(club);
    int heard = 0;
    QObject::connect(listener->sql().driver(), &QSqlDriver::notification, [&heard] { ++heard; });
    listener->sql().driver()->subscribeToNotification(QStringLiteral("anker"));
    QSqlQuery notify(sender->sql());
    QVector<double> samples;
    for (auto _ : state) {
        const int before = heard;
        if (!timeUntilShown(state, samples, [&] { notify.exec(QStringLiteral("NOTIFY anker")); },
                            [&] { return heard > before; })) {
            state.SkipWithError("notification not heard");
            return;
        }
    }
    report(state, "notify", samples);
}
BENCHMARK(BM_PlainNotifyHeard)->Iterations(29)->UseManualTime()->Unit(benchmark::kMillisecond);

// A check-in on the controlling seat until the following seat shows it;
// the first comes right after the follower opened, as in a real net.
void BM_FollowLatency(benchmark::State &state)
{
    const store::ServerAddress club = freshClub();
    ClubSeat controller(club, QStringLiteral("keuken/jan"));
    controller.beginNet(QStringLiteral("PA3JAN"), QStringLiteral("Jan"));
    ClubSeat follower(club, QStringLiteral("zolder/piet"));
    if (!follower.live->isFollowing()) {
        state.SkipWithError("the second seat does not follow");
        return;
    }
    QVector<double> samples;
    int slot = 1;
    for (auto _ : state) {
        ++slot;   // 2 .. 30
        const QString call = QStringLiteral("PD%1AA").arg(slot, 2, 10, QLatin1Char('0'));
        if (!timeUntilShown(state, samples, [&] { controller.checkIn(slot, call); },
                            [&] { return follower.rounds->text(QStringLiteral("call%1").arg(slot)) == call; })) {
            state.SkipWithError("check-in not shown");
            return;
        }
    }
    report(state, "follow", samples);
}
BENCHMARK(BM_FollowLatency)->Iterations(29)->UseManualTime()->Unit(benchmark::kMillisecond);

// Longer than ClubWatch::SilentLimitMs, so the silence is noticed within it.
constexpr int StallWindowMs = 6000;
constexpr int StallWindows = 3;

// The longest stall of each window; the longest of them all is the figure.
void reportStall(benchmark::State &state, const std::string &name, qint64 stall)
{
    state.SetIterationTime(stall / 1000.0);
    figures[name] = std::max(figures[name], double(stall));
    state.counters["longest_stall_ms"] = figures[name];
}

// A seat's club watch, its server answering (the anchor of the next).
void BM_StallWatchServerAnswering(benchmark::State &state)
{
    const store::ServerAddress club = freshClub();
    for (auto _ : state) {
        store::ClubWatch watch(club, QStringLiteral("zolder/piet"));
        watch.start();
        reportStall(state, "stall.watch.answering", testsupport::longestStallDuring(StallWindowMs));
    }
}
BENCHMARK(BM_StallWatchServerAnswering)->Iterations(StallWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same watch reaching a listener that takes the connection and never
// says a word: a network that swallows everything.
void BM_StallWatchNetworkSilent(benchmark::State &state)
{
    testsupport::SilentListener listener;
    store::ServerAddress silent = freshClub();
    silent.host = QStringLiteral("127.0.0.1");
    silent.port = listener.port();
    for (auto _ : state) {
        store::ClubWatch watch(silent, QStringLiteral("zolder/piet"));
        QElapsedTimer since;
        since.start();
        qint64 noticed = -1;
        QObject::connect(&watch, &store::ClubWatch::reachableChanged, [&](bool reachable) {
            if (!reachable && noticed < 0)
                noticed = since.elapsed();
        });
        watch.start();
        reportStall(state, "stall.watch.silent", testsupport::longestStallDuring(StallWindowMs));
        state.counters["noticed_ms"] = std::max(state.counters["noticed_ms"].value, double(noticed));
    }
}
BENCHMARK(BM_StallWatchNetworkSilent)->Iterations(StallWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

// Two seats in one window's event loop, the second following the first's
// net; the controller's own heartbeat is stopped, as the controlling window
// is not what is measured here.
struct FollowedNet {
    explicit FollowedNet(const store::ServerAddress &club)
        : controller(club, QStringLiteral("keuken/jan"))
    {
        controller.beginNet(QStringLiteral("PA3JAN"), QStringLiteral("Jan"));
        follower = std::make_unique<ClubSeat>(club, QStringLiteral("zolder/piet"));
        controller.seat->heartbeatTimer()->stop();
        // Both watches connected, so a stopped server holds their connections too.
        int answers = 0;
        QObject::connect(controller.seat->watch(), &store::ClubWatch::claimRead, [&answers] { answers |= 1; });
        QObject::connect(follower->seat->watch(), &store::ClubWatch::claimRead, [&answers] { answers |= 2; });
        ready = follower->live->isFollowing() && waitFor([&] { return answers == 3; });
        QObject::disconnect(controller.seat->watch(), &store::ClubWatch::claimRead, nullptr, nullptr);
        QObject::disconnect(follower->seat->watch(), &store::ClubWatch::claimRead, nullptr, nullptr);
    }
    ClubSeat controller;
    std::unique_ptr<ClubSeat> follower;
    bool ready = false;
};

void BM_StallFollowingSeatServerAnswering(benchmark::State &state)
{
    FollowedNet net(freshClub());
    if (!net.ready) {
        state.SkipWithError("the second seat does not follow");
        return;
    }
    for (auto _ : state)
        reportStall(state, "stall.seat.answering", testsupport::longestStallDuring(StallWindowMs));
}
BENCHMARK(BM_StallFollowingSeatServerAnswering)->Iterations(StallWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

// The server stopped (SIGSTOP) with every connection open; always continued.
void BM_StallFollowingSeatServerStopped(benchmark::State &state)
{
    FollowedNet net(freshClub());
    if (!net.ready) {
        state.SkipWithError("the second seat does not follow");
        return;
    }
    const auto following = [&] { return net.follower->seat->followLine().startsWith(QStringLiteral("Volgen")); };
    for (auto _ : state) {
        {
            const auto continued = qScopeGuard([] { server->thaw(); });
            if (!server->freeze()) {
                state.SkipWithError("server not stopped");
                return;
            }
            reportStall(state, "stall.seat.stopped", testsupport::longestStallDuring(StallWindowMs));
        }
        // Following again before the next window and before the seats close.
        state.PauseTiming();
        waitFor(following, 15000);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StallFollowingSeatServerStopped)->Iterations(StallWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

// A seat browsing stored rounds and looking stations up in the directory, as
// the controller does between nets: every read runs on the window's thread's
// side of the club connection. The anchor: the same with the server answering.
struct BrowsingSeat {
    explicit BrowsingSeat(const store::ServerAddress &club)
    {
        {
            auto admin = testsupport::openClub(club);
            testsupport::storeRounds(*admin, {QStringLiteral("PA3AAA"), QStringLiteral("PA3BBB"), QStringLiteral("PA3CCC")});
            testsupport::storeStations(*admin, {{QStringLiteral("PD0XYZ"), QStringLiteral("Xander")}});
        }
        seat = std::make_unique<ClubSeat>(club, QStringLiteral("zolder/piet"));
        stations = std::make_unique<store::RecordSet>(*seat->database, store::QrzTable, store::qrzColumns());
        stations->open();
        QObject::connect(&user, &QTimer::timeout, [this] {
            (++steps % 2) ? seat->rounds->moveNext() : seat->rounds->movePrevious();
            stations->findFirst(store::FindCriterion::equals(QStringLiteral("call"), QStringLiteral("PD0XYZ")));
        });
        user.setInterval(100);
    }
    std::unique_ptr<ClubSeat> seat;
    std::unique_ptr<store::RecordSet> stations;
    QTimer user;
    int steps = 0;
};

void BM_StallBrowsingSeatServerAnswering(benchmark::State &state)
{
    BrowsingSeat browsing(freshClub());
    browsing.user.start();
    for (auto _ : state)
        reportStall(state, "stall.browsing.answering", testsupport::longestStallDuring(StallWindowMs));
}
BENCHMARK(BM_StallBrowsingSeatServerAnswering)->Iterations(StallWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

// The server stopped (SIGSTOP) while the seat browses; always continued.
void BM_StallBrowsingSeatServerStopped(benchmark::State &state)
{
    BrowsingSeat browsing(freshClub());
    browsing.user.start();
    for (auto _ : state) {
        const auto continued = qScopeGuard([] { server->thaw(); });
        if (!server->freeze()) {
            state.SkipWithError("server not stopped");
            return;
        }
        reportStall(state, "stall.browsing.stopped", testsupport::longestStallDuring(StallWindowMs));
    }
}
BENCHMARK(BM_StallBrowsingSeatServerStopped)->Iterations(StallWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same seat reaching the server through a TCP relay on 127.0.0.1
// (tests/support/tcprelay.py) that is told to hold everything: a network that
// takes the data and delivers none, the server itself running on.
void BM_StallBrowsingSeatLinkHeld(benchmark::State &state)
{
    const store::ServerAddress club = freshClub();
    testsupport::TcpRelay link(club);
    if (!link.started()) {
        state.SkipWithError("the relay did not start");
        return;
    }
    BrowsingSeat browsing(link.through(club));
    browsing.user.start();
    for (auto _ : state) {
        const auto restored = qScopeGuard([&] { link.restore(); });
        if (!link.cut()) {
            state.SkipWithError("the relay does not hold");
            return;
        }
        reportStall(state, "stall.browsing.held", testsupport::longestStallDuring(StallWindowMs));
    }
}
BENCHMARK(BM_StallBrowsingSeatLinkHeld)->Iterations(StallWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int LoadWindowMs = 10000;
constexpr int CheckInEveryMs = 500;

// Statements each user ran in this club database since the last reset
// (pg_stat_statements lives in the maintenance database and sees them all).
std::map<QString, double> statementsByUser(const store::ServerAddress &club)
{
    auto database = testsupport::openClub(server->maintenance());
    QSqlQuery query(database->sql());
    query.prepare(QStringLiteral(
        "SELECT r.rolname, sum(s.calls) FROM pg_stat_statements s JOIN pg_roles r ON r.oid = s.userid "
        "WHERE s.dbid = (SELECT oid FROM pg_database WHERE datname = ?) GROUP BY r.rolname"));
    query.addBindValue(club.databaseName);
    query.exec();
    std::map<QString, double> counts;
    while (query.next())
        counts[query.value(0).toString()] = query.value(1).toDouble();
    return counts;
}

// Runs a net for LoadWindowMs, a check-in every CheckInEveryMs; the
// statements per second of each user meanwhile.
std::map<QString, double> loadOfANet(const store::ServerAddress &club, ClubSeat &controller)
{
    testsupport::execIn(server->maintenance(), QStringLiteral("SELECT pg_stat_statements_reset()"));
    QElapsedTimer clock;
    clock.start();
    int slot = 1;
    while (clock.elapsed() < LoadWindowMs) {
        if (slot < 30 && clock.elapsed() >= (slot - 1) * CheckInEveryMs) {
            ++slot;
            controller.checkIn(slot, QStringLiteral("PD%1AA").arg(slot, 2, 10, QLatin1Char('0')));
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double seconds = clock.elapsed() / 1000.0;
    std::map<QString, double> perSecond = statementsByUser(club);
    for (auto &[user, count] : perSecond)
        count /= seconds;
    return perSecond;
}

// The anchor: the same net, no seat following.
void BM_ServerLoadControllerAlone(benchmark::State &state)
{
    const store::ServerAddress club = freshClub();
    ClubSeat controller(club, QStringLiteral("keuken/jan"));
    controller.beginNet(QStringLiteral("PA3JAN"), QStringLiteral("Jan"));
    for (auto _ : state) {
        const double total = loadOfANet(club, controller)[club.user];
        state.counters["statements_per_s"] = total;
        figures["load.alone"] = total;
    }
}
BENCHMARK(BM_ServerLoadControllerAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

// Today's two seats: one controlling, one following as a user of its own.
void BM_ServerLoadControllerAndFollower(benchmark::State &state)
{
    const store::ServerAddress club = freshClub();
    ClubSeat controller(club, QStringLiteral("keuken/jan"));
    controller.beginNet(QStringLiteral("PA3JAN"), QStringLiteral("Jan"));
    ClubSeat follower(asFollower(club), QStringLiteral("zolder/piet"));
    if (!follower.live->isFollowing()) {
        state.SkipWithError("the second seat does not follow");
        return;
    }
    for (auto _ : state) {
        std::map<QString, double> perSecond = loadOfANet(club, controller);
        const double own = perSecond[QStringLiteral("nv_volger")];
        const double controlling = perSecond[club.user];
        state.counters["statements_per_s"] = own + controlling;
        state.counters["follower_per_s"] = own;
        state.counters["controller_per_s"] = controlling;
        figures["load.two"] = own + controlling;
        figures["load.follower"] = own;
        figures["load.controller"] = controlling;
    }
}
BENCHMARK(BM_ServerLoadControllerAndFollower)->Iterations(1)->Unit(benchmark::kMillisecond);

void printRatios()
{
    auto ratio = [](const char *what, const std::string &figure, const std::string &anchor) {
        if (figures.count(figure) && figures.count(anchor) && figures.at(anchor) > 0)
            std::printf("%-58s %10.2f  (%.2f against %.2f)\n", what, figures.at(figure) / figures.at(anchor),
                        figures.at(figure), figures.at(anchor));
    };
    std::printf("\nRatios, each figure against its anchor of this run:\n");
    ratio("follow latency median / plain NOTIFY heard median (ms)", "follow.median", "notify.median");
    ratio("follow latency worst / plain NOTIFY heard worst (ms)", "follow.worst", "notify.worst");
    ratio("longest stall, silent network / server answering (ms)", "stall.watch.silent", "stall.watch.answering");
    ratio("longest stall, server stopped / server answering (ms)", "stall.seat.stopped", "stall.seat.answering");
    ratio("longest stall browsing, server stopped / answering (ms)", "stall.browsing.stopped", "stall.browsing.answering");
    ratio("longest stall browsing, link held / server answering (ms)", "stall.browsing.held", "stall.browsing.answering");
    ratio("statements/s, two seats / controlling seat alone", "load.two", "load.alone");
    ratio("statements/s, the following seat's share of the two", "load.follower", "load.two");
    if (figures.count("load.two") && figures.count("load.alone"))
        figures["load.extra"] = figures.at("load.two") - figures.at("load.alone");
    ratio("statements/s, a following seat's extra / the two seats'", "load.extra", "load.two");
}

// The bench's own server, pg_stat_statements loaded (a restart), and the
// following seat's user.
bool startServer(testsupport::OwnServer &own)
{
    if (!own.started())
        return false;
    const store::ServerAddress maintenance = own.maintenance();
    testsupport::execIn(maintenance, QStringLiteral("ALTER SYSTEM SET shared_preload_libraries = 'pg_stat_statements'"));
    testsupport::execIn(maintenance, QStringLiteral("CREATE ROLE nv_volger LOGIN"));
    if (!own.pause() || !own.resume())
        return false;
    testsupport::execIn(maintenance, QStringLiteral("CREATE EXTENSION pg_stat_statements"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    testsupport::ScriptedDialogs dialogs;   // a question asked would be answered, never shown
    platform::setDialogs(&dialogs);
    benchmark::Initialize(&argc, argv);
    testsupport::OwnServer own;
    if (!startServer(own)) {
        std::fprintf(stderr, "The bench's PostgreSQL server did not start (tests/support/pgcluster.sh).\n");
        return 1;
    }
    server = &own;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
