#include "store/database.h"

#include "platform/regularfile.h"
#include "store/clubfailure.h"
#include "store/schema.h"
#include "store/serveraddress.h"
#include "store/serverschema.h"
#include "store/serversession.h"
#include "store/sessiondriver.h"
#include "store/sqliteconnection.h"
#include "store/structurecheck.h"
#include "store/textmatch.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QStorageInfo>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace store {

namespace {

// Qt replaces a connection registered under a name already in use, so each name is handed out once
// per process. The atomic counter keeps that true when the window and a worker thread open
// databases together; relaxed order is enough because nothing but uniqueness depends on it.
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("netvoerder-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString nativeName(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

QString unknownVersionText(const QString &shown, int version)
{
    return QStringLiteral("De database %1 heeft versie %2 van de gegevens; die versie kent Netvoerder niet "
                          "(deze versie kent 1 tot en met %3). Het bestand is niet gewijzigd. Zet een goede "
                          "database terug of verplaats dit bestand, dan begint Netvoerder met een nieuwe.")
        .arg(shown)
        .arg(version)
        .arg(SchemaVersion);
}

QString damagedWritesRefusedText()
{
    return QStringLiteral("De database is beschadigd; Netvoerder schrijft er niet meer in.");
}

QString damagedFileFoundText(const QString &databasePath, const QString &fault)
{
    return QStringLiteral("De database is beschadigd: %1\n\nReden: %2\n\nNetvoerder schrijft vanaf nu niets meer "
                          "in dit bestand. De ronde op het scherm blijft staan: druk hem af of schrijf hem over "
                          "voordat je het programma sluit. Zet daarna een goede kopie van de database terug.")
        .arg(nativeName(databasePath), fault);
}

FileKind probeDatabaseFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return FileKind::Missing;
    // A FIFO would make the open wait for good, a device would never end.
    if (platform::fileNature(path) != platform::FileNature::Regular)
        return FileKind::Other;
    if (!file.open(QIODevice::ReadOnly))
        return FileKind::Other;
    const QByteArray head = file.read(32);
    if (head.isEmpty())
        return FileKind::Empty;
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileKind::Sqlite;
    // Jet 3 and Jet 4 (Access 97 to 2003), and ACE files, name their engine at offset 4.
    const QByteArray engine = head.mid(4, 15);
    if (engine == "Standard Jet DB" || engine == "Standard ACE DB")
        return FileKind::Access;
    return FileKind::Other;
}

// The name is read from the member db_, since the parameter db has been moved from by then; this
// needs db_ to be declared before connectionName_. The copy is kept because the destructor clears
// db_ before it needs the name.
Database::Database(QSqlDatabase db, QString path, Backend backend)
    : db_(std::move(db)), path_(std::move(path)), connectionName_(db_.connectionName()), backend_(backend)
{
}

// The order matters. A session driver finishes while the connection is still open, then the handle
// is closed and replaced by an empty one, because removeDatabase() complains of a connection still
// in use as long as a QSqlDatabase refers to it. Queries on this connection must be gone before
// this runs.
Database::~Database()
{
    if (auto *driver = qobject_cast<SessionDriver *>(db_.driver()))
        driver->finish();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

std::unique_ptr<Database> Database::open(const QString &path, QString *error, Check check)
{
    const QString shown = nativeName(path);
    if (const QString refusal = platform::notRegularFileMessage(path); !refusal.isEmpty()) {
        *error = refusal;
        return nullptr;
    }
    const FileKind kind = probeDatabaseFile(path);
    switch (kind) {
    case FileKind::Access:
        *error = QStringLiteral("Het bestand %1 is een Access-database. Netvoerder werkt met een eigen "
                                "database en laat dit bestand ongemoeid.").arg(shown);
        return nullptr;
    case FileKind::Other:
        *error = QStringLiteral("Het bestand %1 is geen database van Netvoerder of is beschadigd. "
                                "Het bestand is niet gewijzigd.").arg(shown);
        return nullptr;
    case FileKind::Empty:
        *error = QStringLiteral("Het bestand %1 is leeg. Verwijder het of zet een goede database terug; "
                                "Netvoerder heeft het niet gewijzigd.").arg(shown);
        return nullptr;
    case FileKind::Missing:
    case FileKind::Sqlite:
        break;
    }

    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (kind == FileKind::Missing && (!folder.isDir() || !folder.isWritable())) {
        *error = QStringLiteral("In de map %1 kan Netvoerder geen database aanmaken: de map bestaat niet "
                                "of er mag niet in geschreven worden.").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
        return nullptr;
    }
    if (kind == FileKind::Sqlite && !QFileInfo(path).isWritable()) {
        *error = QStringLiteral("Het bestand %1 is alleen-lezen. Netvoerder moet de rondes kunnen opslaan; "
                                "maak het bestand schrijfbaar en start opnieuw.").arg(shown);
        return nullptr;
    }
    if (kind == FileKind::Sqlite) {
        QFile file(path);
        const QString fault = file.open(QIODevice::ReadOnly) ? sqliteHeaderFault(file.read(100), file.size())
                                                             : file.errorString();
        if (!fault.isEmpty()) {
            *error = QStringLiteral("De database is beschadigd en is niet gewijzigd: %1\n\nReden: %2").arg(shown, fault);
            return nullptr;
        }
    }

    std::unique_ptr<Database> database(
        new Database(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nextConnectionName()), path, Backend::Sqlite));
    QSqlDatabase &sql = database->sql();
    sql.setDatabaseName(path);
    // A write waits only briefly for another program's lock, so the window
    // never freezes; the round's owner retries a failed write every second.
    sql.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));

    // The cause first, in the user's words; the driver's text after it for whoever helps.
    auto fail = [&](const QSqlError &sqlError) {
        *error = storeFailureText(sqlError, path) + QStringLiteral("\n\nReden: ") + sqlError.text();
        if (kind == FileKind::Missing) {
            // A new file that could not be made whole is not left behind to be refused as empty next time.
            database.reset();
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(path + suffix);
        }
        return nullptr;
    };

    if (!sql.open())
        return fail(sql.lastError());
    // Searches compare texts with the program's own rule (store/textmatch.h).
    if (!registerTextMatch(sql))
        return fail(QSqlError(QStringLiteral("de zoekfunctie kan niet aan SQLite gekoppeld worden"), QString(),
                              QSqlError::ConnectionError));

    QSqlQuery query(sql);
    if (kind == FileKind::Sqlite) {
        // Read before anything is written, so a damaged or foreign file stays untouched.
        // The layout is read from the schema alone, which costs the same for any size of file.
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            return fail(query.lastError());
        const int version = query.value(0).toInt();
        // A negative version (one flipped bit in the header does that) is no
        // layout this program ever wrote: named and refused, never migrated.
        if (version < 0) {
            *error = unknownVersionText(shown, version);
            return nullptr;
        }
        if (version > SchemaVersion) {
            *error = QStringLiteral("De database %1 is gemaakt door een nieuwere versie van Netvoerder "
                                    "(versie %2 van de gegevens, deze versie kent %3). Gebruik de nieuwere "
                                    "versie; het bestand is niet gewijzigd.").arg(shown).arg(version).arg(SchemaVersion);
            return nullptr;
        }
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return fail(query.lastError());
        if (version == 0 && query.value(0).toInt() > 0) {
            *error = QStringLiteral("Het bestand %1 is een SQLite-database van een ander programma. "
                                    "Het bestand is niet gewijzigd.").arg(shown);
            return nullptr;
        }
        const QStringList missing = missingSchemaParts(sql, version);
        if (!missing.isEmpty()) {
            *error = QStringLiteral("De database %1 heeft niet de tabellen en kolommen van Netvoerder: %2. "
                                    "Het bestand is niet gewijzigd. Zet een goede database terug of verplaats "
                                    "dit bestand, dan begint Netvoerder met een nieuwe.")
                         .arg(shown, missing.join(QStringLiteral("; ")));
            return nullptr;
        }
        // The tables a net opens, read down to their first rows: a damaged
        // round table or search index is told now, not after the net.
        if (const QString fault = structureFault(sqliteConnection(sql)); !fault.isEmpty()) {
            *error = QStringLiteral("De database is beschadigd en is niet gewijzigd: %1\n\nReden: %2").arg(shown, fault);
            return nullptr;
        }
        if (check == Check::EveryPage) {
            if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
                return fail(query.lastError());
            if (query.value(0).toString() != QLatin1String("ok")) {
                *error = QStringLiteral("De database is beschadigd en is niet gewijzigd: %1\n\nReden: %2")
                             .arg(shown, query.value(0).toString());
                return nullptr;
            }
        }
    }

    query.finish();
    // The steps first: WAL is written into the file's header, so a file
    // whose steps fail (rolled back) must not have been switched to it.
    QSqlError migrateFailure;
    if (!migrate(sql, &migrateFailure).isEmpty())
        return fail(migrateFailure);
    query.finish();   // WAL cannot be switched on while a read is still open
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.exec(QStringLiteral("PRAGMA synchronous = FULL")))
        return fail(query.lastError());
    query.finish();
    return database;
}

