/*
 * Checks that an Access database is taken over into the program's own SQLite file completely or
 * not at all, with the original bytes kept either way. Most tests put a copy of the fixture, whole
 * or damaged, in a temporary folder, run the import and then look at the report, the files left in
 * the folder and the stored rows. The expected rows are written out by hand below and compared as
 * maps from column name to text. Two ways in are covered: the database in the program folder,
 * which is renamed and replaced, and a file named by an option, which stays where it is. The fake
 * clock must be set before an import, because the kept original gets the date in its name.
 */
#include "fakeplatform.h"
#include "store/accessimport.h"
#include "store/accessreader.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace store;

namespace {

// Tests work on copies of this file; the fixture itself is only read.
const QString FixtureName = QStringLiteral("access2000-netvoerderbase.mdb");
// The date is the one init() gives the fake clock, so the two have to change together.
const QString KeptName = QStringLiteral("netvoerderbase-access-2026-12-15.mdb");

// Where the fixture keeps its data pages (4096 bytes each).
constexpr qint64 PageSize = 4096;
// Page numbers count from 0, so a place in the file is the page times PageSize plus the offset
// within it. These hold for this fixture only: a newly made one needs them looked up again, along
// with the offsets in the damage rows.
constexpr qint64 CatalogDataPage = 13;   // the rows of the list of tables
constexpr qint64 RondeDataPage = 28;
constexpr qint64 QrzDataPage = 33;
constexpr qint64 NotesDataPage = 38;

// A file that cannot be opened reads as empty, so a missing file shows up as a difference wherever
// it is compared with the fixture's bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Replaces what was in the file. It closes on return, so an import started afterwards finds the
// content written out.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray fixtureBytes()
{
    return readAll(testsupport::fixturePath(FixtureName));
}

// Hidden and system files are listed too, so a leftover of an import cannot go unseen. Sorting
// makes the list comparable: '-' comes before '.', so the kept original stands before
// netvoerderbase.mdb.
QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

using Row = QMap<QString, QString>;

// All 183 columns of a round as the fixture holds it: empty unless set.
Row emptyRound()
{
    Row row;
    // The luis columns are yes/no values that read back as "0" or "1"; the others are texts.
    for (const QString &column : rondeColumns())
        row[column] = column.startsWith(QLatin1String("luis")) ? QStringLiteral("0") : QString();
    return row;
}

// Three rounds in stored order: one with five stations, accents, quotes and gaps, one with each
// slot taken, and one with only the controller.
QList<Row> expectedRounds()
{
    Row first = emptyRound();
    first["rondecall"] = "PA3NCS";
    first["netvoerder"] = "Henk";
    first["datum"] = "maandag 03 februari 2025";
    const QStringList calls = {"PA3NCS", "PA1ZOE", "ON4OBR", "DL1DUS", "PD0LIS"};
    const QStringList names = {"HENK", "Zoë", "O'Brien", "Jürgen", "Lies"};
    const QStringList places = {"ENSCHEDE", "HENGELO", "GENT", "DÜSSELDORF", "OLDENZAAL"};
    const QStringList topics = {"Netvoerder", "nieuwe antenne", "", "via \"echolink\"", "luistert mee"};
    const QStringList distances = {"1", "22", "", "178", "9"};
    for (int i = 0; i < 5; ++i) {
        // i counts slots from 0 while the column names count from 1, so i = 4 fills call5, and
        // luis5 below belongs to PD0LIS.
        first[slotColumn("call", i)] = calls[i];
        first[slotColumn("naam", i)] = names[i];
        first[slotColumn("qth", i)] = places[i];
        first[slotColumn("on", i)] = topics[i];
        first[slotColumn("weg", i)] = distances[i];
    }
    first["luis5"] = "1";

    Row full = emptyRound();
    full["rondecall"] = "PA0FUL";
    full["netvoerder"] = "Fenna";
    full["datum"] = "zondag 09 maart 2025";
    for (int i = 0; i < SlotCount; ++i) {
        // Gives each slot a call of its own, so a value landing in the wrong slot is noticed. For
        // i = 12 this is PA2F12, with NAAM13, PLAATS13 and distance 22.
        full[slotColumn("call", i)] = QStringLiteral("PA%1F%2").arg(i % 10).arg(i, 2, 10, QLatin1Char('0'));
        full[slotColumn("naam", i)] = QStringLiteral("NAAM%1").arg(i + 1);
        full[slotColumn("qth", i)] = QStringLiteral("PLAATS%1").arg(i + 1);
        full[slotColumn("weg", i)] = QString::number(10 + i);
    }
    full["on1"] = "Netvoerder";
    // Slots 2 and 30 listen and their neighbours do not, so a shifted flag would show.
    full["luis2"] = "1";
    full["luis30"] = "1";

    Row last = emptyRound();
    last["rondecall"] = "PA3NCS";
    last["netvoerder"] = "Henk";
    last["datum"] = "dinsdag 14 oktober 2025";
    last["call1"] = "PA3NCS";
    last["naam1"] = "HENK";
    last["qth1"] = "ENSCHEDE";
    last["on1"] = "Netvoerder";
    return {first, full, last};
}

// Pairs values with columns by position, so each list must follow the column order. A list that is
// too short gives empty texts for the columns left over.
QList<Row> rowsOf(const QStringList &columns, const QList<QStringList> &values)
{
    QList<Row> rows;
    for (const QStringList &v : values) {
        Row row;
        for (int i = 0; i < columns.size(); ++i)
            row[columns[i]] = v.value(i);
        rows << row;
    }
    return rows;
}

// The first and last row share a call: duplicates are kept as separate rows, in stored order.
// Letter case stays as typed, as in "jo32FI", and so do accents, quotes and the line break inside
// a text.
QList<Row> expectedStations()
{
    return rowsOf(qrzColumns(), {
        {"PA3NCS", "HENK", "Marktstraat 1", "7511 AB", "ENSCHEDE", "JO32cd", "NEDERLAND", "053-1234567",
         "henk@example.org", "netleider\r\nzondag 10:00"},
        {"PA1ZOE", "ZOË", "Kerkweg 12a", "7551 CD", "HENGELO", "JO32ce", "Nederland", "", "zoe@example.org", ""},
        {"ON4OBR", "O'BRIEN", "Veldstraat 3", "9000", "GENT", "JO11uc", "BELGIE", "+32 9 123", "",
         "spreekt \"Vlaams\""},
        {"DL1DUS", "JÜRGEN", "Königsallee 5", "40212", "DÜSSELDORF", "JO31jf", "DUITSLAND", "",
         "juergen@example.de", ""},
        {"PD0LIS", "LIES", "", "", "OLDENZAAL", "jo32FI", "", "", "", "alleen luisteren"},
        {"PA3NCS", "HENK (oud)", "", "", "ENSCHEDE", "JO32cd", "NEDERLAND", "", "", "dubbele call"},
    });
}

// A field with one blank is not the same as an empty one, and the import must keep them apart.
QList<Row> expectedNotes()
{
    return rowsOf(notesColumns(), {
        {"oude notitie", "", "", "", "", "", "", "", "", "oude agenda"},
        {"Onderwerp 1:\r\nantennes", " ", "café-avond", "", "", " ", " ", " ", " ",
         "1. opening\r\n2. rondje\r\n3. sluiting"},
    });
}

// Reads columns by name, so their order in the table does not matter. NULL and an empty text both
// come out as an empty string. A failing query gives no rows, which compareRows reports as a wrong
// number.
QList<Row> storedRows(Database &db, const QString &table, const QStringList &columns)
{
    QList<Row> rows;
    QSqlQuery query(db.sql());
    if (!query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY id").arg(table)))
        return rows;
    while (query.next()) {
        Row row;
        for (const QString &column : columns)
            row[column] = query.record().value(column).toString();
        rows << row;
    }
    return rows;
}

// Compares column by column, so a failure names the row and column.
void compareRows(const QList<Row> &actual, const QList<Row> &expected)
{
    // Has to come first: the loop takes actual[r] for each expected row. A failing QCOMPARE
    // returns from this function only, so the calling test runs on but is marked as failed.
    QCOMPARE(actual.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        for (auto it = expected[r].cbegin(); it != expected[r].cend(); ++it) {
            // The same prefix goes on both sides, so it changes the message and not the outcome.
            // Only expected columns are walked through; an extra one in the actual row is not
            // noticed.
            const QString where = QStringLiteral("row %1 %2: ").arg(r + 1).arg(it.key());
            QCOMPARE(where + actual[r].value(it.key()), where + it.value());
        }
    }
}

} // namespace

class AccessImportTest : public QObject {
    Q_OBJECT

