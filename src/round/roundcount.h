#pragma once

#include <QtGlobal>

namespace ronde {

// The round's elapsed count, in units of 3540 per planned minute, taken from
// the monotonic time that passed while counting (pauses excluded), so the
// bar reaches its end at the planned end time however often it is redrawn.
class RoundCount {
public:
    static constexpr double UnitsPerMs = 3540.0 / 60000.0;

    void start(qint64 nowMs);            // from 0, counting
    void pause(qint64 nowMs);
    void resume(qint64 nowMs);
    void set(double units, qint64 nowMs); // keeps counting or not
    double value(qint64 nowMs) const;
    bool running() const { return running_; }

private:
    double base_ = 0.0;
    qint64 since_ = 0;
    bool running_ = false;
};

} // namespace ronde
