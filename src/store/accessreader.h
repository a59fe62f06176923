#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace store {

// One table as read from an Access file.
struct AccessTable {
    QString name;              // as asked for
    bool present = false;      // the file has a table of that name (letter case ignored)
    QStringList columns;       // the file's column names; binary and OLE columns are left out
    QList<QStringList> rows;   // in stored order: by the integer key, else by row order.
                               // NULL reads as empty text, yes/no as "1" or "0".
};

struct AccessReadResult {
    bool ok = false;
    QString reason;            // Dutch, why the file cannot be read; empty when ok
    QList<AccessTable> tables; // in the order asked for
};

// Reads whole tables of an Access (Jet 3 / Jet 4) file with mdbtools. The file
// is opened read-only. The reading runs in a child process, so a damaged file
// that makes the library crash or loop ends as a refusal instead of taking the
// program down. Every table must read completely and plausibly (row count as
// the file states, memo texts present, no impossible characters), otherwise
// the result is not ok. progress(done, total) counts rows read and is also
// called while waiting.
AccessReadResult readAccessTables(const QString &path, const QStringList &tableNames,
                                  const std::function<void(int done, int total)> &progress = {});

// How long the reading may go without reporting anything before the file
// counts as unreadable. The default is generous; tests shorten it.
void setAccessReadStallTimeout(int milliseconds);

} // namespace store
