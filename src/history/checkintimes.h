#pragma once

#include "store/checkinstore.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <array>

namespace ronde {
class LiveRound;
}
namespace store {
class Database;
class RoundWriter;
}

namespace history {

// Keeps, for the round on the sheet, when each call landed in its slot:
// a call landing while the round is live records the moment (UTC, to the
// second); emptying the slot forgets it; a call checked in again gets the new
// moment. The times go to the store with the round's save, in its
// transaction; a round not yet written keeps them here until it gets its key.
// It follows the live round's events: the round read, a slot's call edited,
// the round saved.
class CheckInTimes : public QObject {
    Q_OBJECT
public:
    // A call landing while the live round is in Entry is a check-in.
    CheckInTimes(store::Database &database, ronde::LiveRound &live, QObject *parent = nullptr);

    // The time of a slot of the round on the sheet, null when it has none
    // or the slot holds another call than the one that checked in.
    QDateTime timeOf(int slotIndex) const;
    // Every slot of the round on the sheet that has a time, with its call.
    QVector<store::CheckInTime> shownTimes() const;

    // Club database: the times are not written from here but handed to the
    // round's writer with each write of their round, all of them at once.
    void writeThrough(store::RoundWriter *writer) { writer_ = writer; }

    // A slot's call changed to the text given (called from the round's
    // changes; public for tests).
    void callChanged(int slotIndex, const QString &call);
    // A removal taken back: the slot of the round on the sheet has its call
    // and its old check-in time again.
    void restore(int slotIndex, const QString &call, const QDateTime &utc);

signals:
    // A slot's time was recorded or forgotten, or another round was shown.
    void timesChanged();

private:
    void reload();
    void saved(qint64 id, bool added);
    void roundInserted(qint64 id);
    // Writes the times of the slots changed since the round's last save.
    void writePending(qint64 id);
    // Writes every time of the round again, after a write the store refused.
    void rewriteAll(qint64 id);
    void handOver(qint64 id);

    store::CheckInStore store_;
    ronde::LiveRound &live_;
    std::array<store::CheckInTime, 30> times_{};   // utc null: none
    std::array<QString, 30> calls_{};
    bool unwritten_ = false;   // a time the store refused (a club server away)
    std::array<bool, 30> pending_{};   // changed since the round's last save
    store::RoundWriter *writer_ = nullptr;
    bool changedSinceHandOver_ = false;
    bool known_ = true;   // the shown round's stored times could be read
    // With a writer: the times of rounds this run handed over, which its
    // reads may not show yet.
    QHash<qint64, std::array<store::CheckInTime, 30>> handedOver_;
};

} // namespace history
