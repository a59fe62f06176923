// The running round's cost to the machine: the round timer counting a net
// (its line and bar on a window) for a few seconds of real time, as CPU time
// per second of the net, against its anchor in the same run: a plain Qt
// clock (a label set every 100 ms) beside a progress bar stepped as often.

#include "round/roundprogress.h"
#include "round/roundtiming.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

constexpr int RunMs = 3000;

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the event loop for RunMs of real time; the share of one core used.
double coreShareWhileRunning()
{
    const double before = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(RunMs, &loop, &QEventLoop::quit);
    loop.exec();
    return (processCpuSeconds() - before) / (double(wall.elapsed()) / 1000.0);
}

void BM_RunningRound(benchmark::State &state)
{
    QWidget page;
    page.resize(1200, 900);
    ronde::RoundTiming timing(page, {[] { return QStringLiteral("90"); }, [](const QString &) {}}, &page);
    page.show();
    timing.beginRound(QDateTime::currentDateTime());
    double share = 0;
    for (auto _ : state)
        share = coreShareWhileRunning();
    state.counters["core_percent"] = share * 100.0;
}
BENCHMARK(BM_RunningRound)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_QtClockAndBar(benchmark::State &state)
{
    QWidget page;
    page.resize(1200, 900);
    auto *clock = new QLabel(&page);
    auto *bar = new QProgressBar(&page);
    bar->setGeometry(10, 40, 1100, 20);
    bar->setRange(0, 90 * 3540);
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, &page, [clock, bar] {
        clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
        bar->setValue(bar->value() + 354);
    });
    page.show();
    tick.start();
    double share = 0;
    for (auto _ : state)
        share = coreShareWhileRunning();
    state.counters["core_percent"] = share * 100.0;
}
BENCHMARK(BM_QtClockAndBar)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
