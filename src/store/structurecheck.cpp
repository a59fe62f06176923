#include "store/structurecheck.h"

#include <QList>
#include <memory>
#include <sqlite3.h>

namespace store {

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct Tree {
    bool index = false;
    QByteArray name;
    QByteArray table;
};

QByteArray quotedName(const QByteArray &name)
{
    QByteArray quoted = name;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

QString described(const Tree &tree)
{
    return (tree.index ? QStringLiteral("index %1") : QStringLiteral("tabel %1")).arg(QString::fromUtf8(tree.name));
}

// The cause of a failed step, or of a prepare that failed for damage; a
// statement the file's tables do not allow (e.g. no rowid) is no fault.
QString stepFault(sqlite3 *connection, const QByteArray &sql, const QString &what)
{
    sqlite3_stmt *prepared = nullptr;
    const int prepare = sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &prepared, nullptr);
    const Statement statement(prepared);
    if (prepare != SQLITE_OK) {
        if (isDamageCode(sqlite3_extended_errcode(connection)))
            return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(connection)), what);
        return QString();
    }
    const int step = sqlite3_step(prepared);
    if (step == SQLITE_ROW || step == SQLITE_DONE)
        return QString();
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(connection)), what);
}

} // namespace

bool isDamageCode(int resultCode)
{
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR
           || primary == SQLITE_FORMAT;
}

QString structureFault(sqlite3 *connection)
{
    if (!connection)
        return QStringLiteral("geen toegang tot het databasebestand");
    // The schema itself: every row of it is read (and parsed by SQLite).
    QList<Tree> trees;
    {
        const QByteArray sql = "SELECT type, name, tbl_name FROM sqlite_master WHERE rootpage > 0 ORDER BY rootpage";
        sqlite3_stmt *prepared = nullptr;
        if (sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK)
            return QStringLiteral("%1 (schema)").arg(QString::fromUtf8(sqlite3_errmsg(connection)));
        const Statement statement(prepared);
        int step;
        while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
            Tree tree;
            tree.index = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(prepared, 0)), "index") == 0;
            tree.name = reinterpret_cast<const char *>(sqlite3_column_text(prepared, 1));
            tree.table = reinterpret_cast<const char *>(sqlite3_column_text(prepared, 2));
            trees << tree;
        }
        if (step != SQLITE_DONE)
            return QStringLiteral("%1 (schema)").arg(QString::fromUtf8(sqlite3_errmsg(connection)));
    }
    for (const Tree &tree : trees) {
        QString fault;
        if (tree.index) {
            // A covering scan of the index alone reads its root and first leaf.
            fault = stepFault(connection,
                              "SELECT 1 FROM " + quotedName(tree.table) + " INDEXED BY " + quotedName(tree.name)
                                  + " LIMIT 1",
                              described(tree));
        } else {
            // By rowid, so the table's own tree is read and not a smaller index
            // beside it; a table without rowid is its own key's tree.
            const QByteArray table = quotedName(tree.name);
            sqlite3_stmt *probe = nullptr;
            const QByteArray byRowid = "SELECT rowid FROM " + table + " NOT INDEXED ORDER BY rowid LIMIT 1";
            const bool hasRowid =
                sqlite3_prepare_v2(connection, byRowid.constData(), int(byRowid.size()), &probe, nullptr) == SQLITE_OK;
            sqlite3_finalize(probe);
            fault = stepFault(connection, hasRowid ? byRowid : "SELECT 1 FROM " + table + " LIMIT 1", described(tree));
        }
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}

} // namespace store
