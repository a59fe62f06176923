/*
 * Prepares one statement on a borrowed connection, steps through it and converts columns of the
 * current row on request. Values may be read only after next() returned true, and the connection
 * must outlive the object.
 */
#include "store/filerows.h"

#include <QVariant>
#include <sqlite3.h>

namespace store {

FileRows::FileRows(sqlite3 *connection, const QString &sql) : connection_(connection)
{
    const QByteArray text = sql.toUtf8();
    // A failed prepare leaves statement_ null, which makes ok() false, so next() returns without
    // stepping.
    if (sqlite3_prepare_v2(connection_, text.constData(), int(text.size()), &statement_, nullptr) != SQLITE_OK) {
        error_ = QString::fromUtf8(sqlite3_errmsg(connection_));
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

FileRows::~FileRows()
{
    sqlite3_finalize(statement_);
}

bool FileRows::next()
{
    if (!ok())
        return false;
    const int step = sqlite3_step(statement_);
    if (step == SQLITE_ROW)
        return true;
    if (step != SQLITE_DONE)
        error_ = QString::fromUtf8(sqlite3_errmsg(connection_));
    return false;
}

qint64 FileRows::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

QString FileRows::text(int column) const
{
    // A null value has no text (nor has a failure to make one).
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    if (!bytes)
        return QString();
    // Asked after sqlite3_column_text, so that it counts the bytes of the UTF-8 form.
    const int size = sqlite3_column_bytes(statement_, column);
    return size == 0 ? QString(QLatin1String("")) : QString::fromUtf8(bytes, size);
}

int FileRows::wholeNumber(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return int(sqlite3_column_int64(statement_, column));
    case SQLITE_FLOAT:
        // QVariant rounds where a cast would cut off: 2.7 reads as 3.
        return QVariant(sqlite3_column_double(statement_, column)).toInt();
    default:
        return text(column).toInt();
    }
}

} // namespace store
