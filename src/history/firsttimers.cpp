#include "history/firsttimers.h"

#include "history/rounddate.h"

#include <QSet>

namespace history {

FirstTimers::FirstTimers(const QVector<store::RoundCalls> &rounds)
{
    for (const store::RoundCalls &round : rounds) {
        const std::optional<QDate> day = readRoundDate(round.datum);
        QSet<QString> inRound;
        for (const QString &call : round.calls) {
            const QString normal = call.trimmed().toUpper();
            if (normal.isEmpty() || inRound.contains(normal))
                continue;
            inRound.insert(normal);
            appearances_[normal].append({round.id, day});
        }
    }
}

bool FirstTimers::isFirstTime(const QString &call, qint64 roundId, const std::optional<QDate> &day) const
{
    const QString normal = call.trimmed().toUpper();
    if (normal.isEmpty())
        return false;
    for (const Appearance &seen : appearances_.value(normal)) {
        if (seen.roundId == roundId)
            continue;
        if (day ? (!seen.day || *seen.day < *day) : seen.roundId < roundId)
            return false;
    }
    return true;
}

} // namespace history
