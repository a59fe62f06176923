#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;
struct sqlite3;

namespace store {

// True when the text consists of the parts in order, each joint standing for
// any run of characters: the first part starts the text, the last ends it.
// Letter case is ignored the way QString compares without case (ë matches Ë).
// A single part must equal the whole text.
bool partsMatch(QStringView text, const QStringList &parts);

// Makes the SQL function nv_match(text, part, part, ...) known on the
// connection: partsMatch over a column, so a search runs as one statement.
// Done once when the connection opens: SQLite refuses to replace a function
// while a statement is running.
// Returns false when the connection gives no access to SQLite.
bool registerTextMatch(QSqlDatabase &db);
bool registerTextMatch(sqlite3 *connection);

} // namespace store
