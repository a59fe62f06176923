#include "store/database.h"
#include "store/historystore.h"
#include "store/recordset.h"
#include "store/schema.h"
#include "store/serverschema.h"
#include "clubserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlError>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

using namespace store;

namespace {

std::unique_ptr<Database> openFile(const QString &path)
{
    QString error;
    auto db = Database::open(path, &error);
    if (!db)
        qWarning() << error;
    return db;
}

void addRound(RecordSet &set, const QString &call)
{
    set.addNew();
    set.setValue(QStringLiteral("rondecall"), call);
    set.update();
}

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// The record store's behaviour, run once on the SQLite file and once on a
// club database on the test server.
class StoreTest : public QObject {
    Q_OBJECT

public:
    explicit StoreTest(Backend backend) : backend(backend) {}

private:
    Backend backend;
    QTemporaryDir dir;
    ServerAddress club;
    QString dbPath() const { return dir.filePath(DatabaseFileName); }

    static void addStationRow(Database &db, const QString &call)
    {
        RecordSet stations(db, QrzTable, qrzColumns());
        stations.open();
        stations.addNew();
        stations.setValue("call", call);
        QVERIFY(stations.update());
    }

    std::unique_ptr<Database> openDb()
    {
        if (backend == Backend::Server)
            return testsupport::openClub(club);
        return openFile(dbPath());
    }

private slots:
    void init()
    {
        if (backend == Backend::Server) {
            club = testsupport::freshClubDatabase(QStringLiteral("nv_store"));
            return;
        }
        QFile::remove(dbPath());
        QFile::remove(dbPath() + "-wal");
        QFile::remove(dbPath() + "-shm");
    }

    void newFileHasTablesAndOneNotesRow()
    {
        auto db = openDb();
        QVERIFY(db);
        QCOMPARE(db->backend(), backend);
        QSqlQuery query(db->sql());
        if (backend == Backend::Server) {
            QVERIFY(query.exec("SELECT version FROM netvoerder_schema") && query.next());
            QCOMPARE(query.value(0).toInt(), ServerSchemaVersion);
            // The test server has pg_trgm: every directory column has its trigram index.
            QVERIFY(query.exec("SELECT count(*) FROM pg_indexes WHERE tablename = 'qrz' AND indexname LIKE '%_trgm'")
                    && query.next());
            QCOMPARE(query.value(0).toInt(), qrzColumns().size());
        } else {
            QVERIFY(query.exec("PRAGMA user_version") && query.next());
            QCOMPARE(query.value(0).toInt(), SchemaVersion);
            QVERIFY(query.exec("PRAGMA journal_mode") && query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
        }
        QVERIFY(query.exec("SELECT count(*) FROM notes") && query.next());
        QCOMPARE(query.value(0).toInt(), 1);
        QCOMPARE(rondeColumns().size(), 183);
        QCOMPARE(rondeColumns().at(3), QStringLiteral("call1"));
        QCOMPARE(rondeColumns().last(), QStringLiteral("luis30"));
    }

    void historyReadsEveryRoundInStoredOrder()
    {
        auto db = openDb();
        RecordSet rounds(*db, RondeTable, rondeColumns());
        rounds.open();
        for (const char *call : {"PA0NET", "WEG", "PB1NET"}) {
            rounds.addNew();
            rounds.setValue("rondecall", call);
            rounds.setValue("datum", QStringLiteral("maandag 03 februari 2025"));
            rounds.setValue("call1", call);
            rounds.setValue("call3", "PD1XYZ");
            rounds.setValue("naam3", "Zoë");
            rounds.setValue("luis3", true);
            rounds.setValue("call30", "ON4BEL");
            rounds.setValue("luis30", true);
            QVERIFY(rounds.update());
        }
        QVERIFY(rounds.moveTo(1));
        QVERIFY(rounds.removeCurrent());
        addStationRow(*db, "PA3ABC");

        QString error;
        const QVector<RoundCalls> calls = readRoundCalls(*db, &error);
        QCOMPARE(error, QString());
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(1).number, 2);
        QCOMPARE(calls.at(1).datum, QStringLiteral("maandag 03 februari 2025"));
        QCOMPARE(calls.at(1).calls.at(0), QStringLiteral("PB1NET"));
        QCOMPARE(calls.at(1).calls.at(1), QString());
        QCOMPARE(calls.at(1).calls.at(2), QStringLiteral("PD1XYZ"));
        QCOMPARE(calls.at(1).calls.at(29), QStringLiteral("ON4BEL"));
        QCOMPARE(calls.at(1).listening, (1u << 2) | (1u << 29));

        const QVector<StoredRound> one = readRounds(*db, {calls.at(1).id}, &error);
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.first().number, 2);
        QCOMPARE(one.first().rondecall, QStringLiteral("PB1NET"));
        QCOMPARE(one.first().places.at(2).naam, QStringLiteral("Zoë"));
        QVERIFY(one.first().places.at(2).luis);
        QCOMPARE(readRounds(*db, {}, &error).size(), 2);
        QCOMPARE(readStations(*db, &error).size(), 1);
    }

