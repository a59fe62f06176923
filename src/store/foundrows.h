#pragma once

#include "store/recordset.h"

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

struct sqlite3;

namespace store {

// A row a pattern search found in the file: its key and views of the asked
// columns' values, valid only during the call. Returning false stops the read.
using FoundInFileVisitor = std::function<bool(qint64 id, const QAnyStringView *values)>;

// Reads, in key order, every row of the table whose column meets the
// pattern criterion, straight from SQLite without a QVariant per value. The
// trigram index (searchIndex, empty when the file has none) narrows a rare
// text down first; rowsHint is about how many rows the table holds. The
// connection must know nv_match (registerTextMatch). Returns an empty text
// on success, otherwise SQLite's words.
// probeCap, when given, bounds the look-up that decides between the index and
// a pass over the table, so the first rows of a common text come at once.
QString readFoundInFile(sqlite3 *connection, const QString &table, const QString &searchIndex, qint64 rowsHint,
                        const FindCriterion &criterion, const QStringList &columns, const FoundInFileVisitor &visit,
                        int probeCap = 0);

// The name of the table's trigram search index in the file, or empty.
QString searchIndexOf(sqlite3 *connection, const QString &table);

// A pattern search over the program's file on a read-only connection of its
// own, for a thread beside the window: each row found comes with its
// 0-based position among all rows in stored order, as the window's record
// set counts positions. interrupt() may be called from any thread.
class FileSearch {
public:
    explicit FileSearch(QString path);
    ~FileSearch();
    FileSearch(const FileSearch &) = delete;
    FileSearch &operator=(const FileSearch &) = delete;

    using Visitor = std::function<bool(int position, const QAnyStringView *values)>;
    // Empty text on success (also when stopped by the visitor or interrupt()).
    QString run(const QString &table, const FindCriterion &criterion, const QStringList &columns, const Visitor &visit);
    void interrupt();
    bool interrupted() const { return interrupted_; }

private:
    QString path_;
    std::atomic<sqlite3 *> connection_{nullptr};
    std::atomic<bool> interrupted_{false};
};

} // namespace store
