#include "history/exportgathering.h"

#include "history/rounddate.h"
#include "store/checkinstore.h"
#include "store/database.h"
#include "store/historystore.h"
#include "store/roundfactsstore.h"
#include "store/roundturnsstore.h"

#include <algorithm>

namespace history {

GatheredRounds gatherRounds(store::Database &database, const RoundChoice &choice,
                            const std::function<bool(int, int)> &step)
{
    GatheredRounds gathered;
    // Steps: the times, the facts, the turns, one a round, then the grids.
    const int total = std::max(0, store::countRounds(database)) + 4;
    int done = 0;
    const auto went = [&](int now) {
        done = now;
        return !step || step(done, total);
    };
    if (!went(0))
        return gathered;
    // The times, facts and turns first (a few rows a round), so each round
    // is made into its export as it is read and never kept whole. One
    // round needs only its own.
    QHash<qint64, QVector<store::CheckInTime>> times;
    QHash<qint64, store::RoundFacts> facts;
    QHash<qint64, QVector<store::SlotTurns>> turns;
    if (choice.roundId >= 0) {
        times.insert(choice.roundId, store::CheckInStore(database).forRound(choice.roundId));
        bool found = false;
        const store::RoundFacts own = store::RoundFactsStore(database).forRound(choice.roundId, &found);
        if (found)
            facts.insert(choice.roundId, own);
        // A round kept since turns are kept has at least its marker row.
        const QVector<store::SlotTurns> ownTurns = store::RoundTurnsStore(database).forRound(choice.roundId);
        if (!ownTurns.isEmpty())
            turns.insert(choice.roundId, ownTurns);
    } else {
        times = store::CheckInStore(database).all();
        if (!went(1))
            return gathered;
        facts = store::RoundFactsStore(database).all();
        if (!went(2))
            return gathered;
        turns = store::RoundTurnsStore(database).all();
    }
    if (!went(3))
        return gathered;
    bool stopped = false;
    const auto rowRead = [&](int rows) { return !(stopped = !went(3 + std::min(rows, total - 4))); };
    gathered.error = store::visitRounds(
        database, choice.roundId >= 0 ? QVector<qint64>{choice.roundId} : QVector<qint64>(), rowRead,
        [&](store::StoredRound &&round) {
            if (choice.roundId < 0) {
                const std::optional<QDate> date = readRoundDate(round.datum);
                if (!date) {
                    ++gathered.undated;
                    return;
                }
                if (*date < choice.from || *date > choice.to)
                    return;
            }
            gathered.rounds.append(exportRound(round, times, facts, turns));
        });
    if (stopped || !gathered.error.isEmpty()) {
        gathered.rounds.clear();
        return gathered;
    }
    if (gathered.rounds.isEmpty() || !went(total - 1))
        return gathered;
    if (choice.grids)
        gathered.grids = store::gridsByCall(database);
    went(total);
    return gathered;
}

} // namespace history
