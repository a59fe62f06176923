#include "store/serverschema.h"

#include "store/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store {

namespace {

// Any fixed number; it names the lock that serialises first use.
constexpr qint64 MigrationLockKey = 4711160016;

QString textColumns(const QStringList &columns)
{
    QStringList parts;
    for (const QString &column : columns)
        parts << QStringLiteral("\"%1\" text NOT NULL DEFAULT ''").arg(column);
    return parts.join(QStringLiteral(", "));
}

// The same tables as the SQLite file. The keys rise in the order of adding,
// so "ORDER BY id" is the stored order here too.
bool createVersion1(QSqlQuery &query)
{
    QStringList rondeParts;
    for (const QString &column : rondeColumns()) {
        if (column.startsWith(QLatin1String("luis")))
            rondeParts << QStringLiteral("\"%1\" integer NOT NULL DEFAULT 0").arg(column);
        else
            rondeParts << QStringLiteral("\"%1\" text NOT NULL DEFAULT ''").arg(column);
    }
    const QString key = QStringLiteral("id bigserial PRIMARY KEY, ");
    const QStringList statements = {
        QStringLiteral("CREATE TABLE netvoerder_schema (version integer NOT NULL)"),
        QStringLiteral("INSERT INTO netvoerder_schema (version) VALUES (0)"),
        QStringLiteral("CREATE TABLE ronde (") + key + rondeParts.join(QStringLiteral(", ")) + QStringLiteral(")"),
        QStringLiteral("CREATE TABLE qrz (") + key + textColumns(qrzColumns()) + QStringLiteral(")"),
        QStringLiteral("CREATE TABLE notes (") + key + textColumns(notesColumns()) + QStringLiteral(")"),
        QStringLiteral("CREATE INDEX qrz_call_lower ON qrz (lower(\"call\"))"),
        QStringLiteral("INSERT INTO notes (n1) VALUES ('')"),
        // Raised by every write of a station, so a seat that saves over a
        // change it has not seen is stopped.
        QStringLiteral("ALTER TABLE qrz ADD COLUMN versie bigint NOT NULL DEFAULT 0"),
        // The seat that runs a live round, and when it last showed signs of life.
        QStringLiteral("CREATE TABLE zetel (ronde_id bigint PRIMARY KEY REFERENCES ronde (id) ON DELETE CASCADE, "
                       "plek text NOT NULL, netvoerder text NOT NULL, "
                       "begonnen timestamptz NOT NULL DEFAULT now(), hartslag timestamptz NOT NULL DEFAULT now())"),
    };
    for (const QString &statement : statements)
        if (!query.exec(statement))
            return false;

    // Substring searches in the directory use trigram indexes when the
    // server offers pg_trgm; without it they scan, which a club's directory
    // of some thousand stations allows.
    if (!query.exec(QStringLiteral("SAVEPOINT trigram")))
        return false;
    bool trigram = query.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
    for (const QString &column : qrzColumns()) {
        if (!trigram)
            break;
        trigram = query.exec(QStringLiteral("CREATE INDEX \"qrz_%1_trgm\" ON qrz USING gin (\"%1\" gin_trgm_ops)")
                                 .arg(column));
    }
    return query.exec(trigram ? QStringLiteral("RELEASE SAVEPOINT trigram")
                              : QStringLiteral("ROLLBACK TO SAVEPOINT trigram"));
}

// Check-in times, as in the program's own file; they go with their round.
bool migrateTo2(QSqlQuery &query)
{
    return query.exec(QStringLiteral("CREATE TABLE aanmelding (ronde_id bigint NOT NULL REFERENCES ronde (id) "
                                     "ON DELETE CASCADE, slot integer NOT NULL, \"call\" text NOT NULL, "
                                     "utc text NOT NULL, PRIMARY KEY (ronde_id, slot))"));
}

// Seats that follow a net hear of each change at once (LISTEN/NOTIFY): a
// written round sends "ronde <id>", a claim taken, handed over or given up
// sends "zetel". Heartbeats send nothing.
bool migrateTo3(QSqlQuery &query)
{
    return query.exec(QStringLiteral(
               "CREATE FUNCTION netvoerder_meld_ronde() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
               "PERFORM pg_notify('netvoerder', 'ronde ' || NEW.id); RETURN NULL; END $$"))
           && query.exec(QStringLiteral("CREATE TRIGGER ronde_gewijzigd AFTER INSERT OR UPDATE ON ronde "
                                        "FOR EACH ROW EXECUTE FUNCTION netvoerder_meld_ronde()"))
           && query.exec(QStringLiteral(
               "CREATE FUNCTION netvoerder_meld_zetel() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
               "PERFORM pg_notify('netvoerder', 'zetel'); RETURN NULL; END $$"))
           && query.exec(QStringLiteral("CREATE TRIGGER zetel_gewijzigd AFTER INSERT OR DELETE OR UPDATE OF plek "
                                        "ON zetel FOR EACH STATEMENT EXECUTE FUNCTION netvoerder_meld_zetel()"));
}

// A round's own radio facts, as in the program's own file.
bool migrateTo4(QSqlQuery &query)
{
    return query.exec(QStringLiteral("CREATE TABLE rondegegevens (ronde_id bigint PRIMARY KEY REFERENCES ronde (id) "
                                     "ON DELETE CASCADE, frequentie text NOT NULL DEFAULT '', "
                                     "eenheid text NOT NULL DEFAULT '', band text NOT NULL DEFAULT '', "
                                     "mode text NOT NULL DEFAULT '', begin text NOT NULL DEFAULT '')"));
}

// The callbook's answers, as in the program's own file.
bool migrateTo5(QSqlQuery &query)
{
    return query.exec(QStringLiteral("CREATE TABLE callbook_cache (\"call\" text PRIMARY KEY, naam text NOT NULL DEFAULT '', "
                                     "qth text NOT NULL DEFAULT '', grid text NOT NULL DEFAULT '', "
                                     "land text NOT NULL DEFAULT '', opgehaald text NOT NULL)"));
}

// The club's net script, one text that every seat reads.
bool migrateTo6(QSqlQuery &query)
{
    return query.exec(QStringLiteral("CREATE TABLE draaiboek (id integer PRIMARY KEY CHECK (id = 1), tekst text NOT NULL)"));
}

// Turns, away marks and the active row per round, as in the program's own
// file; a change tells following seats as a written round does.
bool migrateTo7(QSqlQuery &query)
{
    return query.exec(QStringLiteral("CREATE TABLE rondebeurt (ronde_id bigint NOT NULL REFERENCES ronde (id) "
                                     "ON DELETE CASCADE, slot integer NOT NULL, beurten integer NOT NULL DEFAULT 0, "
                                     "weg integer NOT NULL DEFAULT 0, actief integer NOT NULL DEFAULT 0, "
                                     "PRIMARY KEY (ronde_id, slot))"))
           && query.exec(QStringLiteral(
               "CREATE FUNCTION netvoerder_meld_beurten() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
               "PERFORM pg_notify('netvoerder', 'ronde ' || COALESCE(NEW.ronde_id, OLD.ronde_id)); RETURN NULL; END $$"))
           && query.exec(QStringLiteral("CREATE TRIGGER rondebeurt_gewijzigd AFTER INSERT OR UPDATE OR DELETE ON rondebeurt "
                                        "FOR EACH ROW EXECUTE FUNCTION netvoerder_meld_beurten()"));
}

// A seat is a program folder, told apart by the id kept in it; the host and
// user stay as the name people see. A claim made before the ids is that
// seat's by its name.
bool migrateTo8(QSqlQuery &query)
{
    return query.exec(QStringLiteral("ALTER TABLE zetel ADD COLUMN zetel_id text NOT NULL DEFAULT ''"))
           && query.exec(QStringLiteral("UPDATE zetel SET zetel_id = plek"));
}

// Check-ins a seat took while it was cut off from the server, handed to
// the round another seat took over meanwhile: each waits here until the
// running seat has put it on its sheet, and announces itself to that seat.
bool migrateTo9(QSqlQuery &query)
{
    return query.exec(QStringLiteral("CREATE TABLE overdracht (ronde_id bigint NOT NULL REFERENCES ronde (id) "
                                     "ON DELETE CASCADE, \"call\" text NOT NULL, naam text NOT NULL DEFAULT '', "
                                     "qth text NOT NULL DEFAULT '', utc text NOT NULL DEFAULT '', "
                                     "van text NOT NULL DEFAULT '', plaats integer NOT NULL DEFAULT 0, "
                                     "aangeboden timestamptz NOT NULL DEFAULT now(), PRIMARY KEY (ronde_id, \"call\"))"))
           && query.exec(QStringLiteral(
               "CREATE FUNCTION netvoerder_meld_overdracht() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
               "PERFORM pg_notify('netvoerder', 'overdracht ' || NEW.ronde_id); RETURN NULL; END $$"))
           && query.exec(QStringLiteral("CREATE TRIGGER overdracht_aangeboden AFTER INSERT ON overdracht "
                                        "FOR EACH ROW EXECUTE FUNCTION netvoerder_meld_overdracht()"));
}

// steps[v] brings a club database from version v to v + 1.
const QList<bool (*)(QSqlQuery &)> Steps = {&createVersion1, &migrateTo2, &migrateTo3, &migrateTo4, &migrateTo5,
                                           &migrateTo6, &migrateTo7, &migrateTo8, &migrateTo9};

} // namespace

