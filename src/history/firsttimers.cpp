#include "history/firsttimers.h"

#include "history/rounddate.h"

namespace history {

namespace {

// C++17 has no auto parameters; the appearance type is the class's own.
template <typename Appearance>
bool earlier(qint64 day, qint64 roundId, const Appearance &than)
{
    return than.roundId < 0 || day < than.day || (day == than.day && roundId < than.roundId);
}

} // namespace

void FirstTimers::note(Earliest &seen, qint64 roundId, qint64 day)
{
    if (seen.byStore[0] == roundId || seen.byStore[1] == roundId)
        return;   // twice in one round
    // Stored order is key order, so the first two stored are the first two met.
    if (seen.byStore[0] < 0)
        seen.byStore[0] = roundId;
    else if (seen.byStore[1] < 0)
        seen.byStore[1] = roundId;
    if (earlier(day, roundId, seen.byDay[0])) {
        seen.byDay[1] = seen.byDay[0];
        seen.byDay[0] = {roundId, day};
    } else if (earlier(day, roundId, seen.byDay[1])) {
        seen.byDay[1] = {roundId, day};
    }
}

bool FirstTimers::before(const Earliest &seen, qint64 roundId, const std::optional<QDate> &day)
{
    if (day) {
        const Appearance &other = seen.byDay[0].roundId == roundId ? seen.byDay[1] : seen.byDay[0];
        return other.roundId >= 0 && other.day < day->toJulianDay();
    }
    // A round not stored yet (no key) comes after every stored one.
    const qint64 other = seen.byStore[0] == roundId ? seen.byStore[1] : seen.byStore[0];
    return other >= 0 && (roundId < 0 || other < roundId);
}

FirstTimers::FirstTimers(const QVector<store::RoundCalls> &rounds)
{
    earliest_.reserve(1024);
    for (const store::RoundCalls &round : rounds) {
        const std::optional<QDate> date = readRoundDate(round.datum);
        const qint64 day = date ? date->toJulianDay() : 0;
        note(anyRound_, round.id, day);
        for (int slot = 0; slot < int(round.calls.size()); ++slot) {
            const QString normal = round.calls[size_t(slot)].trimmed().toUpper();
            if (normal.isEmpty())
                continue;
            note(earliest_[normal], round.id, day);
        }
    }
}

bool FirstTimers::isFirstTime(const QString &call, qint64 roundId, const std::optional<QDate> &day) const
{
    const QString normal = call.trimmed().toUpper();
    if (normal.isEmpty() || !before(anyRound_, roundId, day))
        return false;
    const auto found = earliest_.constFind(normal);
    return found == earliest_.constEnd() || !before(*found, roundId, day);
}

} // namespace history
