#pragma once

#include "store/checkinstore.h"
#include "store/roundfactsstore.h"
#include "store/roundturnsstore.h"

#include <QStringList>
#include <QVariantList>
#include <optional>

namespace store {

class Database;

// Everything the store held of one round, taken just before it was deleted,
// so that the deletion can be taken back.
struct RemovedRound {
    qint64 id = -1;
    QStringList columns;   // of table "ronde", in the order of values
    QVariantList values;
    QVector<CheckInTime> times;
    std::optional<RoundFacts> facts;
    QVector<SlotTurns> turns;
};

// Reads what the store holds of a round (its row given by the caller).
RemovedRound keepRemovedRound(Database &database, qint64 id, const QStringList &columns, const QVariantList &values);
// Puts a deleted round back under its own key, so it takes its old place in
// the order, with its check-in times, radio facts and turns: all of it in
// one transaction, or nothing. False with the store's reason (also when the
// key was taken meanwhile).
bool restoreRound(Database &database, const RemovedRound &round, QString *error);

} // namespace store
