#pragma once

#include "history/adifexport.h"
#include "history/chunkedwriter.h"
#include "store/checkinstore.h"
#include "store/historystore.h"
#include "store/roundfactsstore.h"
#include "store/roundturnsstore.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace history {

// One filled slot of a round as it leaves the program.
struct ExportSlot {
    int slot = 0;            // 1-based
    QString call, naam, qth, km, remark;
    QString turns;           // the count; empty for none, and for rounds recorded before turns were kept
    QString away;            // "ja"/"nee"; empty for rounds recorded before marks were kept
    bool listening = false;
    QDateTime checkIn;       // UTC; null when the round has no time for it
};

struct ExportRound {
    int number = 0;
    QString rondecall, netvoerder, datum;
    std::optional<QDate> date;
    QVector<ExportSlot> participants;
    bool hasFacts = false;   // the round keeps its own radio facts
    store::RoundFacts facts;
    // The first check-in of the round: when it began.
    QDateTime start() const;
};

// The filled slots of stored rounds with the times that belong to their
// calls (a time whose call no longer stands in the slot is left out) and
// the rounds' own radio facts.
// One such round.
ExportRound exportRound(const store::StoredRound &stored, const QHash<qint64, QVector<store::CheckInTime>> &times,
                        const QHash<qint64, store::RoundFacts> &facts, const QHash<qint64, QVector<store::SlotTurns>> &turns);
QVector<ExportRound> exportRounds(const QVector<store::StoredRound> &rounds,
                                  const QHash<qint64, QVector<store::CheckInTime>> &times,
                                  const QHash<qint64, store::RoundFacts> &facts = {},
                                  const QHash<qint64, QVector<store::SlotTurns>> &turns = {});

// The header and one line per participant (CR LF), cells guarded against
// formulas and quoted where needed.
QString roundsCsvHeader(QChar separator = QLatin1Char(';'));
QString roundCsvLines(const ExportRound &round, QChar separator = QLatin1Char(';'));

// The local time most rounds had their first check-in, to the minute; null
// when no round has a stored time.
QTime usualStartTime(const QHash<qint64, QVector<store::CheckInTime>> &times);
// The same from the first time of each round (CheckInStore::firstOfEachRound).
QTime usualStartTime(const QHash<qint64, QDateTime> &firstOfEachRound);

enum class ExportFormat { Csv, Adi, Adx };

struct ExportInput {
    QVector<ExportRound> rounds;
    QHash<QString, QString> grids;
    ContactContext contacts;
    QChar separator = QLatin1Char(';');
    QDateTime createdUtc;
    QString programVersion;
};

// Writes the file whole or not at all. progress(done, total) is asked after
// each round; an answer false cancels and leaves no file behind. count, when
// given, tells what became of the contacts of an ADIF file.
WriteResult writeExport(const QString &path, ExportFormat format, const ExportInput &input,
                        const std::function<bool(int, int)> &progress, QString *error,
                        ContactCount *count = nullptr);

} // namespace history