    testsupport::FakePlatform platform;

    // A program folder holding a copy of the fixture as its database.
    std::unique_ptr<QTemporaryDir> folderWithAccess(const QByteArray &bytes)
    {
        // The folder is removed together with the returned pointer, so a test has to hold on to it
        // until its last check. Null means that the copy could not be written.
        auto dir = std::make_unique<QTemporaryDir>();
        if (!writeAll(dir->filePath(DatabaseFileName), bytes))
            return nullptr;
        return dir;
    }

    // Gives null on failure and prints the reason, which the QVERIFY of the caller would not show.
    // In a folder without a database it makes a new one.
    std::unique_ptr<Database> openDatabase(const QString &folder)
    {
        QString error;
        auto db = Database::open(QDir(folder).filePath(DatabaseFileName), &error);
        if (!db)
            qWarning() << error;
        return db;
    }

private slots:
    void init()
    {
        // Runs before each test and each data row, so a kept original is always dated 2026-12-15.
        platform.clock.setLocal(QDateTime(QDate(2026, 12, 15), QTime(19, 30)));
    }

    void importsTheAccessDatabaseInTheProgramFolder()
    {
        auto dir = folderWithAccess(fixtureBytes());
        QVERIFY(dir);
        // Asked again after the import, when the answer must have turned to no; otherwise each
        // start would import anew.
        QVERIFY(accessImportNeeded(dir->path()));

        const ImportReport report = importAccessInProgramFolder(dir->path());
        QVERIFY2(report.ok, qPrintable(report.message));
        QCOMPARE(report.rounds, 3);
        QCOMPARE(report.stations, 6);
        QCOMPARE(report.notesRows, 2);
        // The two files change places: the original gets the dated name and the new database takes
        // over the old name.
        QCOMPARE(report.keptOriginalPath, dir->filePath(KeptName));
        QCOMPARE(report.databasePath, dir->filePath(DatabaseFileName));
        QCOMPARE(report.message,
                 QStringLiteral("De Access-database is overgenomen: 3 rondes, 6 stations en 2 rijen notities.\n"
                                "Het oorspronkelijke Access-bestand is niet gewijzigd en staat nu in:\n")
                     + QDir::toNativeSeparators(dir->filePath(KeptName)));

        // The original keeps every byte; the new file is the program's own and nothing else is left.
        QCOMPARE(readAll(dir->filePath(KeptName)), fixtureBytes());
        // The name still ends in .mdb, so only the content tells that this is now an SQLite file.
        QCOMPARE(probeDatabaseFile(dir->filePath(DatabaseFileName)), FileKind::Sqlite);
        // Checked before the database is opened below, since SQLite can put files of its own
        // beside an open database.
        QCOMPARE(entries(dir->path()), QStringList({KeptName, DatabaseFileName}));
        QVERIFY(!accessImportNeeded(dir->path()));

        auto db = openDatabase(dir->path());
        QVERIFY(db);
        compareRows(storedRows(*db, RondeTable, rondeColumns()), expectedRounds());
        compareRows(storedRows(*db, QrzTable, qrzColumns()), expectedStations());
        compareRows(storedRows(*db, NotesTable, notesColumns()), expectedNotes());
    }