std::unique_ptr<Database> Database::openAside(Backend backend, const QString &path, const ServerAddress &server,
                                              QString *error, Access access)
{
    if (backend == Backend::Server) {
        std::unique_ptr<Database> database = openServer(server, error);
        if (!database)
            return nullptr;
        // Off the window's thread a long read may take its time.
        QSqlQuery query(database->sql());
        if (!query.exec(QStringLiteral("SET statement_timeout = %1").arg(AsideStatementTimeoutMs))
            || !query.exec(QStringLiteral("SET lock_timeout = %1").arg(AsideStatementTimeoutMs))) {
            *error = query.lastError().text();
            return nullptr;
        }
        return database;
    }
    // The window's connection has opened and checked the file already.
    std::unique_ptr<Database> database(
        new Database(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nextConnectionName()), path, Backend::Sqlite));
    QSqlDatabase &sql = database->sql();
    sql.setDatabaseName(path);
    // Waits out the window's own short writes (and they wait for these).
    sql.setConnectOptions(access == Access::Read ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000")
                                                 : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!sql.open()) {
        *error = storeFailureText(sql.lastError(), path) + QStringLiteral("\n\nReden: ") + sql.lastError().text();
        return nullptr;
    }
    return database;
}

namespace {

// The program writes every one of its tables and takes keys from their
// sequences; a user with fewer rights must hear so before a net begins.
bool mayWriteClubTables(QSqlDatabase &db, QString *detail)
{
    QSqlQuery query(db);
    const QString check = QStringLiteral(
        "SELECT bool_and(has_table_privilege(t, 'SELECT') AND has_table_privilege(t, 'INSERT') "
        "AND has_table_privilege(t, 'UPDATE') AND has_table_privilege(t, 'DELETE')) "
        "AND (SELECT bool_and(has_sequence_privilege(s, 'USAGE')) "
        "     FROM unnest(ARRAY['ronde_id_seq', 'qrz_id_seq', 'notes_id_seq']) AS s) "
        "FROM unnest(ARRAY['ronde', 'qrz', 'notes', 'zetel', 'aanmelding', 'overdracht']) AS t");
    if (!query.exec(check) || !query.next()) {
        *detail = query.lastError().text();
        return false;
    }
    if (!query.value(0).toBool()) {
        detail->clear();   // nothing failed on the server: the rights are simply not there
        return false;
    }
    return true;
}

} // namespace

