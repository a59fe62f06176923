#pragma once

#include "history/csv.h"
#include "history/roundexport.h"
#include "store/historystore.h"

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace history {

// A station read from a member list, its values in the directory's forms.
struct MemberLine {
    int line = 0;
    store::StationValues values;      // by qrz column (only columns the file has)
    qint64 existingId = 0;            // the directory's station with this call, 0: new
    QStringList notes;                // what was changed on the way in ("naam ingekort tot 50 tekens")
    QStringList updates;              // for an existing station: "naam: JAN → JANTJE" per changed field
    QString call() const { return values.value(QStringLiteral("call")); }
};

struct BadMemberLine {
    int line = 0;
    int lastLine = 0;   // later than line when the reason covers several lines
    QString reason;
};

// The longest text the directory window takes in a column.
int memberColumnLimit(const QString &column);

// What importing a member list would do; nothing is changed by planning.
struct MemberImportPlan {
    QString error;                 // the file as a whole cannot be read; empty otherwise
    bool utf8 = true;              // read as UTF-8
    CsvEncoding encoding = CsvEncoding::Utf8;
    QChar separator;
    QStringList columns;           // the directory columns the header names, in file order
    QStringList ignoredHeaders;    // header names no column answers to
    QVector<MemberLine> added;
    QVector<MemberLine> existing;
    QVector<BadMemberLine> bad;    // by line number
};

// The directory column a header names ("Call", "Roepletters", "Woonplaats",
// "E-mail", "Locator" ...); empty when none.
QString memberColumn(const QString &header);

// Reads a member list (comma or semicolon, UTF-8, UTF-16 or Windows-1252, a
// header row naming the columns) against the stations of the directory.
// Values get the directory window's forms and limits; a quote left open costs
// only the line it stands on; a spreadsheet's formula guard is taken off.
// The bytes are let go once decoded (hand them over with std::move or as a
// temporary), so a large list is not held twice while it is planned.
MemberImportPlan planMemberImport(QByteArray bytes, const QVector<store::StationRow> &stations);

// The changes to store: the new stations, and when updateExisting the
// non-empty values of the file for the existing ones.
QVector<store::StationChange> memberChanges(const MemberImportPlan &plan, bool updateExisting);

// Every station as CSV: a header of the directory's column names, then one
// line per station in stored order; cells guarded against formulas (the
// import takes the guard off again) and quoted where needed.
QString directoryCsv(const QVector<store::StationRow> &stations, QChar separator = QLatin1Char(';'));
// Writes that CSV (UTF-8) whole or not at all; progress(done, total) per station.
WriteResult writeDirectoryCsv(const QString &path, const QVector<store::StationRow> &stations,
                              const std::function<bool(int, int)> &progress, QString *error,
                              QChar separator = QLatin1Char(';'));

} // namespace history