    void theProgramSeesTheLatestRoundAndTheLastStation()
    {
        auto dir = folderWithAccess(fixtureBytes());
        QVERIFY(dir);
        QVERIFY(importAccessInProgramFolder(dir->path()).ok);
        auto db = openDatabase(dir->path());
        QVERIFY(db);

        RecordSet rounds(*db, RondeTable, rondeColumns());
        QVERIFY(rounds.open());
        QVERIFY(rounds.moveLast());
        // position() counts from 0, so the last of three rounds is at 2.
        QCOMPARE(rounds.position() + 1, 3);
        QCOMPARE(rounds.text("datum"), QStringLiteral("dinsdag 14 oktober 2025"));
        QCOMPARE(rounds.text("call2"), QString());
        // One back is the round with each slot taken, where slot 30 listened and slot 29 did not.
        QVERIFY(rounds.movePrevious());
        QVERIFY(rounds.boolValue("luis30"));
        QVERIFY(!rounds.boolValue("luis29"));

        RecordSet stations(*db, QrzTable, qrzColumns());
        QVERIFY(stations.open());
        QVERIFY(stations.moveLast());
        QCOMPARE(stations.position(), 5);
        QCOMPARE(stations.text("naam"), QStringLiteral("HENK (oud)"));
        // The search starts at the first row, although the set stands on the last one, which has
        // the same call. Letter case is ignored, so "pa3ncs" finds position 0 and not 5.
        QVERIFY(stations.findFirst(FindCriterion::equals("call", "pa3ncs")));
        QCOMPARE(stations.position(), 0);

        RecordSet notes(*db, NotesTable, notesColumns());
        QVERIFY(notes.open());
        QVERIFY(notes.moveLast());
        QCOMPARE(notes.text("n10"), QStringLiteral("1. opening\r\n2. rondje\r\n3. sluiting"));
    }

