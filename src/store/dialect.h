#pragma once

#include "store/database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace store {

// The few places where the SQL of the SQLite file and of a club database on
// PostgreSQL differ. The SQLite forms are the ones the program always used.
class Dialect {
public:
    explicit Dialect(Backend backend) : backend_(backend) {}

    // A condition "column equals the value, ASCII letter case ignored" (as
    // SQLite's NOCASE), with the values to bind appended to *bound.
    QString equalsIgnoringCase(const QString &column, const QString &value, QVariantList *bound) const;

    // A condition with one bound value (*value) that keeps at least every row
    // whose column matches the pattern parts joined by "any run", so the
    // server can use its trigram index; the caller still checks each row.
    // False when the rows are scanned without one.
    bool patternFilter(const QString &column, const QStringList &parts, QString *condition, QString *value) const;

    // The column counting the writes of a row of the table, which a write
    // must have seen; empty where one seat alone writes.
    QString rowVersionColumn(const QString &table) const;

private:
    Backend backend_;
};

} // namespace store
