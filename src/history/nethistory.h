#pragma once

#include "history/firsttimers.h"
#include "history/regulars.h"
#include "store/historystore.h"

#include <QObject>
#include <QVector>

namespace store {
class Database;
}

namespace history {

// The stored rounds as the help during a net needs them: who came to which
// round, read once when a net begins or is followed (and again on asking),
// so that each check-in after that costs no read.
class NetHistory : public QObject {
    Q_OBJECT
public:
    explicit NetHistory(store::Database &database, QObject *parent = nullptr);

    // Reads the stored rounds again; announces historyRead.
    void reload();
    bool isRead() const { return read_; }
    const QVector<store::RoundCalls> &rounds() const { return rounds_; }
    const FirstTimers &firstTimers() const { return firstTimers_; }
    // The names the HAM-lijst gives these calls.
    QHash<QString, QString> namesOf(const QStringList &calls) const;

signals:
    void historyRead();

private:
    store::Database &database_;
    QVector<store::RoundCalls> rounds_;
    FirstTimers firstTimers_;
    bool read_ = false;
};

} // namespace history