    void aSecondStartOpensTheDatabaseWithoutImporting()
    {
        auto dir = folderWithAccess(fixtureBytes());
        QVERIFY(dir);
        QVERIFY(importAccessInProgramFolder(dir->path()).ok);
        // Taken before the second attempt, so the comparison below shows that a refused import
        // writes nothing to the database.
        const QByteArray imported = readAll(dir->filePath(DatabaseFileName));

        QVERIFY(!accessImportNeeded(dir->path()));
        const ImportReport again = importAccessInProgramFolder(dir->path());
        QVERIFY(!again.ok);
        // On the second start the file under the database name is SQLite, so the import refuses it
        // by its content.
        QCOMPARE(again.message, QStringLiteral("Het bestand %1 is geen Access-database; er is niets overgenomen.")
                                    .arg(QDir::toNativeSeparators(dir->filePath(DatabaseFileName))));
        QCOMPARE(readAll(dir->filePath(DatabaseFileName)), imported);
        QCOMPARE(entries(dir->path()), QStringList({KeptName, DatabaseFileName}));
        QVERIFY(openDatabase(dir->path()));
    }

    void aTakenKeptNameGetsANumber()
    {
        auto dir = folderWithAccess(fixtureBytes());
        QVERIFY(dir);
        // The name the original would get is taken. The file there must survive, so the import has
        // to choose another name.
        QVERIFY(writeAll(dir->filePath(KeptName), "eerder bewaard"));
        // A leftover of an interrupted import is cleared, not taken for a database.
        QVERIFY(writeAll(dir->filePath("netvoerderbase-import.tmp"), "half"));
        // The side file has to go as well: left in place, SQLite could take it as belonging to the
        // new temporary database.
        QVERIFY(writeAll(dir->filePath("netvoerderbase-import.tmp-wal"), "half"));

        const ImportReport report = importAccessInProgramFolder(dir->path());
        QVERIFY2(report.ok, qPrintable(report.message));
        const QString second = QStringLiteral("netvoerderbase-access-2026-12-15-2.mdb");
        QCOMPARE(report.keptOriginalPath, dir->filePath(second));
        QCOMPARE(readAll(dir->filePath(second)), fixtureBytes());
        QCOMPARE(readAll(dir->filePath(KeptName)), QByteArray("eerder bewaard"));
        // "-2.mdb" sorts before ".mdb". No temporary file is in the list, so both leftovers are
        // gone.
        QCOMPARE(entries(dir->path()), QStringList({second, KeptName, DatabaseFileName}));
    }

    void progressCountsReadingAndWriting()
    {
        auto dir = folderWithAccess(fixtureBytes());
        QVERIFY(dir);
        QList<QPair<int, int>> calls;
        QVERIFY(importAccessInProgramFolder(dir->path(), [&](int done, int total) { calls << qMakePair(done, total); }).ok);
        QVERIFY(!calls.isEmpty());
        // The 11 rows are 3 rounds, 6 stations and 2 rows of notes, and each counts once for
        // reading and once for writing.
        QCOMPARE(calls.last(), qMakePair(22, 22));   // 11 rows read, 11 written
        // The count may not run backwards, except after a call whose total was still 0.
        for (int i = 1; i < calls.size(); ++i)
            QVERIFY(calls[i].first >= calls[i - 1].first || calls[i - 1].second == 0);
    }

    void aDamagedFileIsRefusedAndLeftAlone_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("length");   // bytes overwritten; 0 cuts the file off at offset
        QTest::addColumn<char>("fill");
        QTest::addColumn<QString>("reason");

