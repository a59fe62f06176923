/*
 * Turns round events into spoken sentences, holding a check-in back until its call stops changing.
 * callPlaced parks one slot and call and restarts a single-shot timer; the timeout, a call in
 * another slot, a turn or a time warning then flushes it through sayPendingCheckIn. All text
 * passes through say, which drops it while speech is off.
 */
#include "round/roundannouncer.h"

#include "platform/speech.h"
#include "round/announcements.h"

#include <QTimer>

namespace ronde {

RoundAnnouncer::RoundAnnouncer(NameOfSlot nameOfSlot, QObject *parent)
    : QObject(parent), nameOfSlot_(std::move(nameOfSlot)), settle_(new QTimer(this))
{
    settle_->setObjectName(QStringLiteral("checkInSettleTimer"));
    settle_->setSingleShot(true);
    settle_->setInterval(CheckInSettleMs);
    connect(settle_, &QTimer::timeout, this, &RoundAnnouncer::sayPendingCheckIn);
}

void RoundAnnouncer::setSpeaking(bool on)
{
    if (on == speaking_)
        return;
    speaking_ = on;
    if (!on) {
        settle_->stop();
        pendingSlot_ = 0;
        platform::speech().stop();
    }
}

void RoundAnnouncer::speechTurnedOn()
{
    // Heard only after setSpeaking(true), since say is silent until then.
    say(speechOnAnnouncement());
}

void RoundAnnouncer::callPlaced(int slot, const QString &call)
{
    if (!speaking_)
        return;
    // Another slot's check-in that still waits is said first.
    if (pendingSlot_ != 0 && pendingSlot_ != slot)
        sayPendingCheckIn();
    pendingSlot_ = slot;
    pendingCall_ = call;
    // Each key restarts the wait: keys at 0, 200 and 400 ms give one announcement, at 1000 ms.
    settle_->start();
}

void RoundAnnouncer::slotEmptied(int slot)
{
    if (slot != pendingSlot_)
        return;
    settle_->stop();
    pendingSlot_ = 0;
}

void RoundAnnouncer::sayPendingCheckIn()
{
    settle_->stop();
    if (pendingSlot_ == 0)
        return;
    const int slot = std::exchange(pendingSlot_, 0);
    // The name is asked for only now, so it is the one the slot holds when spoken.
    say(checkInAnnouncement(pendingCall_, nameOfSlot_ ? nameOfSlot_(slot) : QString()));
}

void RoundAnnouncer::turnGiven(const QString &call, const QString &name)
{
    sayPendingCheckIn();
    say(turnAnnouncement(call, name));
}

void RoundAnnouncer::fiveMinutesLeft()
{
    sayPendingCheckIn();
    say(fiveMinutesLeftAnnouncement());
}

void RoundAnnouncer::plannedTimeUp()
{
    sayPendingCheckIn();
    say(plannedTimeUpAnnouncement());
}

void RoundAnnouncer::saveNoticeChanged(const QString &notice)
{
    // Said when writing starts to fail, not again while it keeps failing.
    const bool wasNotSaved = std::exchange(notSaved_, !notice.isEmpty());
    // notSaved_ follows the notice even while speech is off, so a failure that began then stays
    // unsaid when speech comes on.
    if (notSaved_ && !wasNotSaved)
        say(roundNotSavedAnnouncement());
}

void RoundAnnouncer::say(const QString &text)
{
    if (speaking_ && !text.isEmpty())
        platform::speech().say(text);
}

} // namespace ronde