    void emptyStoreMovesDoNothing()
    {
        auto db = openDb();
        RecordSet set(*db, RondeTable, rondeColumns());
        QVERIFY(set.open());
        QCOMPARE(set.count(), 0);
        QVERIFY(!set.moveFirst());
        QVERIFY(!set.moveLast());
        QCOMPARE(set.position(), -1);
        QSqlQuery query(db->sql());
        QVERIFY(query.exec("SELECT count(*) FROM ronde") && query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }

    void unchangedAddedRecordIsDroppedAtNextMove()
    {
        auto db = openDb();
        RecordSet set(*db, RondeTable, rondeColumns());
        set.open();
        addRound(set, "PA1AAA");
        addRound(set, "PA2BBB");
        set.moveFirst();
        set.addNew();
        QVERIFY(set.isAdding());
        QVERIFY(set.reshow());
        QCOMPARE(set.count(), 2);
        QCOMPARE(set.position(), 0);
        QCOMPARE(set.text("rondecall"), QStringLiteral("PA1AAA"));
    }

    void changedAddedRecordIsStoredBehindTheOthers()
    {
        auto db = openDb();
        RecordSet set(*db, RondeTable, rondeColumns());
        set.open();
        addRound(set, "PA1AAA");
        set.addNew();
        set.setValue("rondecall", "PA3CCC");
        set.setValue("luis5", true);
        QVERIFY(set.moveFirst());
        QCOMPARE(set.count(), 2);
        QVERIFY(set.moveLast());
        QCOMPARE(set.position(), 1);
        QCOMPARE(set.text("rondecall"), QStringLiteral("PA3CCC"));
        QVERIFY(set.boolValue("luis5"));
        QVERIFY(!set.boolValue("luis4"));
    }

    // A proposal shows in an untouched added record without making it a
    // change; once the record is changed it is stored with the rest.
    void proposalsInAnAddedRecordAreNoChange()
    {
        auto db = openDb();
        RecordSet set(*db, RondeTable, rondeColumns());
        set.open();
        addRound(set, "PA1AAA");
        set.addNew();
        set.setProposal("netvoerder", "JAN");
        QCOMPARE(set.text("netvoerder"), QStringLiteral("JAN"));
        QVERIFY(!set.isDirty());
        QVERIFY(set.moveFirst());
        QCOMPARE(set.count(), 1);

        set.addNew();
        set.setProposal("netvoerder", "JAN");
        set.setValue("rondecall", "PA3CCC");
        set.setProposal("datum", "vandaag");   // the record is changed: now a change like any other
        QVERIFY(set.isDirty());
        QVERIFY(set.moveFirst());
        QVERIFY(set.moveLast());
        QCOMPARE(set.count(), 2);
        QCOMPARE(set.text("rondecall"), QStringLiteral("PA3CCC"));
        QCOMPARE(set.text("netvoerder"), QStringLiteral("JAN"));
        QCOMPARE(set.text("datum"), QStringLiteral("vandaag"));

        // On a stored record it is a change.
        set.setProposal("netvoerder", "PIET");
        QVERIFY(set.isDirty());
    }

    void movesStayAtTheEnds()
    {
        auto db = openDb();
        RecordSet set(*db, RondeTable, rondeColumns());
        set.open();
        for (const char *call : {"A", "B", "C"})
            addRound(set, call);
        set.moveFirst();
        set.movePrevious();
        QCOMPARE(set.position(), 0);
        set.moveLast();
        set.moveNext();
        QCOMPARE(set.position(), 2);
    }

    void editToOldRoundSurvivesReopening()
    {
        {
            auto db = openDb();
            RecordSet set(*db, RondeTable, rondeColumns());
            set.open();
            addRound(set, "PA1AAA");
            addRound(set, "PA2BBB");
            set.moveFirst();
            set.setValue("on3", "Antenne gebouwd");
            set.moveLast();
        }
        auto db = openDb();
        RecordSet set(*db, RondeTable, rondeColumns());
        set.open();
        QCOMPARE(set.text("on3"), QStringLiteral("Antenne gebouwd"));
    }

    void deleteRemovesOnlyTheShownRound()
    {
        auto db = openDb();
        RecordSet set(*db, RondeTable, rondeColumns());
        set.open();
        for (const char *call : {"R1", "R2", "R3", "R4", "R5"})
            addRound(set, call);
        set.moveTo(2);
        QVERIFY(set.removeCurrent());
        QVERIFY(set.moveLast());
        QCOMPARE(set.count(), 4);
        QCOMPARE(set.position(), 3);
        QCOMPARE(set.text("rondecall"), QStringLiteral("R5"));
        set.moveTo(2);
        QCOMPARE(set.text("rondecall"), QStringLiteral("R4"));
    }

    void findIgnoresCaseAndTakesQuotesAsData_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("equal, other case") << "PA3ABC" << "equals" << "pa3abc" << true;
        QTest::newRow("equal is not contains") << "PA3ABC" << "equals" << "PA3AB" << false;
        QTest::newRow("quote in value") << "O'BRIEN" << "equals" << "o'brien" << true;
        QTest::newRow("quote does not end the criterion") << "X" << "equals" << "' OR '1'='1" << false;
        QTest::newRow("ends with") << "PA3ABC" << "endsWith" << "abc" << true;
        QTest::newRow("ends with, not middle") << "PA3ABCD" << "endsWith" << "ABC" << false;
        QTest::newRow("contains, non-ASCII case") << "Zoë" << "contains" << "ZOË" << true;
        QTest::newRow("percent is a character") << "100 KM" << "contains" << "%" << false;
        QTest::newRow("percent found literally") << "100% ZEKER" << "contains" << "0%" << true;
        QTest::newRow("underscore is a character") << "AB" << "contains" << "_" << false;
        QTest::newRow("star pattern") << "PA3ABC" << "pattern" << "PA*C" << true;
        QTest::newRow("star pattern, parts in order") << "PA3ABC" << "pattern" << "*C*A*" << false;
        QTest::newRow("backslash is a character") << "A\\B" << "contains" << "\\" << true;
        QTest::newRow("backslash does not escape") << "A%B" << "contains" << "\\%" << false;
    }