// A club database's connection named by its address; not opened yet.
std::unique_ptr<Database> Database::serverDatabase(QSqlDatabase db, const ServerAddress &address)
{
    // The address takes the place of the file path, and the structured copy in server_ is kept
    // beside it. Both openServer() and onSession() come through here, so they describe the server
    // alike.
    std::unique_ptr<Database> database(new Database(std::move(db), address.shown(), Backend::Server));
    database->server_ = address;
    QSqlDatabase &sql = database->sql();
    sql.setHostName(address.host);
    sql.setPort(address.port);
    sql.setUserName(address.user);
    sql.setDatabaseName(address.databaseName);
    return database;
}

std::unique_ptr<Database> Database::openServer(const ServerAddress &address, QString *error,
                                              const std::function<void(QSqlDatabase &)> &connected)
{
    const QString shown = address.shown();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        *error = QStringLiteral("De clubdatabase %1 kan niet gebruikt worden: het PostgreSQL-stuurprogramma van Qt "
                                "ontbreekt (Debian-pakket libqt6sql6-psql).").arg(shown);
        return nullptr;
    }
    std::unique_ptr<Database> database =
        serverDatabase(QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nextConnectionName()), address);
    QSqlDatabase &sql = database->sql();
    sql.setConnectOptions(clubConnectOptions());
    auto fail = [&](ClubFailure cause, const QString &detail) {
        // libpq ignores a password file others may read, and says so only on stderr.
        if (cause == ClubFailure::NoPassword && passwordFileIgnoredForMode(passwordFilePath()))
            cause = ClubFailure::PasswordFileOpen;
        *error = clubFailureMessage(cause, address, detail);
        return nullptr;
    };
    if (!sql.open()) {
        const QString detail = sql.lastError().text();
        return fail(clubFailureOf(detail), detail);
    }
    if (connected)
        connected(sql);
    const ServerSchemaResult result = migrateServer(sql);
    if (!result.ok) {
        if (result.unknown) {
            *error = QStringLiteral("De clubdatabase %1 heeft versie %2 van de gegevens; die versie kent "
                                    "Netvoerder niet (deze versie kent 1 tot en met %3). De database is niet "
                                    "gewijzigd; laat de beheerder van de club de gegevens nakijken.")
                         .arg(shown).arg(result.version).arg(ServerSchemaVersion);
            return nullptr;
        }
        if (result.newer) {
            *error = QStringLiteral("De clubdatabase %1 is gemaakt door een nieuwere versie van Netvoerder "
                                    "(versie %2 van de gegevens, deze versie kent %3). Gebruik de nieuwere "
                                    "versie; de database is niet gewijzigd.")
                         .arg(shown).arg(result.version).arg(ServerSchemaVersion);
            return nullptr;
        }
        const ClubFailure cause = clubFailureOf(result.reason);
        if (cause != ClubFailure::Other)
            return fail(cause, result.reason);
        *error = QStringLiteral("De clubdatabase %1 kan niet in gebruik genomen worden; er is niets "
                                "gewijzigd.\n\nReden: %2").arg(shown, result.reason);
        return nullptr;
    }
    QString detail;
    if (!mayWriteClubTables(sql, &detail)) {
        const ClubFailure cause = clubFailureOf(detail);
        return fail(cause == ClubFailure::Other ? ClubFailure::NoRights : cause, detail);
    }
    return database;
}

