#pragma once

#include "history/roundexport.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>

namespace store {
class Database;
}

namespace history {

// Which rounds an export takes: one stored round, or every round dated in
// a period (the ends included).
struct RoundChoice {
    qint64 roundId = -1;   // >= 0: that round only
    QDate from, to;
    bool grids = true;     // the stations' grids too (only ADIF gives them)
};

// The rounds of an export as read from the store, before the window adds
// what it alone knows (the live round's turns, the station fields).
struct GatheredRounds {
    QVector<ExportRound> rounds;
    QHash<QString, QString> grids;
    int undated = 0;   // rounds of the period's reading left out for want of a readable date
    QString error;     // the store's cause when the rounds could not be read
};

// Reads the chosen rounds with their times, radio facts, turns and the
// stations' grids. step(done, total) is told how far it got; once it
// answers false the reading stops and what was read is incomplete. Runs on
// any thread, with a connection of that thread.
GatheredRounds gatherRounds(store::Database &database, const RoundChoice &choice,
                            const std::function<bool(int, int)> &step = {});

} // namespace history
