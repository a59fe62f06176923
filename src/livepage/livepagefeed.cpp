/*
 * Gathers the round's change signals into one queued makeState() call, which reads the round
 * afresh, builds its JSON and emits it when it differs from the last. schedule() and makeState()
 * share scheduled_ and changedAt_: the first sets them, the second clears them before it reads the
 * round.
 */
#include "livepage/livepagefeed.h"

#include "platform/services.h"
#include "round/liveround.h"

#include <QTimer>

namespace livepage {

LivePageFeed::LivePageFeed(const ronde::LiveRound &live, RadioFields radio, QObject *parent)
    : QObject(parent), live_(live), radio_(std::move(radio))
{
    using ronde::LiveRound;
    connect(&live, &LiveRound::roundShown, this, &LivePageFeed::schedule);
    connect(&live, &LiveRound::slotChanged, this, &LivePageFeed::schedule);
    connect(&live, &LiveRound::modeChanged, this, &LivePageFeed::schedule);
    connect(&live, &LiveRound::begun, this, &LivePageFeed::schedule);
    connect(&live, &LiveRound::turnGiven, this, &LivePageFeed::schedule);
    connect(&live, &LiveRound::markChanged, this, &LivePageFeed::schedule);
    connect(&live, &LiveRound::liveIdChanged, this, &LivePageFeed::schedule);
    // Called directly, so currentEvent() holds a state as soon as the object exists; no receiver
    // can be connected yet.
    makeState();
}

void LivePageFeed::schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    // The first change of a batch sets the time: changes at 100 and 105 ms, before the timer runs,
    // go out as 100.
    changedAt_ = platform::clock().utcNow().toMSecsSinceEpoch();
    QTimer::singleShot(0, this, &LivePageFeed::makeState);
}

void LivePageFeed::makeState()
{
    scheduled_ = false;
    const qint64 changedAt = changedAt_;
    changedAt_ = 0;
    using Mode = ronde::LiveRound::Mode;
    const Mode mode = live_.mode();
    PageHeader header;
    header.following = mode == Mode::Following;
    header.running = mode == Mode::Following || (mode == Mode::Entry && live_.showsLiveRound());
    // Browsing stored rounds during the net: the listeners keep the net.
    if (!header.running && mode == Mode::Viewing && live_.hasLiveRound() && !data_.isEmpty())
        return;
    if (header.running) {
        ranBefore_ = true;
        header.number = live_.shownNumber();
        if (radio_) {
            const auto radio = radio_();
            header.frequency = radio.first;
            header.band = radio.second;
        }
    }
    // Stays true while a round runs; snapshotJson reports it only when running is false.
    header.ended = ranBefore_;
    // The same state again (a row shown again after a refused request) is not sent.
    const QByteArray data = snapshotJson(live_.round(), header, 0, 0);
    if (data == data_)
        return;
    data_ = data;
    const qint64 at = changedAt ? changedAt : platform::clock().utcNow().toMSecsSinceEpoch();
    ++seq_;
    event_ = serverSentEvent("ronde", seq_, snapshotJson(live_.round(), header, seq_, at));
    emit stateChanged(event_, at);
}

} // namespace livepage
