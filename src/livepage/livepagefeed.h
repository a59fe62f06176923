#pragma once

#include "livepage/pagesnapshot.h"

#include <QObject>
#include <functional>

namespace ronde {
class LiveRound;
}

namespace livepage {

// Turns the live round's events into the page's states: every accepted
// request, every round shown (also a followed net read again) gives one new
// state, made from LiveRound's value alone. Changes that come together (a
// turn moves the highlight off one row and onto another) go out as one
// state, in the same turn of the event loop.
//
// The page shows the round of this run: in Entry the round on the sheet, on
// a following seat the net it follows. While the controller looks at stored
// rounds during a net the page keeps the net's last state; with no round of
// this run (before the start choice, viewing old rounds, a followed net
// ended) it says that none runs, and that one ended when one did.
class LivePageFeed : public QObject {
    Q_OBJECT
public:
    // The station fields "Frequentie" and the band, as the window has them.
    using RadioFields = std::function<QPair<QString, QString>()>;
    LivePageFeed(const ronde::LiveRound &live, RadioFields radio, QObject *parent = nullptr);

    // The latest state as an event, for a server that starts later.
    const QByteArray &currentEvent() const { return event_; }
    // Something outside the round changed what the page shows (the frequency).
    void refresh() { schedule(); }

signals:
    // One new state as a Server-Sent Event ("ronde"), and the moment (ms
    // since the epoch) the change that caused it happened.
    void stateChanged(const QByteArray &event, qint64 atMs);

private:
    void schedule();
    void makeState();

    const ronde::LiveRound &live_;
    RadioFields radio_;
    bool scheduled_ = false;
    qint64 changedAt_ = 0;
    qint64 seq_ = 0;
    bool ranBefore_ = false;
    QByteArray data_;    // the last state's JSON, to send nothing when nothing changed
    QByteArray event_;
};

} // namespace livepage
