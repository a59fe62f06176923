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
// Without any earlier round at all (the first net kept in this database)
// nobody is new: there is no history to be new to.
class FirstTimers {
public:
    FirstTimers() = default;
    // The stored rounds, as readRoundCalls gives them.
    explicit FirstTimers(const QVector<store::RoundCalls> &rounds);

    bool isFirstTime(const QString &call, qint64 roundId, const std::optional<QDate> &day) const;

private:
    // A round that holds the call: its key, and its day (Julian day; 0 for
    // a round whose date cannot be read, which comes before every day).
    struct Appearance {
        qint64 roundId = -1;
        qint64 day = 0;
    };
    // Enough of a call's rounds to answer for any round: the two earliest
    // by day and the two first stored, since the round asked about may be
    // one of them.
    struct Earliest {
        Appearance byDay[2];
        qint64 byStore[2] = {-1, -1};
    };
    static void note(Earliest &seen, qint64 roundId, qint64 day);
    // Whether one of the rounds kept comes before the round asked about.
    static bool before(const Earliest &seen, qint64 roundId, const std::optional<QDate> &day);

    QHash<QString, Earliest> earliest_;
    Earliest anyRound_;   // the earliest rounds of all, with or without calls
};

} // namespace history