    void findIgnoresCaseAndTakesQuotesAsData()
    {
        QFETCH(QString, stored);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, found);
        auto db = openDb();
        RecordSet set(*db, QrzTable, qrzColumns());
        set.open();
        set.addNew();
        set.setValue("call", "FIRST");
        set.update();
        set.addNew();
        set.setValue("call", stored);
        set.setValue("naam", stored);
        set.update();
        set.moveFirst();
        FindCriterion criterion;
        if (kind == "equals")
            criterion = FindCriterion::equals("call", text);
        else if (kind == "endsWith")
            criterion = FindCriterion::endsWith("call", text);
        else if (kind == "pattern")
            criterion = FindCriterion::pattern("call", text);
        else
            criterion = FindCriterion::contains("naam", text);
        QCOMPARE(set.findFirst(criterion), found);
        QCOMPARE(set.noMatch(), !found);
        if (found)
            QCOMPARE(set.position(), 1);
    }

    void findNextWalksInStoredOrder()
    {
        auto db = openDb();
        RecordSet set(*db, QrzTable, qrzColumns());
        set.open();
        for (const char *call : {"PA3NCS", "PB0X", "PA3NCS"}) {
            set.addNew();
            set.setValue("call", call);
            set.update();
        }
        const auto criterion = FindCriterion::equals("call", "pa3ncs");
        QVERIFY(set.findFirst(criterion));
        QCOMPARE(set.position(), 0);
        QVERIFY(set.findNext(criterion));
        QCOMPARE(set.position(), 2);
        QVERIFY(!set.findNext(criterion));
        QVERIFY(set.noMatch());
    }

    // A freshly opened set finds a row by its key before any position was
    // asked for; positions, counts, moves, writes and deletes then still
    // agree with the stored order.
    void rowFoundByKeyRightAfterOpeningKeepsItsPlace()
    {
        auto db = openDb();
        {
            RecordSet set(*db, QrzTable, qrzColumns());
            set.open();
            for (const char *call : {"PA1A", "PA2B", "PA3C", "PA4D", "PA3C"}) {
                set.addNew();
                set.setValue("call", call);
                set.update();
            }
        }
        RecordSet set(*db, QrzTable, qrzColumns());
        QSignalSpy shown(&set, &RecordSet::currentChanged);
        QVERIFY(set.open());
        QCOMPARE(set.position(), 0);
        QCOMPARE(set.text("call"), QStringLiteral("PA1A"));
        const auto criterion = FindCriterion::equals("call", "pa3c");
        QVERIFY(set.findFirst(criterion));
        const qint64 found = set.currentId();
        QVERIFY(set.findNext(criterion));
        QVERIFY(set.currentId() > found);
        QCOMPARE(shown.count(), 3);
        QCOMPARE(set.position(), 4);
        QCOMPARE(set.count(), 5);
        QVERIFY(set.movePrevious());
        QCOMPARE(set.text("call"), QStringLiteral("PA4D"));

        RecordSet second(*db, QrzTable, qrzColumns());
        second.open();
        QVERIFY(second.findFirst(FindCriterion::equals("call", "PA2B")));
        second.setValue("naam", "Bep");
        QVERIFY(second.update());
        QVERIFY(second.moveToLastModified());
        QCOMPARE(second.position(), 1);
        QVERIFY(second.findFirst(FindCriterion::equals("call", "PA4D")));
        QVERIFY(second.removeCurrent());
        QCOMPARE(second.position(), -1);
        QVERIFY(second.moveLast());
        QCOMPARE(second.count(), 4);
        QCOMPARE(second.position(), 3);
        QVERIFY(second.moveTo(1));
        QCOMPARE(second.text("naam"), QStringLiteral("Bep"));
        QVERIFY(second.addNew());
        second.setValue("call", "PA5E");
        QVERIFY(second.update());
        QCOMPARE(second.position(), 4);
        QCOMPARE(second.count(), 5);
    }

    void lastModifiedIsTheRecordLastWritten()
    {
        auto db = openDb();
        RecordSet set(*db, QrzTable, qrzColumns());
        set.open();
        for (const char *call : {"A", "B", "C"}) {
            set.addNew();
            set.setValue("call", call);
            set.update();
        }
        set.moveTo(1);
        set.setValue("naam", "BERT");
        set.update();
        set.moveFirst();
        QVERIFY(set.moveToLastModified());
        QCOMPARE(set.position(), 1);
        QCOMPARE(set.text("naam"), QStringLiteral("BERT"));
    }

    void newerSchemaIsRefusedAndLeftAlone()
    {
        {
            auto db = openDb();
            addRound(*std::make_unique<RecordSet>(*db, RondeTable, rondeColumns()), "PA1AAA");
            QSqlQuery query(db->sql());
            if (backend == Backend::Server)
                QVERIFY(query.exec(QStringLiteral("UPDATE netvoerder_schema SET version = %1").arg(ServerSchemaVersion + 1)));
            else
                QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion + 1)));
        }
        QString error;
        if (backend == Backend::Server) {
            QVERIFY(!Database::openServer(club, &error));
            QCOMPARE(error, QStringLiteral("De clubdatabase %1 is gemaakt door een nieuwere versie van Netvoerder "
                                           "(versie %2 van de gegevens, deze versie kent %3). Gebruik de nieuwere "
                                           "versie; de database is niet gewijzigd.")
                                .arg(club.shown()).arg(ServerSchemaVersion + 1).arg(ServerSchemaVersion));
            // Still the newer version and the round, read without the program's checks.
            QCOMPARE(testsupport::execIn(club, "SELECT version FROM netvoerder_schema").toInt(), ServerSchemaVersion + 1);
            QCOMPARE(testsupport::execIn(club, "SELECT count(*) FROM ronde").toInt(), 1);
        } else {
            QVERIFY(!Database::open(dbPath(), &error));
            QVERIFY2(error.contains("nieuwere versie"), qPrintable(error));
        }
    }

    // Versions no program wrote (a flipped bit in the file's header, or a
    // hand-made UPDATE on the server) are named and refused, never a crash.
    void everySchemaVersionIsOpenedOrRefusedByName_data()
    {
        QTest::addColumn<qint64>("version");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("-1") << qint64(-1) << "unknown";
        QTest::newRow("smallest") << qint64(std::numeric_limits<int>::min()) << "unknown";
        QTest::newRow("0") << qint64(0) << (backend == Backend::Server ? "unknown" : "foreign");
        // The club server's layout counts its own versions.
        const int current = backend == Backend::Server ? ServerSchemaVersion : SchemaVersion;
        QTest::newRow("current") << qint64(current) << "opens";
        QTest::newRow("one newer") << qint64(current + 1) << "newer";
        QTest::newRow("largest") << qint64(std::numeric_limits<int>::max()) << "newer";
    }

    void everySchemaVersionIsOpenedOrRefusedByName()
    {
        QFETCH(qint64, version);
        QFETCH(QString, outcome);
        const int current = backend == Backend::Server ? ServerSchemaVersion : SchemaVersion;
        const qint64 stored = outcome == "opens" ? current : version;
        {
            auto db = openDb();
            addRound(*std::make_unique<RecordSet>(*db, RondeTable, rondeColumns()), "PA1AAA");
            QSqlQuery query(db->sql());
            if (backend == Backend::Server)
                QVERIFY(query.exec(QStringLiteral("UPDATE netvoerder_schema SET version = %1").arg(stored)));
            else
                QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = %1").arg(stored)));
        }
        QString error;
        const std::unique_ptr<Database> db =
            backend == Backend::Server ? Database::openServer(club, &error) : Database::open(dbPath(), &error);
        if (outcome == "opens") {
            QVERIFY2(db, qPrintable(error));
            return;
        }
        QVERIFY(!db);
        const QString shown = backend == Backend::Server ? club.shown() : QDir::toNativeSeparators(dbPath());
        const QString store = backend == Backend::Server ? QStringLiteral("De clubdatabase") : QStringLiteral("De database");
        if (outcome == "unknown")
            QVERIFY2(error.startsWith(QStringLiteral("%1 %2 heeft versie %3 van de gegevens; die versie kent Netvoerder "
                                                     "niet (deze versie kent 1 tot en met %4).")
                                          .arg(store, shown).arg(stored).arg(current)),
                     qPrintable(error));
        else if (outcome == "newer")
            QVERIFY2(error.startsWith(QStringLiteral("%1 %2 is gemaakt door een nieuwere versie van Netvoerder "
                                                     "(versie %3 van de gegevens, deze versie kent %4).")
                                          .arg(store, shown).arg(stored).arg(current)),
                     qPrintable(error));
        else
            QVERIFY2(error.startsWith(QStringLiteral("Het bestand %1 is een SQLite-database van een ander programma.")
                                          .arg(shown)),
                     qPrintable(error));
        // Left as it was: the version and the round are still there.
        if (backend == Backend::Server) {
            QCOMPARE(testsupport::execIn(club, "SELECT version FROM netvoerder_schema").toLongLong(), stored);
            QCOMPARE(testsupport::execIn(club, "SELECT count(*) FROM ronde").toInt(), 1);
        } else {
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw-version");
            {
                raw.setDatabaseName(dbPath());
                QVERIFY(raw.open());
                QSqlQuery query(raw);
                QVERIFY(query.exec("PRAGMA user_version") && query.next());
                QCOMPARE(query.value(0).toLongLong(), stored);
                QVERIFY(query.exec("SELECT count(*) FROM ronde") && query.next());
                QCOMPARE(query.value(0).toInt(), 1);
            }
            raw.close();
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase("raw-version");
        }
    }
};

