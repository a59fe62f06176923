#pragma once

#include "round/announcementqueue.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

namespace platform {
class Speech;
}

namespace ronde {

// Says the events of the net aloud through the platform's speech service
// while speech is on (the tick mark "Spraak "): check-ins, turns, the time
// warnings and a round that cannot be written. It only listens: the live
// round, the turns and the timer report their events by signals that the
// main window connects here. What is said when, and how fully, is the rule
// of AnnouncementQueue; this class hands its texts to the speech service
// and tells it when each was heard to its end.
class RoundAnnouncer : public QObject {
    Q_OBJECT
public:
    // The name of the station holding this call in this slot (1 to 30) of
    // the live round now; nullopt when the live round is not on the sheet.
    using NameNow = AnnouncementQueue::NameNow;

    // A call typed into a call box changes with every key; it is said once
    // it has stood this long, with the name the directory gave it.
    static constexpr int CheckInSettleMs = 600;
    // A text the speech service has not reported spoken this long after its
    // planned end counts as said, so one lost report never silences the net.
    static constexpr int OverdueMs = 3000;

    explicit RoundAnnouncer(NameNow nameNow, QObject *parent = nullptr);
    // Whether the station checking in to this slot is there for the first
    // time: its check-in then ends with ", voor het eerst in de ronde".
    using FirstTime = std::function<bool(int slot, const QString &call)>;
    void setFirstTime(FirstTime firstTime) { firstTime_ = std::move(firstTime); }

    bool speaking() const { return speaking_; }
    // The tick mark was read or turned over; off silences at once.
    void setSpeaking(bool on);
    // The user turned speech on: "Spraak aan".
    void speechTurnedOn();

    // A station came in through the add window: said in its turn, at once
    // when nothing else is being said.
    void stationCheckedIn(int slot, const QString &call);
    // A call stands in a slot of the live round (also typed into its call box).
    void callPlaced(int slot, const QString &call);
    void slotEmptied(int slot);
    void turnGiven(const QString &call, const QString &name);
    void fiveMinutesLeft();
    void plannedTimeUp();
    void saveNoticeChanged(const QString &notice);
    // A text outside the net (the settings window's sample): said at once,
    // also while speech is off; what it cuts off is said again after it.
    void sayAside(const QString &text);

    // Hands a typed call that waits to stand to the queue now (tests, and
    // before another event, so the order stays the order of events).
    void sayPendingCheckIn();

    const AnnouncementQueue &queue() const { return queue_; }

private:
    void handOver(const Utterance &utterance);
    void spoken();
    QString nameOf(int slot, const QString &call) const;

    NameNow nameNow_;
    FirstTime firstTime_;
    platform::Speech &speech_;
    AnnouncementQueue queue_;
    QTimer *settle_;
    QTimer *overdue_;
    bool speaking_ = false;
    bool notSaved_ = false;
    int pendingSlot_ = 0;   // 0: no typed call waiting to stand
    QString pendingCall_;
};

} // namespace ronde