// The address is copied before the session is moved into the driver; after the move the pointer is
// empty. addDatabase() takes ownership of the driver, so it is not deleted here.
std::unique_ptr<Database> Database::onSession(std::shared_ptr<ServerSession> session)
{
    const ServerAddress address = session->address();
    auto *driver = new SessionDriver(std::move(session));
    std::unique_ptr<Database> database =
        serverDatabase(QSqlDatabase::addDatabase(driver, nextConnectionName()), address);
    database->sql().open();   // the session's thread is connected already
    return database;
}

// Does nothing for a connection without a SessionDriver, a local file for instance: the callback
// is then dropped and does not run. The link ends by itself when context is destroyed.
void Database::whenCaughtUp(QObject *context, std::function<void()> caughtUp)
{
    if (auto *driver = qobject_cast<SessionDriver *>(db_.driver()))
        QObject::connect(driver, &SessionDriver::caughtUp, context, std::move(caughtUp));
}

QString clubConnectOptions()
{
    // No password here: libpq reads ~/.pgpass and PGPASSWORD itself.
    // A dead connection is noticed within seconds, not after the system's
    // TCP retries of many minutes: keepalives after 2 s idle, and unanswered
    // data gives up after 4 s. A lock held elsewhere or a statement the
    // server never finishes ends after a second, so it falls into the
    // notice-and-retry path instead of holding anything up; and the server
    // ends a transaction its seat left open without a word (cut off in the
    // middle of a write), whose locks would hold every other seat up.
    return QStringLiteral("connect_timeout=5;application_name=netvoerder;keepalives_idle=2;"
                          "keepalives_interval=1;keepalives_count=2;tcp_user_timeout=4000;"
                          "options='-c lock_timeout=%1 -c statement_timeout=%2 "
                          "-c idle_in_transaction_session_timeout=%3'")
        .arg(ClubLockTimeoutMs)
        .arg(ClubStatementTimeoutMs)
        .arg(ClubIdleInTransactionMs);
}

