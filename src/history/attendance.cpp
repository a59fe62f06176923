/*
 * Counts per station and per round who took part, in one pass over the stored rounds followed by
 * sorting. A round dated outside the period is skipped, one inside it feeds the period's figures,
 * and one without a readable date only the undated ones. The hash gives each call an index shared
 * by result.stations, lastCounted and listenedIn, so these grow together. Shares and sorting wait
 * until the pass is over: the share needs the final round count, and sorting earlier would break
 * the indexes.
 */
#include "history/attendance.h"

#include "history/rounddate.h"

#include <QHash>
#include <algorithm>

namespace history {

Attendance computeAttendance(const QVector<store::RoundCalls> &rounds, const QDate &from, const QDate &to,
                             const QHash<qint64, QVector<store::SlotTurns>> &turns)
{
    Attendance result;
    QHash<QString, int> stationIndex;
    QVector<int> lastCounted;   // per station: the last round it was counted in (a call twice in a round counts once)
    QVector<int> listenedIn;    // per station: the last round it only listened in so far
    QVector<RoundAttendance> undated;
    auto stationOf = [&](const QString &call) {
        auto it = stationIndex.constFind(call);
        if (it == stationIndex.cend()) {
            it = stationIndex.insert(call, int(result.stations.size()));
            result.stations.append({call, 0, 0, 0, {}, {}, 0});
            lastCounted.append(-1);
            listenedIn.append(-1);
        }
        return *it;
    };

    for (int r = 0; r < rounds.size(); ++r) {
        const store::RoundCalls &round = rounds.at(r);
        const std::optional<QDate> date = readRoundDate(round.datum);
        // False for an unreadable date as well, so the skip below also tests date and lets undated
        // rounds through.
        const bool inPeriod = date && *date >= from && *date <= to;
        if (date && !inPeriod)
            continue;
        RoundAttendance row{round.number, round.id, date, round.datum, 0, 0};
        for (int i = 0; i < store::RoundSlots; ++i) {
            const QString call = round.calls[i].trimmed().toUpper();
            if (call.isEmpty())
                continue;
            if (round.listening & (1u << i))
                ++row.listeners;
            else
                ++row.participants;
            const bool listensOnly = round.listening & (1u << i);
            // Turns are added per slot, ahead of the duplicate check, so a call in two slots gets
            // the turns of both.
            const int index = stationOf(call);
            // The turns of its slot in a round of the period (a round kept
            // before turns were kept adds none).
            if (inPeriod)
                for (const store::SlotTurns &t : turns.value(round.id))
                    if (t.slotIndex == i)
                        result.stations[index].turns += t.turns;
            StationAttendance &s = result.stations[index];
            // A call listening in slot 3 and taking part in slot 9 first gets rounds 1 and
            // listenedRounds 1; slot 9 then takes listenedRounds back to 0 and leaves rounds at 1.
            // The row's own totals count both slots.
            if (lastCounted[index] == r) {
                // In two slots of one round: it only listened if it did in both.
                if (inPeriod && !listensOnly && listenedIn[index] == r) {
                    --s.listenedRounds;
                    listenedIn[index] = -1;
                }
                continue;
            }
            lastCounted[index] = r;
            if (!inPeriod) {
                ++s.undatedRounds;
                continue;
            }
            ++s.rounds;
            if (listensOnly) {
                ++s.listenedRounds;
                listenedIn[index] = r;
            }
            if (!s.first.isValid() || *date < s.first)
                s.first = *date;
            if (!s.last.isValid() || *date > s.last)
                s.last = *date;
        }
        if (inPeriod)
            result.rounds.append(row);
        else
            undated.append(row);
    }

    result.roundsInPeriod = result.rounds.size();
    result.undatedRounds = undated.size();
    for (StationAttendance &s : result.stations)
        s.share = result.roundsInPeriod > 0 ? double(s.rounds) / result.roundsInPeriod : 0.0;
    std::stable_sort(result.stations.begin(), result.stations.end(),
                     [](const StationAttendance &a, const StationAttendance &b) {
                         if (a.rounds != b.rounds)
                             return a.rounds > b.rounds;
                         return a.call < b.call;
                     });
    // Both dates can be dereferenced because the undated rounds are appended only after this sort,
    // in the order they came in.
    std::stable_sort(result.rounds.begin(), result.rounds.end(),
                     [](const RoundAttendance &a, const RoundAttendance &b) {
                         if (*a.date != *b.date)
                             return *a.date < *b.date;
                         return a.number < b.number;
                     });
    result.rounds += undated;
    return result;
}

QDate defaultPeriodStart(const QDate &today)
{
    // The extra day keeps the same date of last year out: 15 May 2024 gives 16 May 2023.
    return today.addMonths(-12).addDays(1);
}

} // namespace history