        // 100000 is 24 whole pages (98304 bytes) and 1696 bytes of the next, so the length alone
        // gives the damage away.
        QTest::newRow("cut off in a page") << qint64(100000) << 0 << '\0'
                                            << "het bestand is onvolledig: het houdt midden in een blok op";
        // Cut at a page boundary, so the length looks right. Pages 0 to 28 remain, with the rounds
        // still there but the station data on page 33 gone.
        QTest::newRow("cut off before the directory") << 29 * PageSize << 0 << '\0'
                                                       << "de opbouw van tabel qrz is onleesbaar";
        QTest::newRow("cut off before the notes pages") << 39 * PageSize << 0 << '\0'
                                                         << "van tabel notes zijn maar 0 van de 2 rijen leesbaar";
        // Hits the second round, the one with each slot taken. The bytes can still be read as a
        // text, but not as one that a user typed.
        QTest::newRow("round texts overwritten") << RondeDataPage * PageSize + 2048 << 256 << '\xff'
                                                  << "in tabel ronde (rij 2, kolom call25) staan onleesbare tekens";
        QTest::newRow("round text zeroed") << RondeDataPage * PageSize + 3741 << 16 << '\0'
                                            << "een tekst in kolom on5 van tabel ronde is onleesbaar";
        QTest::newRow("station text zeroed") << QrzDataPage * PageSize + 3542 << 64 << '\0'
                                              << "een tekst in kolom call van tabel qrz is onleesbaar";
        // Runs on past its page: from offset 837 to the end of page 13, and then over the first
        // 837 bytes of page 14.
        QTest::newRow("list of tables overwritten") << CatalogDataPage * PageSize + 837 << 4096 << '\xff'
                                                     << "de lijst met tabellen in het bestand is onleesbaar";
        // Here the rows that remain are readable, yet four stations out of six are not taken over
        // as if they were the whole table.
        QTest::newRow("station rows overwritten") << QrzDataPage * PageSize + 0xd00 << 64 << '\xff'
                                                   << "van tabel qrz zijn maar 4 van de 6 rijen leesbaar";
        QTest::newRow("notes page header overwritten") << NotesDataPage * PageSize << 32 << '\xff'
                                                        << "van tabel notes zijn maar 0 van de 2 rijen leesbaar";
        // The sums are worked out before <<, so this is offset 3960 in the page with a length of
        // 4. The long text itself is untouched; only the reference to it is broken.
        QTest::newRow("long note pointer overwritten") << NotesDataPage * PageSize + 3956 + 4 << 4 << '\xff'
                                                        << "een tekst in kolom n10 van tabel notes is onleesbaar";
    }

    void aDamagedFileIsRefusedAndLeftAlone()
    {
        QFETCH(qint64, offset);
        QFETCH(int, length);
        QFETCH(char, fill);
        QFETCH(QString, reason);

        QByteArray damaged = fixtureBytes();
        // Cutting off changes the length of the file, while overwriting puts in as many bytes as
        // it takes out.
        if (length == 0)
            damaged.truncate(offset);
        else
            damaged.replace(offset, length, QByteArray(length, fill));
        auto dir = folderWithAccess(damaged);
        QVERIFY(dir);

        const ImportReport report = importAccessInProgramFolder(dir->path());
        QVERIFY(!report.ok);
        QCOMPARE(report.message,
                 QStringLiteral("Het Access-bestand %1 kan niet overgenomen worden: %2.\n\n"
                                "Er is niets gewijzigd; het bestand staat nog op zijn plaats.")
                     .arg(QDir::toNativeSeparators(dir->filePath(DatabaseFileName)), reason));
        // Compared with the damaged bytes, not the fixture: a refused file is not repaired either.
        QCOMPARE(readAll(dir->filePath(DatabaseFileName)), damaged);
        // Neither a kept copy nor a temporary file may be left after a refusal.
        QCOMPARE(entries(dir->path()), QStringList({DatabaseFileName}));
    }

    void aReaderThatHangsIsStopped()
    {
        // A pipe nobody writes to keeps the library waiting for ever, like a
        // damaged file that sends it round in circles.
        QTemporaryDir dir;
        const QString pipe = dir.filePath("wacht.mdb");
        // Opening a pipe for reading waits until somebody opens it for writing, which nobody does
        // here.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        setAccessReadStallTimeout(300);
        const AccessReadResult result = readAccessTables(pipe, {RondeTable});
        // The limit holds for later reads too, so it is raised again straight after the call. It
        // stands before the checks because a failing QVERIFY leaves the test at once.
        setAccessReadStallTimeout(60000);
        QVERIFY(!result.ok);
        QCOMPARE(result.reason, QStringLiteral("het lezen van het bestand liep vast"));
        // A read that is stopped gives no tables at all, not the part read so far.
        QVERIFY(result.tables.isEmpty());
    }

