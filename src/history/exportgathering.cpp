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
    // The rows of ronde first, then four reads more: the times, the facts,
    // the turns and the grids.
    const int total = std::max(0, store::countRounds(database)) + 4;
    int done = 0;
    const auto went = [&](int now) {
        done = now;
        return !step || step(done, total);
    };
    if (!went(0))
        return gathered;
    bool stopped = false;
    const auto rowRead = [&](int rows) { return !(stopped = !went(std::min(rows, total - 4))); };
    QVector<store::StoredRound> rounds;
    if (choice.roundId >= 0) {
        rounds = store::readRounds(database, {choice.roundId}, &gathered.error, rowRead);
    } else {
        for (store::StoredRound &round : store::readRounds(database, {}, &gathered.error, rowRead)) {
            const std::optional<QDate> date = readRoundDate(round.datum);
            if (!date)
                ++gathered.undated;
            else if (*date >= choice.from && *date <= choice.to)
                rounds.append(std::move(round));
        }
    }
    if (stopped || !gathered.error.isEmpty() || rounds.isEmpty() || !went(total - 4))
        return gathered;
    const auto times = store::CheckInStore(database).all();
    if (!went(total - 3))
        return gathered;
    const auto facts = store::RoundFactsStore(database).all();
    if (!went(total - 2))
        return gathered;
    const auto turns = store::RoundTurnsStore(database).all();
    if (!went(total - 1))
        return gathered;
    gathered.grids = store::gridsByCall(database);
    gathered.rounds = exportRounds(rounds, times, facts, turns);
    went(total);
    return gathered;
}

} // namespace history