// The signs must be in lower case, as the text is lowered before the search. "terminating
// connection due to administrator command" counts as a loss; "canceling statement due to lock
// timeout" does not, because there the connection still works and the statement can simply be
// tried again.
bool isConnectionLoss(const QString &storeError)
{
    const QString lower = storeError.toLower();
    for (const char *sign : {"connection", "connect to server", "server closed", "timeout expired", "terminating",
                             "unable to connect", "ssl syscall"})
        if (lower.contains(QLatin1String(sign)))
            return true;
    return false;
}

namespace {

// Lets through what reads; everything that would change the file is denied.
int readOnlyAuthorizer(void *, int action, const char *first, const char *second, const char *, const char *)
{
    switch (action) {
    case SQLITE_PRAGMA:
        // A pragma that sets something has a value; the ones that list a
        // table's columns or indexes take a name and change nothing.
        if (!second)
            return SQLITE_OK;
        for (const char *lister : {"table_info", "table_xinfo", "index_info", "index_xinfo", "index_list"})
            if (qstricmp(first, lister) == 0)
                return SQLITE_OK;
        return SQLITE_DENY;
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

} // namespace

void Database::refuseWrites(const QString &reason)
{
    writeRefusal_ = reason;
    // Setting the authorizer also expires every prepared statement, so one
    // kept from before is prepared (and denied) again at its next use.
    if (sqlite3 *connection = sqliteConnection(db_))
        sqlite3_set_authorizer(connection, &readOnlyAuthorizer, nullptr);
}

bool Database::reconnectIfLost()
{
    if (!isServer())
        return true;
    // When a reachable_ callback is set and says no, the answer is false at once, without a probe
    // that could wait on a dead network.
    if (reachable_ && !reachable_())
        return false;
    {
        // The inner block destroys the probe query before close(), so no query is left on the
        // connection being closed. Reopening uses the settings stored in db_; the migration and
        // the rights check are not repeated.
        QSqlQuery probe(db_);
        if (db_.isOpen() && probe.exec(QStringLiteral("SELECT 1")))
            return true;
    }
    db_.close();
    return db_.open();
}

// Returns an empty string for a sound header, otherwise the fault in words. It works on bytes
// alone and needs the first 100 of the file as well as its real size.
QString sqliteHeaderFault(const QByteArray &header, qint64 fileSize)
{
    if (header.size() < 100)
        return QStringLiteral("het bestand is korter dan de kop van een database");
    // The cast to quint8 keeps bytes of 0x80 and above from turning negative and spoiling the sum.
    // The bytes 0x10 0x00 give 16 × 256 = 4096.
    const auto byte = [&header](int at) { return quint8(header.at(at)); };
    const auto bigEndian = [&byte](int at, int size) {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | byte(at + i);
        return value;
    };
    const quint32 raw = quint32(bigEndian(16, 2));
    // A page of 65536 bytes does not fit in the two-byte field, so the format stores 1 for it.
    const quint32 pageSize = raw == 1 ? 65536u : raw;
    // Clearing the lowest set bit leaves zero for a power of two alone: 4096 & 4095 is 0, while
    // 1000 & 999 is 992 and is refused. This also keeps a zero size from reaching the division
    // below.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("de kop noemt een ongeldige paginagrootte (%1)").arg(raw);
    if (byte(18) < 1 || byte(18) > 2 || byte(19) < 1 || byte(19) > 2 || byte(21) != 64 || byte(22) != 32
        || byte(23) != 32)
        return QStringLiteral("de kop van de database klopt niet");
    // A whole database consists of full pages: 10000 bytes with pages of 4096 leaves 1808 over, so
    // the file is refused.
    if (fileSize % pageSize != 0)
        return QStringLiteral("de bestandsgrootte (%1 bytes) is geen veelvoud van de paginagrootte (%2)")
            .arg(fileSize).arg(pageSize);
    // The page count in the header holds when the change counter matches the
    // "version valid for" number; a file shorter than that count was cut off.
    const quint64 pages = bigEndian(28, 4);
    // With 10 pages of 4096 the header promises 40960 bytes, so a file of 36864 is reported as cut
    // off. A longer file passes, and a count of 0 or one that is out of date is not used.
    if (pages > 0 && bigEndian(24, 4) == bigEndian(92, 4) && quint64(fileSize) < pages * pageSize)
        return QStringLiteral("het bestand is afgebroken: %1 bytes, volgens de kop %2")
            .arg(fileSize).arg(pages * pageSize);
    return QString();
}

QString storeFailureText(const QSqlError &error, const QString &databasePath)
{
    // SQLite's primary result codes.
    enum { Perm = 3, Busy = 5, Locked = 6, ReadOnly = 8, IoErr = 10, Corrupt = 11, Full = 13, CantOpen = 14, NotADb = 26 };
    bool known = false;
    // The low byte holds the primary code; extended codes add detail above it. 266, a failed read,
    // becomes 10 and so IoErr. A code that is not a number leaves known false and ends in the
    // general message.
    const int code = error.nativeErrorCode().toInt(&known) & 0xff;
    // An I/O error with (almost) no room left is a full disk told in other words.
    const qint64 room = QStorageInfo(QFileInfo(databasePath).absolutePath()).bytesAvailable();
    // bytesAvailable() gives -1 when the volume cannot be determined, and that must not count as a
    // full disk. The limit is 262144 bytes.
    const bool noRoom = room >= 0 && room < 256 * 1024;

    QString text;
    // The order of the branches matters: IoErr and CantOpen are tried first as a full disk and,
    // when there is room, fall through to the disk-fault message further down.
    if (known && (code == Busy || code == Locked))
        text = QStringLiteral("De database %1 is in gebruik door een ander programma (bijvoorbeeld een "
                              "back-upprogramma of een tweede Netvoerder) en is nu vergrendeld. Sluit dat "
                              "programma en probeer het opnieuw. Het bestand is niet gewijzigd.");
    else if (known && (code == Full || ((code == IoErr || code == CantOpen) && noRoom)))
        text = QStringLiteral("De schijf met de database %1 is vol. Maak ruimte vrij en probeer het opnieuw. "
                              "Het bestand is niet gewijzigd.");
    else if (known && (code == Perm || code == ReadOnly))
        text = QStringLiteral("De database %1 is alleen-lezen (het bestand of de schijf). Netvoerder moet de "
                              "rondes kunnen opslaan; maak het schrijfbaar en probeer het opnieuw.");
    else if (known && (code == Corrupt || code == NotADb))
        text = QStringLiteral("De database %1 is beschadigd en is niet gewijzigd.");
    else if (known && (code == IoErr || code == CantOpen))
        text = QStringLiteral("De database %1 kan niet gelezen of geschreven worden (een fout van de schijf "
                              "of het bestandssysteem). Het bestand is niet gewijzigd.");
    else
        text = QStringLiteral("De database %1 kan niet gebruikt worden. Het bestand is niet gewijzigd.");
    return text.arg(nativeName(databasePath));
}

} // namespace store
