/*
 * Reads the raw handle from the QVariant the Qt driver gives, checking its type name first so that
 * no other handle is cast.
 */
#include "store/sqliteconnection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

namespace store {

sqlite3 *sqliteConnection(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace store
