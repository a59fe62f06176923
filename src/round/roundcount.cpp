/*
 * Keeps the count as a base plus the time since the last start, resume or set, so reading it
 * changes nothing.
 */
#include "round/roundcount.h"

namespace ronde {

void RoundCount::start(qint64 nowMs)
{
    base_ = 0.0;
    since_ = nowMs;
    running_ = true;
}

void RoundCount::pause(qint64 nowMs)
{
    // Must come before running_ is cleared: value() would otherwise leave out the stretch since
    // since_.
    base_ = value(nowMs);
    running_ = false;
}

void RoundCount::resume(qint64 nowMs)
{
    since_ = nowMs;
    running_ = true;
}

void RoundCount::set(double units, qint64 nowMs)
{
    base_ = units;
    since_ = nowMs;
}

double RoundCount::value(qint64 nowMs) const
{
    return running_ ? base_ + double(nowMs - since_) * UnitsPerMs : base_;
}

} // namespace ronde
