/*
 * Runs SQLite's quick_check on a file in a separate thread and hands the outcome back to the
 * thread the object lives in. start() launches run(), which opens its own connection, gathers the
 * findings and queues a call that emits finished; the destructor interrupts the check and joins
 * the thread.
 */
#include "store/wholefilecheck.h"

#include <QMetaObject>
#include <QStringList>
#include <sqlite3.h>

namespace store {

WholeFileCheck::WholeFileCheck(QString path, QObject *parent) : QObject(parent), path_(std::move(path)) {}

WholeFileCheck::~WholeFileCheck()
{
    stopping_ = true;
    if (sqlite3 *connection = connection_.load())
        sqlite3_interrupt(connection);
    // run() uses the members until it returns, and destroying a std::thread that is still joinable
    // ends the program.
    if (thread_.joinable())
        thread_.join();
}

void WholeFileCheck::start()
{
    // thread_ stays joinable after a finished run, so one object does one check; a later start()
    // does nothing.
    if (running_ || thread_.joinable())
        return;
    running_ = true;
    thread_ = std::thread([this] { run(); });
}

void WholeFileCheck::run()
{
    QString fault;
    sqlite3 *connection = nullptr;
    const QByteArray file = path_.toUtf8();
    if (sqlite3_open_v2(file.constData(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        fault = QString::fromUtf8(connection ? sqlite3_errmsg(connection) : "het bestand kan niet geopend worden");
    } else {
        connection_ = connection;
        if (stopping_)
            sqlite3_interrupt(connection);
        // Waits up to 2000 ms for a lock held by another connection before giving up as busy.
        sqlite3_busy_timeout(connection, 2000);
        sqlite3_stmt *statement = nullptr;
        // Up to ten findings, so the message names more than the first page.
        const char *sql = "PRAGMA quick_check(10)";
        if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
            fault = QString::fromUtf8(sqlite3_errmsg(connection));
        } else {
            QStringList findings;
            int step;
            while ((step = sqlite3_step(statement)) == SQLITE_ROW)
                findings << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            // An interrupted check is not reported as damage. A single row "ok" means nothing was
            // found; otherwise the rows are joined, one per line.
            if (step != SQLITE_DONE && (sqlite3_errcode(connection) != SQLITE_INTERRUPT))
                fault = QString::fromUtf8(sqlite3_errmsg(connection));
            else if (!(findings.size() == 1 && findings.first() == QLatin1String("ok")) && !findings.isEmpty())
                fault = findings.join(QLatin1Char('\n'));
        }
        sqlite3_finalize(statement);
        connection_ = nullptr;
        sqlite3_close(connection);
        connection = nullptr;
    }
    // SQLite usually hands out a connection even when opening fails, and that one must be closed
    // too.
    if (connection)
        sqlite3_close(connection);
    if (stopping_)
        return;   // the program is closing: nobody waits for the answer
    // running_ is a plain bool, so it is changed on the object's own thread, not here.
    QMetaObject::invokeMethod(
        this,
        [this, fault] {
            running_ = false;
            emit finished(fault);
        },
        Qt::QueuedConnection);
}

} // namespace store
