/*
 * Ties a SQLite transaction to an object's lifetime: the constructor opens it, commit() ends it,
 * and leaving the scope without a commit rolls it back through the destructor.
 */
#include "store/savetransaction.h"

#include "store/database.h"
#include "store/sqliteconnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <sqlite3.h>

namespace store {

SaveTransaction::SaveTransaction(Database &database) : db_(database.sql())
{
    // inAutocommit() also answers true off SQLite, so the connection itself is tested first.
    if (!database.isServer() && sqliteConnection(db_) && inAutocommit(db_))
        open_ = db_.transaction();
}

SaveTransaction::~SaveTransaction()
{
    rollback();
}

bool SaveTransaction::commit(QString *error)
{
    if (!open_)
        return true;
    open_ = false;
    if (db_.commit())
        return true;
    // Read before the rollback below, which could replace the driver's last error.
    if (error)
        *error = db_.lastError().text();
    // A commit refused (a busy or full disk) may leave the transaction open.
    if (!inAutocommit(db_))
        db_.rollback();
    return false;
}

void SaveTransaction::rollback()
{
    if (!open_)
        return;
    open_ = false;
    db_.rollback();
}

bool inAutocommit(const QSqlDatabase &db)
{
    sqlite3 *connection = sqliteConnection(db);
    return !connection || sqlite3_get_autocommit(connection) != 0;
}

} // namespace store
