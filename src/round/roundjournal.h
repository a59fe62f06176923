#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

namespace store {
class Database;
}

namespace ronde {

// The live round's latest state on this computer's disk, for a club
// database: every change of the live round is kept here before it goes to
// the server, and forgotten once the server holds it. A run that ends while
// the server is away leaves the file behind; the next start on the same club
// database writes it to the server.
class RoundJournal {
public:
    static inline const QString FileName = QStringLiteral("rondejournaal");

    struct Entry {
        qint64 roundId = -1;   // -1: a new round the server has not seen yet
        QHash<QString, QVariant> values;
    };

    // folder: the program folder; server: the club database's address, so
    // that a journal is only ever written to the database it came from.
    RoundJournal(const QString &folder, QString server);

    const QString &path() const { return path_; }
    // Replaces the kept state atomically; false (with lastError) when the
    // disk refused.
    bool keep(qint64 roundId, const QHash<QString, QVariant> &values);
    void forget();
    // The state kept for this club database, if any.
    std::optional<Entry> pending() const;
    QString lastError() const { return lastError_; }

private:
    QString path_;
    QString server_;
    QString lastError_;
};

// Writes a round kept by an earlier run to the club database and forgets it
// once stored. True when nothing is left to write; false (with *error) when
// the store refused, the journal is kept then.
bool writeKeptRound(RoundJournal &journal, store::Database &database, QString *error = nullptr);

} // namespace ronde
