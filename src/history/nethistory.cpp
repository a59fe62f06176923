/*
 * Keeps the stored rounds in memory: reload() replaces them, derives the first-timers from them
 * and signals last, so listeners find both in step.
 */
#include "history/nethistory.h"

#include "store/database.h"

namespace history {

NetHistory::NetHistory(store::Database &database, QObject *parent) : QObject(parent), database_(database) {}

void NetHistory::reload()
{
    QString error;
    rounds_ = store::readRoundCalls(database_, &error);
    firstTimers_ = FirstTimers(rounds_);
    read_ = error.isEmpty();
    emit historyRead();
}

QHash<QString, QString> NetHistory::namesOf(const QStringList &calls) const
{
    return store::namesOf(database_, calls);
}

} // namespace history
