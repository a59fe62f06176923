// Opening the database: each cause of a refusal told as it is, and a
// refused file left exactly as it was.

#include "scratchdisk.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace store;

namespace {

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A database of the program with a few rounds and stations, closed cleanly.
void makeDatabase(const QString &path, int stations = 3)
{
    QString error;
    auto db = Database::open(path, &error);
    QVERIFY2(db, qPrintable(error));
    RecordSet rounds(*db, RondeTable, rondeColumns());
    rounds.open();
    rounds.addNew();
    rounds.setValue(QStringLiteral("rondecall"), QStringLiteral("PI4NET"));
    QVERIFY(rounds.update());
    QSqlQuery query(db->sql());
    QVERIFY(db->sql().transaction());
    query.prepare(QStringLiteral("INSERT INTO qrz (call, naam, byzonderheden) VALUES (?, ?, ?)"));
    for (int i = 0; i < stations; ++i) {
        query.addBindValue(QStringLiteral("PA%1ABC").arg(i));
        query.addBindValue(QStringLiteral("Station %1").arg(i));
        // The 200 letters are padding that makes the file long enough to cut or damage: 400
        // stations give at least 80,000 bytes of text, some 20 pages of 4096. The letter returns
        // to 'a' at station 26.
        query.addBindValue(QString(200, QLatin1Char('a' + i % 26)));
        QVERIFY(query.exec());
    }
    QVERIFY(db->sql().commit());
}

} // namespace

// QtTest runs init() before each test, and before each row of a test that has a _data() function.
// The tests on dbPath() share one folder, so each makes its own database there first.
class StoreOpenTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString dbPath() const { return dir.filePath(DatabaseFileName); }

    // Compares hashes from before and after the attempt, so a refusal that wrote to the file fails
    // even when its message is right. Only the start of the message is compared, as more text may
    // follow.
    void expectRefused(const QString &path, const QString &firstSentence, Database::Check check = Database::Check::Layout)
    {
        const QByteArray before = hashOf(path);
        QString error;
        QVERIFY(!Database::open(path, &error, check));
        QVERIFY2(error.startsWith(firstSentence), qPrintable(error));
        QCOMPARE(hashOf(path), before);
    }

