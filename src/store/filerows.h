#pragma once

#include <QString>
#include <QtGlobal>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// The rows of one statement read through SQLite's own interface, for reads
// of many values (an export's hundreds of thousands): QtSql makes a QVariant
// and a UTF-16 copy of every value, most of them empty. The values read as
// QtSql would give them. For statements without parameters.
class FileRows {
public:
    FileRows(sqlite3 *connection, const QString &sql);
    ~FileRows();
    FileRows(const FileRows &) = delete;
    FileRows &operator=(const FileRows &) = delete;

    // False once the statement failed (error() tells why).
    bool ok() const { return statement_ != nullptr && error_.isEmpty(); }
    // Steps to the next row; false at the end or on a failure.
    bool next();
    const QString &error() const { return error_; }

    qint64 integer(int column) const;
    // A null value reads as a null text.
    QString text(int column) const;
    // As QVariant::toInt(): a text that is no whole number reads as 0.
    int wholeNumber(int column) const;

private:
    sqlite3 *connection_;
    sqlite3_stmt *statement_ = nullptr;
    QString error_;
};

} // namespace store
