#pragma once

struct sqlite3;
class QSqlDatabase;

namespace store {

// The SQLite connection under a Qt SQL connection, for the few places that
// need what QtSql does not offer (own SQL functions, reading many rows
// without a QVariant per value); null when the connection is not SQLite's.
sqlite3 *sqliteConnection(const QSqlDatabase &db);

} // namespace store
