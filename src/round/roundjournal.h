#pragma once

#include "store/checkinstore.h"
#include "store/roundfactsstore.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace store {
class Database;
}

namespace ronde {

// The live round's latest state on this computer's disk, for a club
// database: every change of the live round, with the check-in times of its
// calls, is kept here before it goes to the server, and forgotten once the
// server holds it. A run that ends while the server is away leaves the file
// behind; the next start on the same club database writes it to the server.
class RoundJournal {
public:
    static inline const QString FileName = QStringLiteral("rondejournaal");

    struct Entry {
        qint64 roundId = -1;   // -1: a new round the server has not seen yet
        QHash<QString, QVariant> values;
        QVector<store::CheckInTime> times;
        std::optional<store::RoundFacts> facts;
    };

    // folder: the program folder; server: the club database's address, so
    // that a journal is only ever written to the database it came from.
    // file: another name in the folder (a journal kept aside).
    RoundJournal(const QString &folder, QString server, const QString &file = FileName);

    const QString &path() const { return path_; }
    // Replaces the kept state atomically, with the times last given to
    // keepTimes; false (with lastError) when the disk refused.
    bool keep(qint64 roundId, const QHash<QString, QVariant> &values);
    // The check-in times of the live round's calls; kept with its state.
    bool keepTimes(const QVector<store::CheckInTime> &times);
    // The live round's radio facts; kept with its state.
    bool keepFacts(const store::RoundFacts &facts);
    void forget();
    // The state kept for this club database, if any.
    std::optional<Entry> pending() const;
    // A file is there that cannot be read as a journal (cut off, random
    // bytes, empty); it is never taken for "nothing kept" silently.
    bool isDamaged() const;
    // Kept for another club database.
    bool isOtherServers() const;
    QString lastError() const { return lastError_; }

private:
    bool write();

    QString path_;
    QString server_;
    QString lastError_;
    std::optional<Entry> kept_;   // what this run last kept in the file
    QVector<store::CheckInTime> times_;
    std::optional<store::RoundFacts> facts_;
};

// Writes a round kept by an earlier run to the club database, its check-in
// times and radio facts with it, and forgets it once stored. True when nothing is left to
// write; false (with *error) when the store refused, the journal is kept then.
bool writeKeptRound(RoundJournal &journal, store::Database &database, QString *error = nullptr);

// At start: writes every round that earlier runs kept in the program
// folder for this club database (the journal, and journals kept aside
// before). A journal that cannot be written or read is kept aside under a
// name of its own, so the next net starts a journal of its own and never
// overwrites it. Returns what the controller must be told (Dutch: what is
// in it and where); empty when all went to the server.
QString writeKeptRounds(const QString &folder, store::Database &database);

// The same in two steps, so the window need not wait for the server: first
// (files only) the last run's journal goes aside, a damaged one told of...
QString keepLastJournalAside(const QString &folder, const QString &server);
// ...then, on a connection of its own, every round kept aside goes to the server.
QString writeKeptAside(const QString &folder, store::Database &database);

} // namespace ronde
