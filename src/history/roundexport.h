#pragma once

#include "store/checkinstore.h"
#include "store/historystore.h"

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
    QString turns;           // only known for the round on the sheet
    bool listening = false;
    QDateTime checkIn;       // UTC; null when the round has no time for it
};

struct ExportRound {
    int number = 0;
    QString rondecall, netvoerder, datum;
    std::optional<QDate> date;
    QVector<ExportSlot> participants;
    // The first check-in of the round: when it began.
    QDateTime start() const;
};

// The filled slots of stored rounds with the times that belong to their
// calls (a time whose call no longer stands in the slot is left out).
QVector<ExportRound> exportRounds(const QVector<store::StoredRound> &rounds,
                                  const QHash<qint64, QVector<store::CheckInTime>> &times);

// The header and one line per participant (RFC 4180, CR LF).
QString roundsCsvHeader();
QString roundCsvLines(const ExportRound &round);

// Frequency and band as the station fields hold them ("3.630" with "Mhz",
// "145,375" with "2m", "3630" with "kHz" ...), read for a logbook.
struct RadioFields {
    QString freqMhz;   // e.g. "3.63"; empty when unreadable
    QString band;      // ADIF band, e.g. "80m"; empty when unknown
};
RadioFields readRadioFields(const QString &frequency, const QString &band);
// The ADIF band of a frequency in MHz; empty outside the amateur bands.
QString bandOfMhz(double mhz);

// One ADIF field: "<NAME:length>value", the length in bytes of the UTF-8 text.
QString adifField(const QString &name, const QString &value);
QString adifHeader(const QDateTime &createdUtc, const QString &programVersion);
// The contacts of a round: every participant but the controller himself.
// grids: the directory's locator by upper-case call.
QString roundAdifRecords(const ExportRound &round, const QHash<QString, QString> &grids, const RadioFields &radio);

enum class ExportFormat { Csv, Adif };

struct ExportInput {
    QVector<ExportRound> rounds;
    QHash<QString, QString> grids;
    RadioFields radio;
    QDateTime createdUtc;
    QString programVersion;
};

// Writes the file whole or not at all. progress(done, total) is asked after
// each round; an answer false cancels and leaves no file behind.
enum class WriteResult { Written, Cancelled, Failed };
WriteResult writeExport(const QString &path, ExportFormat format, const ExportInput &input,
                        const std::function<bool(int, int)> &progress, QString *error);

} // namespace history
