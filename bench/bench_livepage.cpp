// The live page, each figure against its anchor in the same run:
//  - event -> browser: a check-in on the controlling seat until Debian's
//    Chromium (headless) shows it in the live page, against the follow
//    latency of a club seat (the same check-in until a following seat shows
//    it) in the same run;
//  - the longest stall of the event loop the live round and the server's
//    hand-over run in, while a series of check-ins goes out to 200 event
//    streams, against the same series with none listening;
//  - the memory of the program per listener (resident size with 200 open
//    streams less that with none), against the memory of the whole page
//    server with none.
// The listeners are outside processes (bench/livepage_bench.js, with the
// playwright-core the live page test installs in the build folder).
// Starts a PostgreSQL server of its own (tests/support/pgcluster.sh) and
// stops it at the end:
//   cmake -S . -B build -DNETVOERDER_BENCH=ON && cmake --build build --target bench_livepage
//   (cd build && ctest -R livepage_browser_install) && build/bench/bench_livepage

#include "clubseat.h"
#include "eventloop.h"
#include "fakeplatform.h"
#include "livepage/livepagefeed.h"
#include "livepage/liveserver.h"
#include "ownserver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

using testsupport::ClubSeat;

testsupport::OwnServer *server = nullptr;
std::map<std::string, double> figures;
int databases = 0;

store::ServerAddress freshClub()
{
    return server->clubDatabase(QStringLiteral("nv_livepage_%1").arg(++databases));
}

void report(benchmark::State &state, const std::string &name, QVector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples.at(samples.size() / 2);
    state.counters["worst_ms"] = samples.last();
    figures[name + ".median"] = samples.at(samples.size() / 2);
    figures[name + ".worst"] = samples.last();
}

bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    return testsupport::timeUntil(done, ms) >= 0;
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Resident memory of this process in kB.
double residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    return 0;
}

// An outside listener process (livepage_bench.js) and the lines it printed.
struct Outside {
    Outside(const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NODE_PATH"), QStringLiteral(NETVOERDER_BROWSER_DIR "/node_modules"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            while (process.canReadLine())
                lines << QString::fromUtf8(process.readLine()).trimmed();
        });
        process.start(QStringLiteral("node"), QStringList{QStringLiteral(NETVOERDER_SOURCE_DIR "/bench/livepage_bench.js")} + arguments);
    }
    ~Outside()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(2000);
    }
    bool printed(const QString &start) const
    {
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.startsWith(start); });
    }
    QProcess process;
    QStringList lines;
};

// A page server on loopback showing a seat's live round.
struct Page {
    explicit Page(const ronde::LiveRound &live)
        : feed(live, [] { return qMakePair(QStringLiteral("145.500 MHz"), QStringLiteral("2 m")); })
    {
        QObject::connect(&feed, &livepage::LivePageFeed::stateChanged, &pages,
                         [this](const QByteArray &event) { pages.publish(event); });
        pages.publish(feed.currentEvent());
        QSignalSpy started(&pages, &livepage::LiveServer::started);
        pages.start(QHostAddress::LocalHost, 0);
        started.wait(3000);
    }
    QString url(const QString &path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(pages.port()).arg(path);
    }
    livepage::LivePageFeed feed;
    livepage::LiveServer pages;
};

// Check-ins on the controlling seat: until a following seat shows each, and
// until the live page in Chromium shows it, in the same net.
void BM_EventToBrowserAndFollow(benchmark::State &state)
{
    const store::ServerAddress club = freshClub();
    ClubSeat controller(club, QStringLiteral("keuken/jan"));
    controller.beginNet(QStringLiteral("PA3JAN"), QStringLiteral("Jan"));
    ClubSeat follower(club, QStringLiteral("zolder/piet"));
    Page page(*controller.live);
    Outside browser({QStringLiteral("browser"), page.url()});
    if (!follower.live->isFollowing() || !waitFor([&] { return browser.printed(QStringLiteral("ready")); }, 30000)) {
        state.SkipWithError("no following seat or no browser");
        return;
    }
    QVector<double> toBrowser, toFollower;
    int slot = 1;
    for (auto _ : state) {
        ++slot;   // 2 .. 30
        const QString call = QStringLiteral("PD%1AA").arg(slot, 2, 10, QLatin1Char('0'));
        const qint64 before = nowMs();
        QElapsedTimer took;
        took.start();
        if (!controller.live->checkIn(call)) {
            state.SkipWithError("check-in refused");
            return;
        }
        // Written right after, as the window's next turn of the event loop
        // would: the live page's state (queued by the check-in) goes first.
        QTimer::singleShot(0, controller.live.get(), [&controller] { controller.live->saveNow(); });
        const QString column = QStringLiteral("call%1").arg(ronde::rowHolding(controller.live->round(), call) + 1);
        qint64 followed = -1;
        qint64 shownAt = -1;
        const bool shown = waitFor([&] {
            if (followed < 0 && follower.rounds->text(column) == call)
                followed = took.elapsed();
            for (const QString &line : browser.lines)
                if (line.startsWith(QStringLiteral("render ")) && line.endsWith(QLatin1Char(' ') + call))
                    shownAt = line.split(QLatin1Char(' ')).at(2).toLongLong();
            return followed >= 0 && shownAt >= 0;
        }, 5000);
        if (!shown) {
            std::fprintf(stderr, "slot %d: follower %lld ms, browser %lld; browser said: %s\n", slot, followed, shownAt,
                         qPrintable(browser.lines.mid(std::max<qsizetype>(0, browser.lines.size() - 3)).join(QStringLiteral(" | "))));
            state.SkipWithError("check-in not shown");
            return;
        }
        toBrowser << double(shownAt - before);
        toFollower << double(followed);
        state.SetIterationTime(double(shownAt - before) / 1000);
    }
    report(state, "browser", toBrowser);
    QVector<double> copy = toFollower;
    std::sort(copy.begin(), copy.end());
    figures["follow.median"] = copy.at(copy.size() / 2);
    figures["follow.worst"] = copy.last();
    state.counters["follow_median_ms"] = figures["follow.median"];
}
BENCHMARK(BM_EventToBrowserAndFollow)->Iterations(29)->UseManualTime()->Unit(benchmark::kMillisecond);

