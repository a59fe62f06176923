/*
 * Keeps a check-in time per slot of the shown round and gets it stored along with the round. Edits
 * change only memory and mark the slot; the round's saved signal then triggers the writing. With a
 * writer_ the whole list is handed over and remembered by round id, otherwise the store is written
 * directly, slot by slot. Loading another round replaces times, calls and marks together.
 */
#include "history/checkintimes.h"

#include "platform/services.h"
#include "round/liveround.h"
#include "store/roundwriter.h"

#include <QScopeGuard>
#include <QTime>

namespace history {

CheckInTimes::CheckInTimes(store::Database &database, ronde::LiveRound &live, QObject *parent)
    : QObject(parent), store_(database), live_(live)
{
    connect(&live_, &ronde::LiveRound::roundRead, this, &CheckInTimes::reload);
    connect(&live_, &ronde::LiveRound::saved, this, &CheckInTimes::saved);
    // A save taken back as a whole took the times written in it along.
    connect(&live_, &ronde::LiveRound::saveFailed, this, [this] {
        if (!writer_)
            unwritten_ = true;
    });
    connect(&live_, &ronde::LiveRound::slotEdited, this, [this](int row, unsigned fields) {
        if (fields & ronde::fieldBit(ronde::SlotField::Call))
            callChanged(row, live_.round().rows[row].call);
    });
    reload();
}

// Without a writer, a save of another round than the shown one returns early, so the marks of the
// shown round stay for its own save.
void CheckInTimes::saved(qint64 id, bool added)
{
    if (writer_) {
        // A newly added round is handed over even when nothing changed, as its id has no list yet.
        if (added || changedSinceHandOver_)
            handOver(id);
        return;
    }
    // Written with the round, in its save's transaction.
    if (added)
        roundInserted(id);
    else if (id != live_.shownId())
        return;
    else if (unwritten_)
        rewriteAll(id);   // the store is back: the times refused meanwhile follow the round
    else
        writePending(id);
    // Cleared even after a failed write: unwritten_ then makes the next save rewrite every slot,
    // marked or not.
    pending_.fill(false);
}

void CheckInTimes::writePending(qint64 id)
{
    bool ok = true;
    for (int i = 0; i < int(times_.size()); ++i) {
        if (!pending_[i])
            continue;
        const store::CheckInTime &t = times_[i];
        // The store call stands before "&& ok" so that one failure does not keep the remaining
        // slots from being written.
        ok = (t.utc.isNull() ? store_.forget(id, i) : store_.record(id, i, t.call, t.utc)) && ok;
    }
    unwritten_ = !ok;
}

QDateTime CheckInTimes::timeOf(int slotIndex) const
{
    if (slotIndex < 0 || slotIndex >= 30)
        return {};
    const store::CheckInTime &t = times_[slotIndex];
    // A time counts only while its slot still holds the call it was noted for; the comparison is
    // case-sensitive.
    if (t.utc.isNull() || t.call != calls_[slotIndex].trimmed())
        return {};
    return t.utc;
}

QVector<store::CheckInTime> CheckInTimes::shownTimes() const
{
    QVector<store::CheckInTime> shown;
    for (int i = 0; i < 30; ++i)
        if (!timeOf(i).isNull())
            shown.append(times_[i]);
    return shown;
}

void CheckInTimes::callChanged(int slotIndex, const QString &call)
{
    if (slotIndex < 0 || slotIndex >= 30)
        return;
    calls_[slotIndex] = call;
    const QString trimmed = call.trimmed();
    // Nothing is written here: the round's next write carries the times.
    store::CheckInTime &t = times_[slotIndex];
    const store::CheckInTime before = t;
    // Runs on every return below, after timesChanged is emitted, and marks the slot only if its
    // time or call really differs from before.
    const auto noteChange = qScopeGuard([this, &t, before, slotIndex] {
        if (t.utc != before.utc || t.call != before.call) {
            changedSinceHandOver_ = true;
            pending_[slotIndex] = true;
        }
    });
    if (trimmed.isEmpty()) {
        if (t.utc.isNull())
            return;
        t = {};
    } else {
        // A call edited outside a live round keeps no time of another call.
        if (live_.mode() != ronde::LiveRound::Mode::Entry) {
            if (!t.utc.isNull() && t.call != trimmed)
                t = {};
            emit timesChanged();
            return;
        }
        QDateTime now = platform::clock().utcNow().toUTC();
        // Cuts the milliseconds off: 19:30:12.480 becomes 19:30:12.
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        t = {slotIndex, trimmed, now};
    }
    emit timesChanged();
}

// Puts back a known time instead of taking the clock's, in any mode; a null time is ignored and
// leaves the slot as it was.
void CheckInTimes::restore(int slotIndex, const QString &call, const QDateTime &utc)
{
    if (slotIndex < 0 || slotIndex >= 30 || utc.isNull())
        return;
    calls_[slotIndex] = call;
    times_[slotIndex] = {slotIndex, call.trimmed(), utc};
    changedSinceHandOver_ = true;
    pending_[slotIndex] = true;   // written with the round's next save
    emit timesChanged();
}

void CheckInTimes::reload()
{
    times_.fill({});
    pending_.fill(false);
    changedSinceHandOver_ = false;
    // Holds for a round without an id too, as there is nothing to read for it.
    known_ = true;
    for (int i = 0; i < 30; ++i)
        calls_[i] = live_.round().rows[i].call;
    const qint64 id = live_.shownId();
    // A list handed over earlier takes precedence over what the store returns for that round.
    if (id >= 0 && handedOver_.contains(id)) {
        times_ = handedOver_.value(id);
    } else if (id >= 0) {
        const QVector<store::CheckInTime> stored = store_.forRound(id);
        // Times that could not be read are never handed over as "none".
        known_ = stored.isEmpty() ? store_.lastError().isEmpty() : true;
        for (const store::CheckInTime &t : stored)
            if (t.slotIndex >= 0 && t.slotIndex < 30)
                times_[t.slotIndex] = t;
    }
    emit timesChanged();
}

void CheckInTimes::handOver(qint64 id)
{
    changedSinceHandOver_ = false;
    if (!known_)
        return;
    // Keeps the full array, including times whose call no longer matches, while the writer gets
    // only those that timeOf() accepts.
    handedOver_.insert(id, times_);
    writer_->writeTimes(id, shownTimes());
}

void CheckInTimes::roundInserted(qint64 id)
{
    // The times kept while the round had no key go with it now.
    bool ok = true;
    // Only existing times are recorded; unlike rewriteAll(), empty slots are not forgotten in the
    // store.
    for (const store::CheckInTime &t : times_)
        if (!t.utc.isNull())
            ok = store_.record(id, t.slotIndex, t.call, t.utc) && ok;
    unwritten_ = !ok;
}

// Goes through all slots without looking at the marks, since earlier saves may have cleared them
// without their times being stored.
void CheckInTimes::rewriteAll(qint64 id)
{
    bool ok = true;
    for (int i = 0; i < int(times_.size()); ++i) {
        const store::CheckInTime &t = times_[i];
        ok = (t.utc.isNull() ? store_.forget(id, i) : store_.record(id, i, t.call, t.utc)) && ok;
    }
    unwritten_ = !ok;
}

} // namespace history
