/*
 * Turns events of the net into texts for the speech service. An event goes into the queue, which
 * returns an utterance to say now or an empty one, and handOver() passes it on; once it is
 * reported spoken, or the overdue timer runs out, spoken() asks the queue for the next. A typed
 * call first waits in pendingSlot_ and pendingCall_ until the settle timer ends or another event
 * pushes it out.
 */
#include "round/roundannouncer.h"

#include "platform/services.h"
#include "platform/speech.h"
#include "round/announcements.h"

#include <QTimer>

#include <utility>

namespace ronde {

namespace {

qint64 now()
{
    return platform::clock().monotonicMs();
}

} // namespace

// Members are built in the order of their declaration: nameNow_ and speech_ must stay before
// queue_, which is given both.
RoundAnnouncer::RoundAnnouncer(NameNow nameNow, QObject *parent)
    : QObject(parent), nameNow_(std::move(nameNow)), speech_(platform::speech()),
      queue_([this](const QString &text, int pacePercent) { return speech_.lengthMs(text, pacePercent); }, nameNow_),
      settle_(new QTimer(this)), overdue_(new QTimer(this))
{
    settle_->setObjectName(QStringLiteral("checkInSettleTimer"));
    settle_->setSingleShot(true);
    settle_->setInterval(CheckInSettleMs);
    connect(settle_, &QTimer::timeout, this, &RoundAnnouncer::sayPendingCheckIn);
    overdue_->setSingleShot(true);
    connect(overdue_, &QTimer::timeout, this, &RoundAnnouncer::spoken);
    connect(&speech_, &platform::Speech::spoken, this, &RoundAnnouncer::spoken);
}

void RoundAnnouncer::setSpeaking(bool on)
{
    if (on == speaking_)
        return;
    // Changed before speech_.stop(), so that a spoken signal coming out of the stop finds speech
    // off and starts nothing.
    speaking_ = on;
    if (!on) {
        settle_->stop();
        overdue_->stop();
        pendingSlot_ = 0;
        queue_.clear();
        speech_.stop();
    }
}

void RoundAnnouncer::speechTurnedOn()
{
    if (speaking_)
        handOver(queue_.notice(now(), speechOnAnnouncement()));
}

QString RoundAnnouncer::nameOf(int slot, const QString &call) const
{
    if (nameNow_)
        if (const std::optional<QString> name = nameNow_(slot, call))
            return *name;
    return QString();
}

void RoundAnnouncer::stationCheckedIn(int slot, const QString &call)
{
    if (!speaking_)
        return;
    // Its call also stood in the slot a moment ago: said once, now.
    if (pendingSlot_ == slot) {
        settle_->stop();
        pendingSlot_ = 0;
    }
    sayPendingCheckIn();
    handOver(queue_.checkedIn(now(), slot, call, nameOf(slot, call), firstTime_ && firstTime_(slot, call)));
}

void RoundAnnouncer::callPlaced(int slot, const QString &call)
{
    if (!speaking_)
        return;
    // Another slot's call that still waits to stand is handed over first.
    if (pendingSlot_ != 0 && pendingSlot_ != slot)
        sayPendingCheckIn();
    pendingSlot_ = slot;
    pendingCall_ = call;
    // Starting again restarts the wait: "PA3J", "PA3JA" and "PA3JAN" typed within 600 ms of each
    // other are said once, as the last.
    settle_->start();
}

void RoundAnnouncer::slotEmptied(int slot)
{
    if (slot == pendingSlot_) {
        settle_->stop();
        pendingSlot_ = 0;
    }
    queue_.removed(slot);
}

void RoundAnnouncer::sayPendingCheckIn()
{
    settle_->stop();
    if (pendingSlot_ == 0)
        return;
    // The slot is cleared before the hand-over, so the same check-in cannot go out twice. The name
    // is looked up here and not when the call was typed, so it is the one that holds now.
    const int slot = std::exchange(pendingSlot_, 0);
    if (speaking_)
        handOver(queue_.checkedIn(now(), slot, pendingCall_, nameOf(slot, pendingCall_),
                                  firstTime_ && firstTime_(slot, pendingCall_)));
}

void RoundAnnouncer::turnGiven(const QString &call, const QString &name)
{
    if (!speaking_)
        return;
    sayPendingCheckIn();
    handOver(queue_.turn(now(), turnAnnouncement(call, name)));
}

void RoundAnnouncer::fiveMinutesLeft()
{
    if (!speaking_)
        return;
    sayPendingCheckIn();
    handOver(queue_.notice(now(), fiveMinutesLeftAnnouncement()));
}

void RoundAnnouncer::plannedTimeUp()
{
    if (!speaking_)
        return;
    sayPendingCheckIn();
    handOver(queue_.notice(now(), plannedTimeUpAnnouncement()));
}

// notSaved_ follows the notice also while speech is off, so a failure that began then is not
// announced as new later.
void RoundAnnouncer::saveNoticeChanged(const QString &notice)
{
    // Said when writing starts to fail, not again while it keeps failing.
    const bool wasNotSaved = std::exchange(notSaved_, !notice.isEmpty());
    if (speaking_ && notSaved_ && !wasNotSaved)
        handOver(queue_.notice(now(), roundNotSavedAnnouncement()));
}

void RoundAnnouncer::sayAside(const QString &text)
{
    if (speaking_)
        handOver(queue_.notice(now(), text));
    else
        speech_.say(text);
}

void RoundAnnouncer::spoken()
{
    overdue_->stop();
    // A text said aside while speech is off also ends here; it is not the queue's, so nothing
    // follows it.
    if (speaking_ && queue_.speaking())
        handOver(queue_.spoken(now()));
}

void RoundAnnouncer::handOver(const Utterance &utterance)
{
    if (utterance.isEmpty())
        return;
    const int length = speech_.lengthMs(utterance.text, utterance.pacePercent);
    // A text of 4000 ms gets 2 * 4000 + 3000 = 11000 ms before it counts as spoken.
    overdue_->start(2 * length + OverdueMs);
    speech_.say(utterance.text, utterance.pacePercent);
}

} // namespace ronde