// The longest stall while a series of 25 check-ins and 20 turns goes out, and
// the resident memory with the listeners open.
void stallWith(benchmark::State &state, int listeners, const std::string &name)
{
    ClubSeat controller(freshClub(), QStringLiteral("keuken/jan"));
    controller.beginNet(QStringLiteral("PA3JAN"), QStringLiteral("Jan"));
    const double withoutServer = residentKb();
    Page page(*controller.live);
    const double withServer = residentKb();
    std::unique_ptr<Outside> streams;
    if (listeners > 0) {
        streams = std::make_unique<Outside>(QStringList{QStringLiteral("streams"), page.url(QStringLiteral("/gebeurtenissen")),
                                                        QString::number(listeners)});
        if (!waitFor([&] { return streams->printed(QStringLiteral("connected")) && page.pages.listeners() == listeners; }, 20000)) {
            state.SkipWithError("the listeners did not connect");
            return;
        }
    }
    testsupport::longestStallDuring(300);
    const double open = residentKb();
    for (auto _ : state) {
        int step = 0;
        QTimer series;
        series.setInterval(30);
        QObject::connect(&series, &QTimer::timeout, [&] {
            if (step < 25)
                controller.live->checkIn(QStringLiteral("PE%1XK").arg(step + 1, 2, 10, QLatin1Char('0')));
            else if (step < 45)
                controller.live->giveTurn(1 + step % 20);
            else
                series.stop();
            ++step;
        });
        const qint64 stall = testsupport::longestStallDuring(2000, [&series] { series.start(); });
        state.SetIterationTime(double(stall) / 1000);
        figures[name + ".stall"] = double(stall);
        state.counters["stall_ms"] = double(stall);
    }
    if (listeners > 0) {
        figures["memory.per_listener_kb"] = (open - withServer) / listeners;
        figures["memory.server_kb"] = withServer - withoutServer;
        figures["memory.process_kb"] = withServer;
        state.counters["kb_per_listener"] = figures["memory.per_listener_kb"];
        // Every listener had the last state.
        const QString last = QStringLiteral("got %1 %2").arg(page.feed.currentEvent().mid(4, page.feed.currentEvent().indexOf('\n') - 4)).arg(listeners);
        if (!waitFor([&] { return streams->printed(last); }, 5000))
            state.SkipWithError("not every listener had the last state");
    }
}

void BM_StallNoListeners(benchmark::State &state) { stallWith(state, 0, "none"); }
BENCHMARK(BM_StallNoListeners)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_Stall200Listeners(benchmark::State &state) { stallWith(state, 200, "listeners200"); }
BENCHMARK(BM_Stall200Listeners)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void printRatios()
{
    auto ratio = [](const std::string &a, const std::string &b) {
        return figures.count(b) && figures[b] > 0 ? figures[a] / figures[b] : 0.0;
    };
    std::printf("\nevent -> browser: median %.1f ms, worst %.1f ms; follow: median %.1f ms, worst %.1f ms; "
                "browser/follow median %.2f, worst %.2f\n",
                figures["browser.median"], figures["browser.worst"], figures["follow.median"], figures["follow.worst"],
                ratio("browser.median", "follow.median"), ratio("browser.worst", "follow.worst"));
    std::printf("longest stall: 200 listeners %.0f ms, none %.0f ms; ratio %.2f\n", figures["listeners200.stall"],
                figures["none.stall"], ratio("listeners200.stall", "none.stall"));
    std::printf("memory: %.1f kB per listener; the process with the page on and none listening %.0f kB; "
                "200 listeners / that %.3f\n",
                figures["memory.per_listener_kb"], figures["memory.process_kb"],
                figures["memory.process_kb"] > 0 ? 200 * figures["memory.per_listener_kb"] / figures["memory.process_kb"] : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    testsupport::ScriptedDialogs dialogs;
    platform::setDialogs(&dialogs);
    benchmark::Initialize(&argc, argv);
    testsupport::OwnServer own;
    if (!own.started()) {
        std::fprintf(stderr, "The bench's PostgreSQL server did not start (tests/support/pgcluster.sh).\n");
        return 1;
    }
    server = &own;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
