#pragma once

#include "store/database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

namespace store {

class Database;

constexpr int RoundSlots = 30;

// What the attendance figures need of a round: its date text and who was there.
struct RoundCalls {
    qint64 id = 0;
    int number = 0;            // 1-based position in stored order
    QString datum;
    std::array<QString, RoundSlots> calls;
    quint32 listening = 0;     // bit i: slot i listens only
};

struct RoundSlot {
    QString call, naam, qth, on, weg;
    bool luis = false;
};

// A whole round as stored.
struct StoredRound {
    qint64 id = 0;
    int number = 0;
    QString rondecall, netvoerder, datum;
    std::array<RoundSlot, RoundSlots> places;
};

// All rounds in stored order, numbered from 1. Empty on a read failure,
// with *error set.
QVector<RoundCalls> readRoundCalls(Database &database, QString *error = nullptr);
// The query behind readRoundCalls (for measuring it against SQLite itself).
QString roundCallsQuery(Backend backend = Backend::Sqlite);
// The rounds whose ids are given (all when the list is empty), numbered by
// their position among all rounds. rowRead(rows), when given, is told how
// many rounds were read so far; its answer false stops the reading.
QVector<StoredRound> readRounds(Database &database, const QVector<qint64> &ids, QString *error = nullptr,
                                const std::function<bool(int)> &rowRead = {});
// The same, each round handed to visit as it is read, so that a reader of
// thousands keeps only what it makes of them. Returns the failure, if any.
QString visitRounds(Database &database, const QVector<qint64> &ids, const std::function<bool(int)> &rowRead,
                    const std::function<void(StoredRound &&)> &visit);
// How many rounds there are; -1 on a read failure.
int countRounds(Database &database);

// One station of table qrz with its hidden id; values in qrzColumns() order.
struct StationRow {
    qint64 id = 0;
    QStringList values;
};
// rowRead(rows), when given, is told how many were read so far; its answer
// false stops the reading.
QVector<StationRow> readStations(Database &database, QString *error = nullptr,
                                 const std::function<bool(int)> &rowRead = {});
// The grid of the first station (in stored order) of each call, keyed by the
// upper-case call.
QHash<QString, QString> gridsByCall(Database &database);
// The same for the name.
QHash<QString, QString> namesByCall(Database &database);
// The names of these calls only (upper case, trimmed), as namesByCall has them.
QHash<QString, QString> namesOf(Database &database, const QStringList &calls);

// Some or all of a station's values, by qrz column. All values share one
// text (one allocation per station instead of one per value), found by their
// start and length: a hundred thousand imported lines stay compact.
class StationValues {
public:
    static constexpr int Columns = 10;   // qrzColumns()

    // The value given for a column; an empty text when none was given.
    QString value(const QString &column) const;
    void insert(const QString &column, const QString &value);
    bool contains(const QString &column) const;
    bool isEmpty() const { return given_ == 0; }
    // By position in qrzColumns().
    bool has(int index) const { return given_ & (1u << index); }
    QString at(int index) const { return has(index) ? text_.mid(begin_[index], size_[index]) : QString(); }
    // Gives back the room kept for values still to come.
    void squeeze() { text_.squeeze(); }

private:
    QString text_;   // the values one after another (a replaced value leaves its old text unused)
    std::array<quint32, Columns> begin_{};
    std::array<quint32, Columns> size_{};
    quint32 given_ = 0;
};

// A change to the directory: a new station (id 0, all columns) or new values
// for some columns of an existing one.
struct StationChange {
    qint64 id = 0;
    StationValues values;
};

// Applies all changes in one transaction. progress(done) is asked after each
// change; when it answers false everything is rolled back. Returns an empty
// text on success, "cancelled" handling is the caller's: *cancelled is set.
QString applyStationChanges(Database &database, const QVector<StationChange> &changes,
                            const std::function<bool(int)> &progress, bool *cancelled);

} // namespace store
