#include "store/database.h"

#include "store/schema.h"
#include "store/serveraddress.h"
#include "store/serverschema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("netvoerder-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString nativeName(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

bool execAll(QSqlDatabase &db, const QStringList &statements, QString *error)
{
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

FileKind probeDatabaseFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return FileKind::Missing;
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

Database::Database(QSqlDatabase db, QString path, Backend backend)
    : db_(std::move(db)), path_(std::move(path)), connectionName_(db_.connectionName()), backend_(backend)
{
}

Database::~Database()
{
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

std::unique_ptr<Database> Database::open(const QString &path, QString *error)
{
    const QString shown = nativeName(path);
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

    std::unique_ptr<Database> database(
        new Database(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nextConnectionName()), path, Backend::Sqlite));
    QSqlDatabase &sql = database->sql();
    sql.setDatabaseName(path);
    sql.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));

    auto fail = [&](const QString &what, const QString &reason) {
        *error = QStringLiteral("%1 %2\n\nReden: %3").arg(what, shown, reason);
        return nullptr;
    };

    if (!sql.open())
        return fail(QStringLiteral("De database kan niet geopend worden:"), sql.lastError().text());

    QSqlQuery query(sql);
    if (kind == FileKind::Sqlite) {
        // Read before anything is written, so a damaged or foreign file stays untouched.
        if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()
            || query.value(0).toString() != QLatin1String("ok")) {
            const QString reason = query.lastError().isValid() ? query.lastError().text()
                                                               : query.value(0).toString();
            return fail(QStringLiteral("De database is beschadigd en is niet gewijzigd:"), reason);
        }
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            return fail(QStringLiteral("De database kan niet gelezen worden:"), query.lastError().text());
        const int version = query.value(0).toInt();
        if (version > SchemaVersion) {
            *error = QStringLiteral("De database %1 is gemaakt door een nieuwere versie van Netvoerder "
                                    "(versie %2 van de gegevens, deze versie kent %3). Gebruik de nieuwere "
                                    "versie; het bestand is niet gewijzigd.").arg(shown).arg(version).arg(SchemaVersion);
            return nullptr;
        }
        if (version == 0) {
            if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
                return fail(QStringLiteral("De database kan niet gelezen worden:"), query.lastError().text());
            if (query.value(0).toInt() > 0) {
                *error = QStringLiteral("Het bestand %1 is een SQLite-database van een ander programma. "
                                        "Het bestand is niet gewijzigd.").arg(shown);
                return nullptr;
            }
        }
    }

    query.finish();   // WAL cannot be switched on while a read is still open
    QString reason;
    if (!execAll(sql, {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = FULL")},
                 &reason))
        return fail(QStringLiteral("De database kan niet beschreven worden:"), reason);
    reason = migrate(sql);
    if (!reason.isEmpty())
        return fail(QStringLiteral("De database kan niet bijgewerkt worden:"), reason);
    return database;
}

std::unique_ptr<Database> Database::openServer(const ServerAddress &address, QString *error)
{
    const QString shown = address.shown();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        *error = QStringLiteral("De clubdatabase %1 kan niet gebruikt worden: het PostgreSQL-stuurprogramma van Qt "
                                "ontbreekt (Debian-pakket libqt6sql6-psql).").arg(shown);
        return nullptr;
    }
    std::unique_ptr<Database> database(
        new Database(QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nextConnectionName()), shown, Backend::Server));
    QSqlDatabase &sql = database->sql();
    sql.setHostName(address.host);
    sql.setPort(address.port);
    sql.setUserName(address.user);
    sql.setDatabaseName(address.databaseName);
    // No password here: libpq reads ~/.pgpass and PGPASSWORD itself.
    sql.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=netvoerder"));
    if (!sql.open()) {
        *error = QStringLiteral("De clubdatabase %1 is niet bereikbaar.\n\nReden: %2")
                     .arg(shown, sql.lastError().text().trimmed());
        return nullptr;
    }
    const ServerSchemaResult result = migrateServer(sql);
    if (!result.ok) {
        *error = result.newer ? QStringLiteral("De clubdatabase %1 is gemaakt door een nieuwere versie van Netvoerder "
                                               "(versie %2 van de gegevens, deze versie kent %3). Gebruik de nieuwere "
                                               "versie; de database is niet gewijzigd.")
                                    .arg(shown).arg(result.version).arg(ServerSchemaVersion)
                              : QStringLiteral("De clubdatabase %1 kan niet in gebruik genomen worden; er is niets "
                                               "gewijzigd.\n\nReden: %2").arg(shown, result.reason);
        return nullptr;
    }
    return database;
}

} // namespace store
