#pragma once

#include "store/historystore.h"
#include "store/roundturnsstore.h"

#include <QHash>

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace history {

// Shown for a round whose stored date cannot be read.
inline const QString UnknownDate = QStringLiteral("datum onbekend");

struct StationAttendance {
    QString call;
    int rounds = 0;          // rounds of the period attended (listening included)
    int listenedRounds = 0;  // of those, the rounds it only listened in
    double share = 0;        // rounds / the period's rounds, 0..1
    QDate first, last;       // first and last round of the period attended
    int undatedRounds = 0;   // rounds attended whose date cannot be read
    int turns = 0;           // turns had in the period's rounds that keep their turns
};

struct RoundAttendance {
    int number = 0;
    qint64 id = 0;
    std::optional<QDate> date;   // none: "datum onbekend"
    QString datum;               // as stored
    int participants = 0;        // filled slots not listening only ("Deelnemers (zonder luisteraars)")
    int listeners = 0;           // filled slots listening only ("Luisteraars")
};

struct Attendance {
    int roundsInPeriod = 0;
    int undatedRounds = 0;
    // Most rounds first, then by call.
    QVector<StationAttendance> stations;
    // The period's rounds by date (then number), then the undated rounds by number.
    QVector<RoundAttendance> rounds;
};

// The figures of the rounds dated from..to (both included). Rounds whose date
// cannot be read belong to no period: they are listed and counted apart.
// Calls are compared trimmed and in upper case.
Attendance computeAttendance(const QVector<store::RoundCalls> &rounds, const QDate &from, const QDate &to,
                             const QHash<qint64, QVector<store::SlotTurns>> &turns = {});

// The default period: the twelve months up to and including today.
QDate defaultPeriodStart(const QDate &today);

} // namespace history
