#pragma once

#include "store/historystore.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace history {

// How a station counts as a regular of the net: at least minRounds of the
// last lastRounds rounds.
struct RegularsRule {
    int minRounds = 3;
    int lastRounds = 8;
};

struct RegularStation {
    QString call;      // upper case, trimmed
    int rounds = 0;    // rounds of the window attended (listening included)
    int window = 0;    // rounds looked at: lastRounds, or fewer when the history is shorter
};

// The regulars of the stored rounds (stored order), most regular first, then
// by call. The window is the last rule.lastRounds rounds that hold at least one
// call, leaving out the round with key skipRoundId (the round being run). A
// station that only listened took part; the controller of a past round (slot
// 1) took part too. The call controllerCall (tonight's controller) is never listed.
QVector<RegularStation> findRegulars(const QVector<store::RoundCalls> &rounds, qint64 skipRoundId,
                                     const QString &controllerCall, const RegularsRule &rule);

// Those of the regulars whose call is not among the calls given (compared
// trimmed and in upper case), in the same order.
QVector<RegularStation> notCheckedIn(const QVector<RegularStation> &regulars, const QStringList &calls);

// A line of the list: "PA1AAA  JAN  7 van 8"; without a name "PA1AAA  7 van 8".
QString regularLine(const RegularStation &station, const QString &name);

// The rule kept in the program folder's file "vastedeelnemers": line 1 the
// least number of rounds, line 2 the number of last rounds, line 3 "1" while
// the list is shown during a live net (the default), "0" once it was hidden.
struct RegularsSettings {
    RegularsRule rule;
    bool shown = true;
};
inline const QString RegularsSettingsFileName = QStringLiteral("vastedeelnemers");
// Values out of range (below 1, above 100, or least above last) fall back to
// their defaults.
RegularsSettings readRegularsSettings(const QString &folder);
bool writeRegularsSettings(const QString &folder, const RegularsSettings &settings, QString *reason = nullptr);

} // namespace history
