#pragma once

#include "store/serveraddress.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace store {

class ServerSession;

// The two kinds of store: the SQLite file of one computer, or a club's
// PostgreSQL database shared by several seats.
enum class Backend { Sqlite, Server };

inline const QString DatabaseFileName = QStringLiteral("netvoerderbase.mdb");

// What a file at the database path holds, read from its first bytes only.
enum class FileKind { Missing, Empty, Sqlite, Access, Other };
FileKind probeDatabaseFile(const QString &path);

// What is wrong with the 100-byte header of an SQLite file of the given size
// (a page size SQLite never writes, a file shorter than its header says...);
// empty when it looks sound.
QString sqliteHeaderFault(const QByteArray &header, qint64 fileSize);

// The refusal of a program database whose layout version this program
// never wrote (negative); `shown` names the file.
QString unknownVersionText(const QString &shown, int version);

// Why a file found damaged takes no more writes (a store error text).
QString damagedWritesRefusedText();
// The message shown when the check of every page finds damage while the
// program runs; names the file and SQLite's findings.
QString damagedFileFoundText(const QString &databasePath, const QString &fault);

// A Dutch sentence naming why the store refused, read from the SQLite result
// code: in use by another program, disk full, read-only, damaged; otherwise
// a general sentence. Names the file; the driver's text is not included.
QString storeFailureText(const QSqlError &error, const QString &databasePath);

// Every session with a club database waits this long for a lock or a
// statement before it fails into the caller's retry path.
constexpr int ClubLockTimeoutMs = 1000;
constexpr int ClubStatementTimeoutMs = 1000;
// A session that leaves a transaction open this long without a word (a
// seat cut off in the middle of a write) is ended by the server, so the
// locks it held hold up no other seat once its net is taken over.
constexpr int ClubIdleInTransactionMs = 10000;
// A long read beside the window (Database::openAside) waits this long for
// the club server before it fails; the window answers meanwhile.
constexpr int AsideStatementTimeoutMs = 60000;
// The connection settings of every session with a club database.
QString clubConnectOptions();

// The store error says that a club server cannot be reached: stopped,
// restarted, or the network is away.
bool isConnectionLoss(const QString &storeError);

// The program's database: normally one SQLite 3 file in the program folder
// (the name is kept from older versions of the program), or a club database
// on a PostgreSQL server.
class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // How much of an existing file is read before it is used. The header and
    // the table layout are always checked; every page only when asked for,
    // e.g. after a run that did not end cleanly, since that reads the whole file.
    enum class Check { Layout, EveryPage };

    // Opens the file, creating it with the current tables when it does not
    // exist yet. On failure returns null and sets *error to a Dutch message
    // for the user naming the cause (in use, disk full, read-only, damaged,
    // not the program's tables); the file is then left exactly as it was.
    static std::unique_ptr<Database> open(const QString &path, QString *error, Check check = Check::Layout);

    // Connects to a club database, creating or bringing its tables up to date
    // on first use, and checks that its user may write the program's tables.
    // On failure returns null and sets *error to a Dutch message naming the
    // cause and what to do (store/clubfailure.h), the server's text only as a
    // detail; a database with a newer layout is left untouched.
    // connected, when given, is called once the connection is made, before
    // the schema and rights are looked at.
    static std::unique_ptr<Database> openServer(const ServerAddress &address, QString *error,
                                                const std::function<void(QSqlDatabase &)> &connected = {});
    // The club database a ServerSession opened on its thread, for the
    // window's thread: statements run on the session's thread, and each is
    // waited for at most WindowWaitMs (store/serversession.h).
    static std::unique_ptr<Database> onSession(std::shared_ptr<ServerSession> session);
    // A second connection to the same store for a thread beside the window,
    // for long work (an export, an import): the SQLite file (read only unless
    // writes are asked for), the club database through a connection of its
    // own whose statements may take up to AsideStatementTimeoutMs. Make, use
    // and end it on that thread. On failure returns null and sets *error
    // (Dutch, naming the cause).
    enum class Access { Read, Write };
    static std::unique_ptr<Database> openAside(Backend backend, const QString &path, const ServerAddress &server,
                                               QString *error, Access access = Access::Read);
    // Where such a second connection goes, taken on the window's thread and
    // opened on the thread that does the work.
    struct AsideAddress {
        Backend backend;
        QString path;
        ServerAddress server;
        std::unique_ptr<Database> open(QString *error, Access access = Access::Read) const
        {
            return openAside(backend, path, server, error, access);
        }
    };
    AsideAddress asideAddress() const { return {backend(), path(), serverAddress()}; }
    // Calls caughtUp (while context lives) each time the server has answered
    // a statement it was too slow for, so what failed for want of an answer
    // may be tried again. Only a database made by onSession ever calls it.
    void whenCaughtUp(QObject *context, std::function<void()> caughtUp);

    // The club database's address (no password is ever part of it); empty
    // for the SQLite file.
    const ServerAddress &serverAddress() const { return server_; }

    QSqlDatabase &sql() { return db_; }
    // The file, or the club database's address.
    const QString &path() const { return path_; }
    Backend backend() const { return backend_; }
    bool isServer() const { return backend_ == Backend::Server; }
    // A club database whose connection broke (server restarted, network
    // away) is connected again; true when the connection works now. The
    // SQLite file never loses its connection: always true.
    bool reconnectIfLost();
    // Asked before reconnecting: false while the server is known to be away
    // (see store/clubwatch.h), so a reconnect never waits on the network.
    void setReachableProbe(std::function<bool()> probe) { reachable_ = std::move(probe); }

    // From now on nothing is written to the SQLite file (it was found
    // damaged): every statement that would change it fails, so the round
    // stays on the screen with its notice. reason is kept for whoever asks.
    void refuseWrites(const QString &reason);
    // Why writes are refused; empty while the file takes them.
    const QString &writeRefusal() const { return writeRefusal_; }

private:
    Database(QSqlDatabase db, QString path, Backend backend);
    static std::unique_ptr<Database> serverDatabase(QSqlDatabase db, const ServerAddress &address);
    QSqlDatabase db_;
    QString path_;
    QString connectionName_;
    Backend backend_;
    ServerAddress server_;
    std::function<bool()> reachable_;
    QString writeRefusal_;
};

} // namespace store
