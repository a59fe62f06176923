#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QTimer;

namespace ronde {

// Says the events of the net aloud through the platform's speech service
// while speech is on (the tick mark "Spraak "): check-ins, turns, the time
// warnings and a round that cannot be written. It only listens: the round,
// the turns and the timer report their events by signals that the main
// window connects here.
class RoundAnnouncer : public QObject {
    Q_OBJECT
public:
    // The name in a slot (1 to 30) of the live round, as the directory filled it in.
    using NameOfSlot = std::function<QString(int slot)>;

    // A call typed into a call box changes with every key; it is said once
    // it has stood this long, with the name the directory gave it.
    static constexpr int CheckInSettleMs = 600;

    explicit RoundAnnouncer(NameOfSlot nameOfSlot, QObject *parent = nullptr);

    bool speaking() const { return speaking_; }
    // The tick mark was read or turned over; off silences at once.
    void setSpeaking(bool on);
    // The user turned speech on: "Spraak aan".
    void speechTurnedOn();

    void callPlaced(int slot, const QString &call);
    void slotEmptied(int slot);
    void turnGiven(const QString &call, const QString &name);
    void fiveMinutesLeft();
    void plannedTimeUp();
    void saveNoticeChanged(const QString &notice);

    // Says a check-in that waits for its call to settle now (tests, and
    // before another event is said, so the order stays the order of events).
    void sayPendingCheckIn();

private:
    void say(const QString &text);

    NameOfSlot nameOfSlot_;
    QTimer *settle_;
    bool speaking_ = false;
    bool notSaved_ = false;
    int pendingSlot_ = 0;   // 0: no check-in waiting
    QString pendingCall_;
};

} // namespace ronde
