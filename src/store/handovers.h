#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class QSqlQuery;

namespace store {

class Database;

// A check-in that a seat took while it had no contact with the club
// database, handed to the round that another seat took over meanwhile. It
// waits on the server (table overdracht, one per call and round) until the
// seat running the round has put it on its sheet.
struct HandedOverCheckIn {
    QString call;
    QString name;
    QString qth;
    QDateTime utc;   // when it checked in on the seat that hands it over; null when unknown
    QString from;    // the name of that seat, as shown

    bool operator==(const HandedOverCheckIn &other) const
    {
        return call == other.call && name == other.name && qth == other.qth && utc == other.utc && from == other.from;
    }
};

// Puts the check-ins on the server for the round, in the order given, for
// the running seat to take. A call handed over for the round already stays
// as it was, so handing over twice adds nothing.
bool storeHandOvers(QSqlQuery &query, qint64 roundId, const QVector<HandedOverCheckIn> &checkIns);
// The check-ins waiting for the round, in the order they were handed over.
QVector<HandedOverCheckIn> handOversFor(Database &database, qint64 roundId, QString *error = nullptr);
// The check-ins of these calls were taken into the round: they wait no more.
bool dropHandOvers(QSqlQuery &query, qint64 roundId, const QStringList &calls);

} // namespace store