private slots:
    void init()
    {
        // SQLite takes a -wal file lying beside a database for part of it, so leftovers of the
        // previous test must go along with the main file. Removing a file that does not exist
        // merely returns false.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(dbPath() + suffix);
    }

    void aLayoutThatIsNotTheProgramsIsRefused_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("missing");
        QTest::newRow("no qrz") << QStringList{"DROP TABLE qrz"} << "tabel qrz ontbreekt";
        QTest::newRow("one column gone")
            << QStringList{"ALTER TABLE ronde DROP COLUMN naam5"} << "kolom naam5 ontbreekt in tabel ronde";
        QTest::newRow("notes of another program")
            << QStringList{"DROP TABLE notes", "CREATE TABLE notes (id INTEGER PRIMARY KEY, tekst TEXT)"}
            << "kolommen n1, n2, n3, n4, n5, n6, n7, n8, n9, n10 ontbreken in tabel notes";
        // Faults are gathered over the tables and joined with a semicolon. The renamed column
        // counts as a missing grid; the new name locator is not reported.
        QTest::newRow("two faults")
            << QStringList{"ALTER TABLE qrz RENAME COLUMN grid TO locator", "DROP TABLE notes"}
            << "kolom grid ontbreekt in tabel qrz; tabel notes ontbreekt";
    }

    void aLayoutThatIsNotTheProgramsIsRefused()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, missing);
        makeDatabase(dbPath());
        {
            // The inner block destroys the query and then the connection, so the file is closed
            // before expectRefused() takes its first hash.
            QString error;
            auto db = Database::open(dbPath(), &error);
            QSqlQuery query(db->sql());
            for (const QString &statement : statements)
                QVERIFY2(query.exec(statement), qPrintable(statement));
        }
        // Both values go into one arg() call, which replaces the markers in a single pass; a
        // percent sign with a digit in the path is then not taken for a marker.
        expectRefused(dbPath(), QStringLiteral("De database %1 heeft niet de tabellen en kolommen van Netvoerder: %2. "
                                               "Het bestand is niet gewijzigd.")
                                    .arg(QDir::toNativeSeparators(dbPath()), missing));
    }

    void tablesAndColumnsOfItsOwnAreLeftAlone()
    {
        // Extra tables (an index for searching, check-in times) and columns are no reason to refuse.
        makeDatabase(dbPath());
        {
            QString error;
            auto db = Database::open(dbPath(), &error);
            QSqlQuery query(db->sql());
            QVERIFY(query.exec("CREATE TABLE aanmeldtijden (id INTEGER PRIMARY KEY, tijd TEXT)"));
            QVERIFY(query.exec("ALTER TABLE qrz ADD COLUMN extra TEXT"));
        }
        QString error;
        QVERIFY2(Database::open(dbPath(), &error), qPrintable(error));
    }

    void aLockedDatabaseIsInUseNotDamaged()
    {
        makeDatabase(dbPath());
        const QByteArray before = hashOf(dbPath());
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup-tool"));
        {
            other.setDatabaseName(dbPath());
            QVERIFY(other.open());
            QSqlQuery hold(other);
            // As a backup tool may: the whole file locked for itself.
            QVERIFY(hold.exec("PRAGMA locking_mode = EXCLUSIVE"));
            // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode
            // set above shuts them out as well.
            QVERIFY(hold.exec("BEGIN EXCLUSIVE"));
            // Writes the row with its own value, so the lock is in real use while the contents
            // stay the same; the ROLLBACK below undoes even that.
            QVERIFY(hold.exec("UPDATE qrz SET naam = naam WHERE id = 1"));
            QString error;
            QVERIFY(!Database::open(dbPath(), &error));
            QVERIFY2(error.startsWith(QStringLiteral("De database %1 is in gebruik door een ander programma")
                                          .arg(QDir::toNativeSeparators(dbPath()))),
                     qPrintable(error));
            QVERIFY(!error.contains(QLatin1String("beschadigd")));
            QVERIFY(hold.exec("ROLLBACK"));
        }
        // In exclusive locking mode the lock outlives the transaction and ends when the connection
        // closes, which must happen before the last open below can succeed.
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("backup-tool"));
        QCOMPARE(hashOf(dbPath()), before);
        QString error;
        QVERIFY2(Database::open(dbPath(), &error), qPrintable(error));
    }

    void aCutOffFileIsDamaged()
    {
        makeDatabase(dbPath(), 200);
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Makes sure that the cut really removes pages: more than 16,384 bytes are brought down to
        // 8192. The first page, with SQLite's header, stays whole.
        QVERIFY(file.size() > 4 * 4096);
        QVERIFY(file.resize(2 * 4096));
        file.close();
        expectRefused(dbPath(), QStringLiteral("De database is beschadigd en is niet gewijzigd: %1\n\nReden: "
                                               "het bestand is afgebroken")
                                    .arg(QDir::toNativeSeparators(dbPath())));
    }

    void everyPageIsReadWhenAskedFor()
    {
        // Damage inside the directory's pages: the quick start does not read
        // them, the check after an unclean end does.
        makeDatabase(dbPath(), 400);
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 pages = file.size() / 4096;
        QVERIFY(pages > 10);
        // Overwrites the start of each page, where a b-tree page keeps its header. With 40 pages
        // this hits 20 to 38, counted from 0; the first page with the file header and the last
        // page stay as they were.
        for (qint64 page = pages / 2; page < pages - 1; ++page) {
            file.seek(page * 4096);
            file.write(QByteArray(64, '\x5a'));
        }
        file.close();
        QString error;
        // Shows that the Layout check lets this file through, so the refusal below comes from the
        // deeper check. The database returned closes at the end of the statement, before the next
        // hash.
        QVERIFY2(Database::open(dbPath(), &error, Database::Check::Layout), qPrintable(error));
        expectRefused(dbPath(),
                      QStringLiteral("De database is beschadigd en is niet gewijzigd: %1").arg(QDir::toNativeSeparators(dbPath())),
                      Database::Check::EveryPage);
    }

    void aFullOrReadOnlyDiskIsToldAsSuch()
    {
        testsupport::ScratchDisk disk(1024);
        if (!disk.available())
            QSKIP(qPrintable(disk.whyNot()));
        const QString path = disk.filePath(DatabaseFileName);
        makeDatabase(path);
        const QString shown = QDir::toNativeSeparators(path);

        // Filled after the database was made, so an existing file is refused for want of space
        // alone.
        disk.fill();
        expectRefused(path, QStringLiteral("De schijf met de database %1 is vol.").arg(shown));
        disk.freeUp();

        QVERIFY(disk.setReadOnly(true));
        expectRefused(path, QStringLiteral("Het bestand %1 is alleen-lezen.").arg(shown));
        QVERIFY(disk.setReadOnly(false));

        QString error;
        QVERIFY2(Database::open(path, &error), qPrintable(error));
    }

    void aNewDatabaseOnAFullDiskLeavesNothingBehind()
    {
        testsupport::ScratchDisk disk(256);
        if (!disk.available())
            QSKIP(qPrintable(disk.whyNot()));
        // Here the disk is full before the database file exists, so making it is what has to fail.
        disk.fill();
        const QString path = disk.filePath(DatabaseFileName);
        QString error;
        QVERIFY(!Database::open(path, &error));
        QVERIFY2(error.startsWith(QStringLiteral("De schijf met de database %1 is vol.").arg(QDir::toNativeSeparators(path))),
                 qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(StoreOpenTest)
#include "test_storeopen.moc"