// Checks of the SQLite file itself.
class StoreFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString dbPath() const { return dir.filePath(DatabaseFileName); }

    static void addStationRow(Database &db, const QString &call)
    {
        RecordSet stations(db, QrzTable, qrzColumns());
        stations.open();
        stations.addNew();
        stations.setValue("call", call);
        QVERIFY(stations.update());
    }

    std::unique_ptr<Database> openDb()
    {
        return openFile(dbPath());
    }

private slots:
    void init() { QFile::remove(dbPath()); QFile::remove(dbPath() + "-wal"); QFile::remove(dbPath() + "-shm"); }

    void refusedFilesStayByteForByteUnchanged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expectedWord");
        QByteArray access(4096, '\0');
        access.replace(4, 15, "Standard Jet DB");
        QTest::newRow("access") << access << "Access";
        QTest::newRow("text") << QByteArray("dit is geen database\r\n") << "beschadigd";
        QByteArray damaged("SQLite format 3");
        damaged.append('\0');
        damaged.append(QByteArray(4000, '\xff'));
        QTest::newRow("damaged sqlite") << damaged << "beschadigd";
        QTest::newRow("empty") << QByteArray() << "leeg";
    }

    void refusedFilesStayByteForByteUnchanged()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expectedWord);
        {
            QFile file(dbPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QByteArray before = hashOf(dbPath());
        QString error;
        QVERIFY(!Database::open(dbPath(), &error));
        QVERIFY2(error.contains(expectedWord), qPrintable(error));
        QCOMPARE(hashOf(dbPath()), before);
        QVERIFY(!QFile::exists(dbPath() + "-wal"));
    }

    // A file whose steps fail (the current tables, labelled an older version)
    // is refused and left as it was: not even switched to WAL. Found by the
    // database fuzz target (fuzz/corpus/databaseopen/version-1.mdb).
    void aFileWhoseStepsFailStaysByteForByteUnchanged()
    {
        {
            auto db = openDb();
            QVERIFY(db);
        }
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "relabel");
            raw.setDatabaseName(dbPath());
            QVERIFY(raw.open());
            QSqlQuery query(raw);
            QVERIFY(query.exec("PRAGMA journal_mode = DELETE"));
            QVERIFY(query.exec("PRAGMA user_version = 1"));
            query.finish();
            raw.close();
        }
        QSqlDatabase::removeDatabase("relabel");
        const QByteArray before = hashOf(dbPath());
        QString error;
        QVERIFY(!Database::open(dbPath(), &error));
        QVERIFY2(error.contains("already exists"), qPrintable(error));
        QCOMPARE(hashOf(dbPath()), before);
        QVERIFY(!QFile::exists(dbPath() + "-wal"));
    }

    // Undoes what came after the given version, so the file is one that
    // version of the program wrote.
    static void turnBackTo(QSqlDatabase &sql, int version)
    {
        QSqlQuery query(sql);
        if (version < 6) {
            for (const char *statement : {"DROP TRIGGER ronde_delete_rondebeurt", "DROP TABLE rondebeurt"})
                QVERIFY2(query.exec(QString::fromLatin1(statement)), statement);
        }
        if (version < 5)
            QVERIFY(query.exec(QStringLiteral("DROP TABLE callbook_cache")));
        if (version < 4) {
            for (const char *statement : {"DROP TRIGGER ronde_delete_rondegegevens", "DROP TABLE rondegegevens"})
                QVERIFY2(query.exec(QString::fromLatin1(statement)), statement);
        }
        if (version < 3) {
            for (const char *statement : {"DROP TRIGGER ronde_delete_aanmelding", "DROP TABLE aanmelding"})
                QVERIFY2(query.exec(QString::fromLatin1(statement)), statement);
        }
        if (version < 2) {
            for (const char *statement : {"DROP TRIGGER qrz_search_insert", "DROP TRIGGER qrz_search_delete",
                                          "DROP TRIGGER qrz_search_update", "DROP TABLE qrz_search"})
                QVERIFY2(query.exec(QString::fromLatin1(statement)), statement);
        }
        QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
    }

    void olderFileIsBroughtUpToDateAndKeptAside_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 2") << 2;
        QTest::newRow("version 3") << 3;
        QTest::newRow("version 4") << 4;
        QTest::newRow("version 5") << 5;
    }

    void olderFileIsBroughtUpToDateAndKeptAside()
    {
        QFETCH(int, version);
        const QStringList calls = {"PA3ABC", "PD0ZOË", "ON4XYZ", "PE1ABC"};
        {
            auto db = openDb();
            QVERIFY(db);
            RecordSet stations(*db, QrzTable, qrzColumns());
            QVERIFY(stations.open());
            for (const QString &call : calls) {
                stations.addNew();
                stations.setValue("call", call);
                stations.setValue("qth", "ZOETERMEER");
                QVERIFY(stations.update());
            }
            RecordSet rounds(*db, RondeTable, rondeColumns());
            QVERIFY(rounds.open());
            addRound(rounds, "PI4NET");
            turnBackTo(db->sql(), version);
        }
        for (const QString &name : QDir(dir.path()).entryList({"netvoerderbase-versie*"}))
            QVERIFY(QFile::remove(dir.filePath(name)));

        auto db = openDb();
        QVERIFY(db);
        QSqlQuery query(db->sql());
        QVERIFY(query.exec("PRAGMA user_version") && query.next());
        QCOMPARE(query.value(0).toInt(), SchemaVersion);

        // The file as it was lies beside it, named after its version.
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("netvoerderbase-versie%1-*.mdb").arg(version)});
        QCOMPARE(aside.size(), 1);
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "aside");
            copy.setDatabaseName(dir.filePath(aside.first()));
            QVERIFY(copy.open());
            QSqlQuery read(copy);
            QVERIFY(read.exec("PRAGMA user_version") && read.next());
            QCOMPARE(read.value(0).toInt(), version);
            QVERIFY(read.exec("SELECT group_concat(call, ' ') FROM (SELECT call FROM qrz ORDER BY id)") && read.next());
            QCOMPARE(read.value(0).toString(), calls.join(' '));
            QVERIFY(read.exec("SELECT rondecall FROM ronde") && read.next());
            QCOMPARE(read.value(0).toString(), QStringLiteral("PI4NET"));
        }
        QSqlDatabase::removeDatabase("aside");

        // The stations are found through the new index, which follows every write.
        RecordSet stations(*db, QrzTable, qrzColumns());
        QVERIFY(stations.open());
        auto found = [&](const QString &text) {
            QVector<FoundRow> rows;
            if (!stations.findAll(FindCriterion::endsWith("call", text), {"call"}, &rows))
                return QStringList{"(fout) " + stations.lastError()};
            QStringList hits;
            for (const FoundRow &row : rows)
                hits << QStringLiteral("%1 %2").arg(row.position).arg(row.values.first());
            return hits;
        };
        QCOMPARE(found("abc"), (QStringList{"0 PA3ABC", "3 PE1ABC"}));
        QCOMPARE(found("zoë"), (QStringList{"1 PD0ZOË"}));
        QVERIFY(stations.moveTo(0));
        stations.setValue("call", "PA3XYZ");
        QVERIFY(stations.moveTo(3));
        QVERIFY(stations.removeCurrent());
        stations.addNew();
        stations.setValue("call", "PB9ABC");
        QVERIFY(stations.update());
        QCOMPARE(found("abc"), (QStringList{"3 PB9ABC"}));
        QCOMPARE(found("xyz"), (QStringList{"0 PA3XYZ", "2 ON4XYZ"}));
        QVERIFY2(query.exec("INSERT INTO qrz_search (qrz_search) VALUES ('integrity-check')"),
                 qPrintable(query.lastError().text()));

        // A second opening leaves the file as it is.
        db.reset();
        QVERIFY(openDb());
        QCOMPARE(QDir(dir.path()).entryList({"netvoerderbase-versie*"}).size(), 1);
    }
};

