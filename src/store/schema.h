#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;
class QSqlError;

namespace store {

// The version of the table layout this program writes (PRAGMA user_version).
constexpr int SchemaVersion = 6;
// The stations an online callbook described (both stores).
inline const QString CallbookCacheTable = QStringLiteral("callbook_cache");

inline const QString RondeTable = QStringLiteral("ronde");
inline const QString QrzTable = QStringLiteral("qrz");
inline const QString NotesTable = QStringLiteral("notes");
// When each call landed in its slot of a round, kept beside "ronde" so that
// table stays as older files and the Access import know it.
inline const QString CheckInTable = QStringLiteral("aanmelding");

constexpr int SlotCount = 30;

// Column names in table order; the hidden key column "id" is not among them.
QStringList rondeColumns();   // rondecall, netvoerder, datum, call1..30, naam1..30, ...
QStringList qrzColumns();     // call, naam, adres, postcode, qth, grid, land, telefoon, email, byzonderheden
QStringList notesColumns();   // n1..n10

// Column name of a slot field, e.g. slotColumn("call", 0) == "call1".
QString slotColumn(const QString &field, int slotIndex);

// What of the program's own layout a database of the given version lacks,
// each as a short Dutch phrase ("tabel qrz ontbreekt", "kolom naam5 ontbreekt
// in tabel ronde"); empty when everything that version promises is there.
// Tables and columns the program does not know are not looked at.
QStringList missingSchemaParts(QSqlDatabase &db, int version);

// Brings an open database up to SchemaVersion inside one transaction: creates
// the tables of a new file, or runs the forward migrations of an older one.
// Returns an empty text on success, otherwise what went wrong (also as the
// driver's error in *failure when given, for its result code).
QString migrate(QSqlDatabase &db, QSqlError *failure = nullptr);

} // namespace store
