#pragma once

#include "store/historystore.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

namespace history {

// Who is in a round for the first time: a call that no other stored round
// dated before that round's day holds. A round whose date cannot be read
// counts as before every dated day; for a round that is itself undated, the
// rounds stored before it count instead. Calls compare trimmed, in upper case.
class FirstTimers {
public:
    FirstTimers() = default;
    // The stored rounds, as readRoundCalls gives them.
    explicit FirstTimers(const QVector<store::RoundCalls> &rounds);

    bool isFirstTime(const QString &call, qint64 roundId, const std::optional<QDate> &day) const;

private:
    struct Appearance {
        qint64 roundId;
        std::optional<QDate> day;
    };
    QHash<QString, QVector<Appearance>> appearances_;
};

} // namespace history