// Club databases on the server that the program cannot take into use.
class ClubDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void foreignTablesAreRefusedAndLeftAlone()
    {
        const ServerAddress club = testsupport::freshClubDatabase(QStringLiteral("nv_foreign"));
        testsupport::execIn(club, "CREATE TABLE ronde (x integer)");
        QString error;
        QVERIFY(!Database::openServer(club, &error));
        QCOMPARE(error, QStringLiteral("De clubdatabase %1 kan niet in gebruik genomen worden; er is niets gewijzigd."
                                       "\n\nReden: de database bevat al tabellen van een ander programma.")
                            .arg(club.shown()));
    }

    void unreachableServerNamesTheReason()
    {
        ServerAddress nowhere = testsupport::testServer();
        nowhere.host = QStringLiteral("/nonexistent-socket-folder");
        QString error;
        QVERIFY(!Database::openServer(nowhere, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Bij de server op deze computer (map /nonexistent-socket-folder) neemt "
                                                 "niets verbindingen aan")),
                 qPrintable(error));
        QVERIFY2(error.contains("nonexistent-socket-folder"), qPrintable(error));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");   // empty: refused
        QTest::addColumn<QString>("reason");
        QTest::newRow("plain") << "postgresql://pa3abc@club.example.nl:5432/ronde" << "postgresql://pa3abc@club.example.nl:5432/ronde" << "";
        QTest::newRow("default port") << "postgres://pa3abc@club/ronde" << "postgresql://pa3abc@club:5432/ronde" << "";
        QTest::newRow("socket folder") << "postgresql://pa3abc@/ronde?host=/run/postgresql" << "postgresql://pa3abc@/ronde?host=/run/postgresql" << "";
        QTest::newRow("socket folder and port") << "postgresql://pa3abc@/ronde?host=/run/postgresql&port=5433" << "postgresql://pa3abc@/ronde?host=/run/postgresql&port=5433" << "";
        QTest::newRow("socket folder percent-encoded") << "postgresql://pa3abc@%2Frun%2Fpostgresql/ronde" << "postgresql://pa3abc@/ronde?host=/run/postgresql" << "";
        QTest::newRow("socket folder percent-encoded, lower case, port") << "postgresql://pa3abc@%2frun%2fpostgresql:5433/ronde" << "postgresql://pa3abc@/ronde?host=/run/postgresql&port=5433" << "";
        QTest::newRow("socket folder percent-encoded, no user") << "postgresql://%2Fvar%2Frun%2Fpostgresql/ronde" << "postgresql:///ronde?host=/var/run/postgresql" << "";
        QTest::newRow("server name as an option") << "postgresql:///ronde?host=club.example.nl" << "" << "na ?host= hoort de map van de socket";
        QTest::newRow("two servers") << "postgresql://pa3abc@club/ronde?host=/run/postgresql" << "" << "de server staat er twee keer in";
        QTest::newRow("no server") << "postgresql:///ronde" << "" << "de naam van de server (of de map van de socket) ontbreekt";
        QTest::newRow("bad port option") << "postgresql://pa3abc@/ronde?host=/run/postgresql&port=vijf" << "" << "de poort \"vijf\"";
        QTest::newRow("password in address") << "postgresql://pa3abc:geheim@club/ronde" << "" << "";
        QTest::newRow("password option") << "postgresql://pa3abc@club/ronde?password=geheim" << "" << "";
        QTest::newRow("other option") << "postgresql://pa3abc@club/ronde?sslmode=disable" << "" << "de instelling \"sslmode\"";
        QTest::newRow("no database") << "postgresql://pa3abc@club" << "" << "de naam van de database ontbreekt";
        QTest::newRow("other scheme") << "mysql://pa3abc@club/ronde" << "" << "het is geen postgresql://-adres.";
        // The address as shown reads back as the same address (cases the address fuzz target found).
        QTest::newRow("IPv6 between brackets") << "postgresql://net@[::1]/netvoerder" << "postgresql://net@[::1]:5432/netvoerder" << "";
        QTest::newRow("escaped characters stay escaped")
            << "postgresql://p%40a@club/net%3Fvoerder%20b" << "postgresql://p%40a@club:5432/net%3Fvoerder%20b" << "";
        QTest::newRow("socket folder with odd characters")
            << "postgresql:/n?host=/a%5eb+c" << "postgresql:///n?host=/a%5Eb%2Bc" << "";
    }

    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, reason);
        ServerAddress address;
        QString error;
        QCOMPARE(ServerAddress::parse(text, &address, &error), !shown.isEmpty());
        if (shown.isEmpty() && reason.isEmpty()) {
            QCOMPARE(error, QStringLiteral("Het adres van de clubdatabase is niet bruikbaar: er staat een wachtwoord "
                                           "in. Zet het wachtwoord in ~/.pgpass van elke gebruiker, niet in het adres."));
        } else if (shown.isEmpty()) {
            QVERIFY2(error.startsWith(QStringLiteral("Het adres van de clubdatabase \"%1\" is niet bruikbaar: %2")
                                          .arg(text, reason)), qPrintable(error));
            // Every refusal shows the forms that are taken.
            QVERIFY2(error.endsWith(QStringLiteral("\n\nBruikbare vormen: postgresql://gebruiker@server:5432/database, "
                                                   "of met de map van de socket: postgresql://gebruiker@/database?"
                                                   "host=/var/run/postgresql (met &port=5433 voor een andere poort) of "
                                                   "postgresql://gebruiker@%2Fvar%2Frun%2Fpostgresql:5432/database.")),
                     qPrintable(error));
        } else {
            QCOMPARE(address.shown(), shown);
            ServerAddress again;
            QVERIFY2(ServerAddress::parse(address.shown(), &again, &error), qPrintable(error));
            QCOMPARE(again.shown(), shown);
        }
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    int failures = 0;
    {
        StoreTest onFile(Backend::Sqlite);
        failures += QTest::qExec(&onFile, argc, argv);
    }
    {
        StoreTest onServer(Backend::Server);
        failures += QTest::qExec(&onServer, argc, argv);
    }
    StoreFileTest files;
    failures += QTest::qExec(&files, argc, argv);
    ClubDatabaseTest club;
    failures += QTest::qExec(&club, argc, argv);
    return failures;
}
#include "test_store.moc"