    void theOptionImportsIntoAnEmptyFolder()
    {
        QTemporaryDir source;
        QTemporaryDir folder;
        const QString accessFile = source.filePath("oud.mdb");
        QVERIFY(writeAll(accessFile, fixtureBytes()));

        const ImportReport report = importAccessFileOption(accessFile, folder.path());
        QVERIFY2(report.ok, qPrintable(report.message));
        // The file named by the option is not renamed or moved, so the kept original is the given
        // path itself, without a date.
        QCOMPARE(report.keptOriginalPath, accessFile);
        QCOMPARE(report.message,
                 QStringLiteral("De Access-database is overgenomen: 3 rondes, 6 stations en 2 rijen notities.\n"
                                "Het Access-bestand %1 is niet gewijzigd.\nDe nieuwe database is %2.")
                     .arg(QDir::toNativeSeparators(accessFile),
                          QDir::toNativeSeparators(folder.filePath(DatabaseFileName))));
        QCOMPARE(readAll(accessFile), fixtureBytes());
        // Nothing may appear beside the source, as it can lie in a folder that is not the
        // program's.
        QCOMPARE(entries(source.path()), QStringList({"oud.mdb"}));
        QCOMPARE(entries(folder.path()), QStringList({DatabaseFileName}));
        auto db = openDatabase(folder.path());
        QVERIFY(db);
        compareRows(storedRows(*db, QrzTable, qrzColumns()), expectedStations());
    }

    void theOptionNeverOverwritesADatabase_data()
    {
        QTest::addColumn<bool>("existingIsAccess");
        QTest::addColumn<QString>("hint");
        QTest::newRow("own database") << false << QString();
        // Only an Access file in the folder gets the extra line, since a normal start would import
        // that one.
        QTest::newRow("access file") << true
                                     << "\nDe database in de map is zelf een Access-bestand: start Netvoerder "
                                        "zonder --importeer, dan wordt die overgenomen.";
    }

    void theOptionNeverOverwritesADatabase()
    {
        QFETCH(bool, existingIsAccess);
        QFETCH(QString, hint);
        QTemporaryDir source;
        QTemporaryDir folder;
        const QString accessFile = source.filePath("oud.mdb");
        QVERIFY(writeAll(accessFile, fixtureBytes()));
        const QString existing = folder.filePath(DatabaseFileName);
        // Either an Access copy or a new database of the program's own stands in the way. The
        // opened database is a temporary that closes at the end of its statement, so the bytes
        // read next no longer change.
        if (existingIsAccess)
            QVERIFY(writeAll(existing, fixtureBytes()));
        else
            QVERIFY(openDatabase(folder.path()));
        const QByteArray before = readAll(existing);
        // The list of files is compared as well, so an import that starts a temporary file before
        // refusing would be caught.
        const QStringList filesBefore = entries(folder.path());

        const ImportReport report = importAccessFileOption(accessFile, folder.path());
        QVERIFY(!report.ok);
        QCOMPARE(report.message,
                 QStringLiteral("In de map %1 staat al een database (netvoerderbase.mdb); Netvoerder overschrijft "
                                "die niet. Het bestand %2 is niet overgenomen.")
                         .arg(QDir::toNativeSeparators(folder.path()), QDir::toNativeSeparators(accessFile))
                     + hint);
        QCOMPARE(readAll(existing), before);
        QCOMPARE(entries(folder.path()), filesBefore);
        QCOMPARE(readAll(accessFile), fixtureBytes());
    }

    void theOptionRefusesWhatIsNoAccessFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Empty content means that the test makes no file.
        QTest::newRow("missing") << QByteArray() << "Het bestand %1 bestaat niet; er is niets overgenomen.";
        QTest::newRow("text") << QByteArray("ronde;qrz;notes\r\n")
                              << "Het bestand %1 is geen Access-database; er is niets overgenomen.";
    }

    void theOptionRefusesWhatIsNoAccessFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir source;
        QTemporaryDir folder;
        // The name ends in .mdb in both rows, so the refusal of the text file rests on what is in
        // it.
        const QString file = source.filePath("lijst.mdb");
        if (!content.isEmpty())
            QVERIFY(writeAll(file, content));

        const ImportReport report = importAccessFileOption(file, folder.path());
        QVERIFY(!report.ok);
        QCOMPARE(report.message, message.arg(QDir::toNativeSeparators(file)));
        // The check comes before anything is made: the target folder must still be empty.
        QVERIFY(entries(folder.path()).isEmpty());
    }
};

// Runs the tests without a GUI application; the .moc include gives the class above its meta-object
// code.
QTEST_GUILESS_MAIN(AccessImportTest)
#include "test_accessimport.moc"
