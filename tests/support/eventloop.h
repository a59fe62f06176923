#pragma once

// Timing the event loop in the tests and the bench: how long the window
// would have been frozen, and how long until something shows.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QVector>
#include <algorithm>
#include <functional>

namespace testsupport {

// The longest time the event loop went without running a 5-ms timer while
// it ran for ms milliseconds: how long the window would have been frozen.
inline qint64 longestStallDuring(int ms, const std::function<void()> &meanwhile = {})
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    if (meanwhile)
        QTimer::singleShot(20, meanwhile);
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return std::max(longest, clock.elapsed() - last);
}

// Runs the event loop until done() holds; how long that took, or -1 after ms.
inline qint64 timeUntil(const std::function<bool()> &done, int ms = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return clock.elapsed();
}

inline qint64 median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace testsupport