ServerSchemaResult migrateServer(QSqlDatabase &db)
{
    ServerSchemaResult result;
    QSqlQuery query(db);
    auto failed = [&](const QString &reason) {
        result.ok = false;
        result.reason = reason.trimmed();
        db.rollback();
        return result;
    };
    if (!db.transaction())
        return failed(db.lastError().text());
    // First use creates tables and indexes and may wait for another seat
    // doing the same: longer than the session's one-second limits.
    if (!query.exec(QStringLiteral("SET LOCAL lock_timeout = '30s'"))
        || !query.exec(QStringLiteral("SET LOCAL statement_timeout = '60s'")))
        return failed(query.lastError().text());
    query.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
    query.addBindValue(MigrationLockKey);
    if (!query.exec())
        return failed(query.lastError().text());
    if (!query.exec(QStringLiteral("SELECT to_regclass('netvoerder_schema') IS NOT NULL")) || !query.next())
        return failed(query.lastError().text());
    const bool hasVersionTable = query.value(0).toBool();
    if (hasVersionTable) {
        if (!query.exec(QStringLiteral("SELECT version FROM netvoerder_schema")) || !query.next())
            return failed(query.lastError().text());
        result.version = query.value(0).toInt();
    } else {
        if (!query.exec(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()"))
            || !query.next())
            return failed(query.lastError().text());
        if (query.value(0).toInt() > 0)
            return failed(QStringLiteral("de database bevat al tabellen van een ander programma."));
    }
    if (result.version > ServerSchemaVersion) {
        failed(QString());
        result.newer = true;
        return result;
    }
    // The version table is made in the same transaction as version 1, so a
    // version below 1 was written by hand: refused, never used as a step's index.
    if (result.version < 1 && hasVersionTable) {
        failed(QString());
        result.unknown = true;
        return result;
    }
    for (int v = result.version; v < ServerSchemaVersion; ++v) {
        if (!Steps.at(v)(query))
            return failed(query.lastError().text());
    }
    if (result.version < ServerSchemaVersion) {
        query.prepare(QStringLiteral("UPDATE netvoerder_schema SET version = ?"));
        query.addBindValue(ServerSchemaVersion);
        if (!query.exec())
            return failed(query.lastError().text());
    }
    if (!db.commit())
        return failed(db.lastError().text());
    result.ok = true;
    return result;
}

} // namespace store
