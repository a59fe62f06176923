/*
 * Holds one item being said and two waiting lists, and answers each event with the utterance to
 * say now or an empty one. Check-ins join checkIns_ and pass through next(), which gives nothing
 * while current_ is set. Turns and notices take current_ at once through interrupt(), which can
 * put the displaced item in again_. spoken() frees current_ and draws the next item, from again_
 * before checkIns_. All times must come from the same clock, as lateness is counted from
 * arrivedMs.
 */
#include "round/announcementqueue.h"

#include <algorithm>
#include <utility>

namespace ronde {

AnnouncementQueue::AnnouncementQueue(LengthOf lengthOf, NameNow nameNow)
    : lengthOf_(std::move(lengthOf)), nameNow_(std::move(nameNow))
{
}

const QList<AnnouncementQueue::Way> &AnnouncementQueue::checkInWays()
{
    // wayFor() tries these by index and stops at the first that fits, so the order must stay
    // fullest first.
    static const QList<Way> ways = {
        {CheckInForm::Full, 100},
        {CheckInForm::SuffixAndName, 100},
        {CheckInForm::Suffix, 100},
        {CheckInForm::Suffix, QuickPacePercent},
    };
    return ways;
}

Utterance AnnouncementQueue::checkedIn(qint64 nowMs, int slot, const QString &call, const QString &name, bool firstTime)
{
    // A slot that received another call before its first was said: only the
    // latest call is news. One being said is never cut off.
    const auto sameSlot = [slot](const Item &item) { return item.kind == Kind::CheckIn && item.slot == slot; };
    checkIns_.removeIf(sameSlot);
    again_.removeIf(sameSlot);
    checkIns_.append({Kind::CheckIn, slot, call, name, nowMs, {}, firstTime});
    return next(nowMs);
}

Utterance AnnouncementQueue::turn(qint64 nowMs, const QString &text)
{
    return interrupt(nowMs, Kind::Turn, text);
}

Utterance AnnouncementQueue::notice(qint64 nowMs, const QString &text)
{
    return interrupt(nowMs, Kind::Notice, text);
}

Utterance AnnouncementQueue::interrupt(qint64 nowMs, Kind kind, const QString &text)
{
    if (text.isEmpty())
        return {};
    if (kind == Kind::Turn)
        again_.removeIf([](const Item &item) { return item.kind == Kind::Turn; });
    // Prepending makes the latest interruption resume first: a turn that cuts off a check-in and
    // is then cut off by a notice leaves the turn, then the check-in.
    if (current_ && !(kind == Kind::Turn && current_->kind == Kind::Turn))
        again_.prepend(*current_);
    Item item{kind, 0, QString(), QString(), nowMs, {text, 100}};
    current_ = item;
    return item.said;
}

Utterance AnnouncementQueue::spoken(qint64 nowMs)
{
    current_.reset();
    const Utterance following = next(nowMs);
    if (following.isEmpty())
        fullestWay_ = 0;   // caught up: the next check-in is said whole again
    return following;
}

void AnnouncementQueue::removed(int slot)
{
    const auto ofSlot = [slot](const Item &item) { return item.kind == Kind::CheckIn && item.slot == slot; };
    checkIns_.removeIf(ofSlot);
    again_.removeIf(ofSlot);
}

void AnnouncementQueue::clear()
{
    fullestWay_ = 0;
    current_.reset();
    again_.clear();
    checkIns_.clear();
}

QString AnnouncementQueue::nameOf(const Item &item) const
{
    if (nameNow_)
        if (const std::optional<QString> now = nameNow_(item.slot, item.call))
            return *now;
    return item.name;
}

QString AnnouncementQueue::checkInText(const Item &item, CheckInForm form) const
{
    const QString text = checkInAnnouncement(item.call, nameOf(item), form);
    return item.firstTime ? text + firstTimeEnding() : text;
}

// Adds up the lengths of the waiting check-ins from now on and takes the first way in which none
// ends past its budget. With three that arrived at 0, now at 2000 and fullestWay_ 0, 3000 ms each
// would end at 5000, 8000 and 11000, too late; 2000 ms each in the next way ends at 8000, which
// still fits.
int AnnouncementQueue::wayFor(qint64 nowMs) const
{
    const QList<Way> &ways = checkInWays();
    for (int index = 0; index < ways.size(); ++index) {
        const Way &way = ways[index];
        // Fuller than the series is being said: only with room to spare, so
        // the listener does not hear it change at every call.
        const int budget = index < fullestWay_ ? LagBudgetMs / 2 : LagBudgetMs;
        qint64 endsMs = nowMs;
        bool inTime = true;
        for (const Item &item : checkIns_) {
            endsMs += lengthOf_(checkInText(item, way.form), way.pacePercent);
            if (endsMs > item.arrivedMs + budget) {
                inTime = false;
                break;
            }
        }
        if (inTime)
            return index;
    }
    return int(ways.size()) - 1;
}

Utterance AnnouncementQueue::next(qint64 nowMs)
{
    if (current_)
        return {};
    // The stored utterance is repeated as it was, without choosing a way or asking for the name
    // again.
    if (!again_.isEmpty()) {
        current_ = again_.takeFirst();
        return current_->said;
    }
    if (checkIns_.isEmpty())
        return {};
    // Must come before takeFirst(), because the item about to be said counts in the sum too.
    fullestWay_ = wayFor(nowMs);
    const Way way = checkInWays().at(fullestWay_);
    Item item = checkIns_.takeFirst();
    item.said = {checkInText(item, way.form), way.pacePercent};
    current_ = item;
    return item.said;
}

} // namespace ronde
