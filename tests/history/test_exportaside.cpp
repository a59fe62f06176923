// The exports read and write beside the window: the files are those of the
// rounds as stored, the window answers while the store is slow, and a
// cancelled export leaves nothing behind. The statistics are read beside the
// window too: the same tables as when read on the window's own connection. A store that is slow on purpose is
// the club database with its table locked by the test's own connection.

#include "clubserver.h"
#include "directory/directory.h"
#include "fakeplatform.h"
#include "history/exportgathering.h"
#include "history/frmExport.h"
#include "history/frmLedenImport.h"
#include "history/frmStatistieken.h"
#include "history/historymenu.h"
#include "history/memberimport.h"
#include "history/rounddate.h"
#include "platform/modal.h"
#include "store/checkinstore.h"
#include "store/database.h"
#include "store/historystore.h"
#include "store/recordset.h"
#include "store/roundfactsstore.h"
#include "store/roundturnsstore.h"
#include "store/schema.h"
#include "version.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QChartView>
#include <QLineSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

using testsupport::FakePlatform;

namespace {

// Five rounds: three in December 2026 (one kept with times, facts and
// turns), one in 2025, one whose date nobody can read.
QVector<qint64> storeRoundsToExport(store::Database &db)
{
    // The ids come back in the order the rounds are stored, so ids.at(3) is the round of 9
    // December 2026. The tests use that one as the shown round, because it alone gets check-in
    // times, radio facts and turns below.
    QVector<qint64> ids;
    store::RecordSet rounds(db, store::RondeTable, store::rondeColumns());
    rounds.open();
    const QStringList dates = {"maandag 03 februari 2025", "woensdag 02 december 2026", "kapotte datum",
                               "woensdag 09 december 2026", "woensdag 16 december 2026"};
    for (int r = 0; r < dates.size(); ++r) {
        rounds.addNew();
        rounds.setValue("rondecall", "PA0NET");
        rounds.setValue("netvoerder", "Kees");
        rounds.setValue("datum", dates.at(r));
        // Round r gets 3 + r participants, so the five rounds hold 3, 4, 5, 6 and 7, together 25.
        // A call carries its round and place, PA3AB1 being the first of the fourth round, so no
        // station appears in two rounds.
        for (int i = 1; i <= 3 + r; ++i) {
            rounds.setValue(QStringLiteral("call%1").arg(i), QStringLiteral("PA%1AB%2").arg(r).arg(i));
            // The second name holds quotes, a semicolon and a letter outside ASCII, so a CSV
            // writer that does not quote or encode well changes the file. The third remark below
            // looks like a spreadsheet formula for the same reason.
            rounds.setValue(QStringLiteral("naam%1").arg(i), i == 2 ? QStringLiteral("Zoë \"de\"; baas") : QStringLiteral("JAN"));
            rounds.setValue(QStringLiteral("qth%1").arg(i), QStringLiteral("DÜSSELDORF"));
            rounds.setValue(QStringLiteral("on%1").arg(i), i == 3 ? QStringLiteral("=1+1") : QString());
            rounds.setValue(QStringLiteral("weg%1").arg(i), QString::number(i * 7));
            // Only place 4 listens. The first round has three participants and so has no listener
            // at all.
            rounds.setValue(QStringLiteral("luis%1").arg(i), i == 4);
        }
        if (!rounds.update())
            qFatal("round not stored");
        ids << rounds.currentId();
    }
    const qint64 kept = ids.at(3);
    const QDateTime start(QDate(2026, 12, 9), QTime(19, 30, 2), Qt::UTC);
    store::CheckInStore times(db);
    // Places count from 0 here while the calls count from 1. The times are 40 seconds apart, so
    // place 0 gets 19:30:02 and place 5 gets 19:33:22 UTC.
    for (int i = 0; i < 6; ++i)
        times.record(kept, i, QStringLiteral("PA3AB%1").arg(i + 1), start.addSecs(40 * i));
    store::RoundFactsStore(db).record(kept, {"3,630", "MHz", "80m", "SSB", start});
    // Three entries for a round of six. In the CSV the one for place 0 shows as 2 turns for
    // PA3AB1, and the one for place 2 as 1 turn and "ja" under Weg for PA3AB3; the other
    // participants keep an empty turns cell.
    store::RoundTurnsStore(db).record(kept, {{-1, 0, false, false}, {0, 2, false, true}, {2, 1, true, false}});
    QSqlQuery q(db.sql());
    // Just two stations go into the directory, and the member import test counts on that number.
    // The name ZOË differs from the one stored with the round for PA4AB2, so the statistics can
    // show which of the two they use.
    if (!q.exec("INSERT INTO qrz (\"call\", naam, grid) VALUES ('PA3AB1', 'JAN', 'JO32ce'), ('PA4AB2', 'ZOË', 'JO22')"))
        qFatal("stations not stored");
    return ids;
}

// One choice in the export window. The kind carries the separator as well as the format: "csv;"
// and "csv," are the same format with another fourth character.
struct ExportCase {
    QString kind;    // csv; csv, adi adx
    // False exports the shown round alone, true the rounds dated from 1 up to and including 16
    // December 2026.
    bool period = false;
};

// Whatever is not "adi" or "adx" counts as CSV, so both separator kinds and the plain "csv" of the
// cancelling test end up there.
history::ExportFormat formatOf(const QString &kind)
{
    return kind == "adi" ? history::ExportFormat::Adi : kind == "adx" ? history::ExportFormat::Adx
                                                                      : history::ExportFormat::Csv;
}

// The file as the rules make it from the rounds read straight from the
// store on the window's own connection: what the export window wrote
// before it read beside the window.
QByteArray expectedFile(store::Database &db, const ExportCase &c, qint64 shownId, const QString &path)
{
    // The period is filtered here by hand, apart from the window's own gathering, so that a fault
    // in that gathering shows as a difference between the files. For a period shownId plays no
    // part, and the slow store test passes -1.
    QVector<store::StoredRound> rounds;
    if (!c.period) {
        rounds = store::readRounds(db, {shownId});
    } else {
        // An empty list of ids reads all rounds. Of the five, the one of 2025 falls outside the
        // dates and "kapotte datum" gives no date, which leaves the three of December 2026.
        for (store::StoredRound &round : store::readRounds(db, {})) {
            const std::optional<QDate> date = history::readRoundDate(round.datum);
            if (date && *date >= QDate(2026, 12, 1) && *date <= QDate(2026, 12, 16))
                rounds.append(std::move(round));
        }
    }
    history::ExportInput input;
    input.rounds = history::exportRounds(rounds, store::CheckInStore(db).all(), store::RoundFactsStore(db).all(),
                                         store::RoundTurnsStore(db).all());
    input.grids = store::gridsByCall(db);
    // Frequency, band, mode and start time must stay equal to what shownRound() and choose() give
    // the window. Change one without the other and the files no longer match.
    input.contacts.radio = history::readRadioFields("145.375", "MHz");
    input.contacts.mode = "FM";
    input.contacts.usualStart = QTime(20, 0);
    input.separator = c.kind == "csv," ? QLatin1Char(',') : QLatin1Char(';');
    // The time comes from the platform clock that init() sets, not from the computer, so the
    // reference does not depend on the moment the test runs.
    input.createdUtc = platform::clock().utcNow();
    input.programVersion = QStringLiteral("%1.%2.%3").arg(app::VersionMajor).arg(app::VersionMinor).arg(app::VersionRevision);
    QString error;
    if (history::writeExport(path, formatOf(c.kind), input, {}, &error) != history::WriteResult::Written)
        qFatal("%s", qPrintable(error));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Everything the statistics window shows: the summary and every cell of both tables.
QStringList statisticsShown(history::frmStatistieken &window)
{
    // The summary is the first entry, then come the rows of the stations table and then those of
    // the rounds table. Cells are joined with a bar, so a test can look for neighbouring cells
    // such as "PA3AB1|JAN|".
    QStringList shown = {window.lblSamenvatting->text()};
    for (QTableView *table : {window.tblStations, window.tblRondes}) {
        QAbstractItemModel *model = table->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            shown << cells.join(QLatin1Char('|'));
        }
    }
    return shown;
}

// The window asks for these values through functions. The id is captured by value because the
// functions outlive this call and its parameter.
history::ShownRound shownRound(qint64 id)
{
    history::ShownRound shown;
    shown.writtenId = [id] { return id; };
    shown.frequency = [] { return QStringLiteral("145.375"); };
    shown.band = [] { return QStringLiteral("MHz"); };
    shown.mode = [] { return QStringLiteral("FM"); };
    return shown;
}

// Sets every control that expectedFile() has a counterpart for. The window opens with the start
// time of the kept round, 20:30 local time, so the 20:00 set below is needed to agree with the
// reference.
void choose(history::frmExport &window, const ExportCase &c)
{
    (c.period ? window.optPeriode : window.optGetoond)->setChecked(true);
    window.dtpVan->setDate(QDate(2026, 12, 1));
    window.dtpTot->setDate(QDate(2026, 12, 16));
    (c.kind == "adi" ? window.optAdif : c.kind == "adx" ? window.optAdx : window.optCsv)->setChecked(true);
    window.cboScheidingsteken->setCurrentIndex(c.kind == "csv," ? 1 : 0);
    window.tijBegintijd->setTime(QTime(20, 0));
}

// Hidden files are listed too, so a half written file under a dotted name would not go unnoticed
// when a test compares the folder before and after.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A file that is absent or cannot be opened gives empty bytes, so comparing it with a filled
// reference fails instead of stopping the test.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A connection of the test's own that holds a table of the club database
// locked, so every read of it waits until release().
class TableLock {
public:
    // The connection belongs to the thread that makes the lock, and that is the thread of the
    // window. If the window read the locked table on that thread it would wait for itself, as
    // release() could never be reached.
    TableLock(const store::ServerAddress &club, const QString &table)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(club.host);
        db.setPort(club.port);
        db.setUserName(club.user);
        db.setDatabaseName(club.databaseName);
        // PostgreSQL keeps a table lock until the transaction ends, so the transaction has to be
        // open before the LOCK statement and stay open until release().
        if (!db.open() || !db.transaction())
            qFatal("no lock connection");
        QSqlQuery query(db);
        // ACCESS EXCLUSIVE is the one mode that also holds up a plain SELECT; a weaker mode would
        // let the reads through and the store would not be slow.
        if (!query.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table)))
            qFatal("no lock");
    }
    // Qt wants no open connection or copy of it left when a name is removed. The copy inside
    // release() is gone by the time that call returns, so the order here matters.
    ~TableLock()
    {
        release();
        QSqlDatabase::removeDatabase(name_);
    }
    // May be called more than once: the tests release from a timer and the destructor does so
    // again. Passing false keeps Qt from reopening the closed connection, so the second call finds
    // it closed and does nothing.
    void release()
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) {
            db.commit();
            db.close();
        }
    }

private:
    // One fixed name means one lock at a time, since Qt replaces a connection when the same name
    // is added again. The tests here never hold two together.
    QString name_ = QStringLiteral("tablelock");
};

} // namespace

// The tests work by comparison: a reference is made on the window's own connection, then the
// window or menu does the same work and must give the same result. Where the store is slow, a
// timer in the test proves that events are still handled, because only that timer lets the table
// go.
class ExportAsideTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fakes;

private slots:
    void init()
    {
        fakes = std::make_unique<FakePlatform>();
        // The offset is 3600 seconds, so local time is one hour ahead of UTC: a check-in stored at
        // 19:30:02 UTC shows as 20:30 in the window.
        fakes->clock.setLocal(QDateTime(QDate(2026, 12, 16), QTime(21, 15, 0)), 3600);
        platform::setModalHook({});
    }
    // The hooks set by the tests hold references to local variables of the test. They are cleared
    // here so that no later dialog can call into a function that has ended.
    void cleanup()
    {
        platform::setModalHook({});
        fakes.reset();
    }

    // Four kinds, each for the shown round and for the period, make eight rows.
    void everyExportIsTheFileOfItsStoredRounds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("period");
        for (const char *kind : {"csv;", "csv,", "adi", "adx"}) {
            QTest::addRow("%s, shown round", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, period", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void everyExportIsTheFileOfItsStoredRounds()
    {
        QFETCH(QString, kind);
        QFETCH(bool, period);
        QTemporaryDir dir;
        QString error;
        auto db = store::Database::open(dir.filePath(store::DatabaseFileName), &error);
        QVERIFY2(db, qPrintable(error));
        const QVector<qint64> ids = storeRoundsToExport(*db);
        const ExportCase c{kind, period};
        // The shown round is the one kept with its times, facts and turns.
        const QByteArray expected = expectedFile(*db, c, ids.at(3), dir.filePath("verwacht"));
        // Two empty files would also be equal, so the reference has to have some length before the
        // comparison means anything.
        QVERIFY(expected.size() > 300);

        history::frmExport window(*db, shownRound(ids.at(3)));
        QCOMPARE(window.tijBegintijd->time(), QTime(20, 30));   // the kept round's first check-in, local time
        choose(window, c);
        const QString path = dir.filePath(period ? "periode" : "ronde");
        // The answer has no extension. The window has to add the one of the chosen format, as the
        // comparison below reads path, a dot and the suffix.
        fakes->dialogs.saveAnswers.enqueue(path);
        window.cmdExporteren->click();
        const QString suffix = kind.startsWith("csv") ? "csv" : kind;
        QCOMPARE(fakes->dialogs.saveTitles,
                 QStringList{QStringLiteral("Opslaglocatie %1.%2").arg(period ? "Rondes-20261201-20261216" : "Ronde-4", suffix)});
        QCOMPARE(contentOf(path + "." + suffix), expected);
        if (kind == "csv;" && period) {
            // Cell by cell as a spreadsheet gets it: quotes, formulas, times.
            QVERIFY(expected.startsWith("\xEF\xBB\xBF"));   // UTF-8 with its mark
            // The UTF-8 mark takes three bytes and is skipped, otherwise it would stick to the
            // first column name.
            const QStringList lines = QString::fromUtf8(expected.mid(3)).split("\r\n");
            QCOMPARE(lines.first(), QStringLiteral("Ronde;Datum;Plek;Call;Naam;QTH;Km;Opmerking;Beurten;Weg;"
                                                   "Luisteren;Aanmeldtijd (UTC)"));
            QCOMPARE(lines.mid(2, 9),
                     (QStringList{"2;2026-12-02;2;PA1AB2;\"Zoë \"\"de\"\"; baas\";DÜSSELDORF;14;;;;nee;",
                                  "2;2026-12-02;3;PA1AB3;JAN;DÜSSELDORF;21;'=1+1;;;nee;",
                                  "2;2026-12-02;4;PA1AB4;JAN;DÜSSELDORF;28;;;;ja;",
                                  "4;2026-12-09;1;PA3AB1;JAN;DÜSSELDORF;7;;2;nee;nee;2026-12-09 19:30:02",
                                  "4;2026-12-09;2;PA3AB2;\"Zoë \"\"de\"\"; baas\";DÜSSELDORF;14;;;nee;nee;2026-12-09 19:30:42",
                                  "4;2026-12-09;3;PA3AB3;JAN;DÜSSELDORF;21;'=1+1;1;ja;nee;2026-12-09 19:31:22",
                                  "4;2026-12-09;4;PA3AB4;JAN;DÜSSELDORF;28;;;nee;ja;2026-12-09 19:32:02",
                                  "4;2026-12-09;5;PA3AB5;JAN;DÜSSELDORF;35;;;nee;nee;2026-12-09 19:32:42",
                                  "4;2026-12-09;6;PA3AB6;JAN;DÜSSELDORF;42;;;nee;nee;2026-12-09 19:33:22"}));
            // The rounds of 2, 9 and 16 December bring 4, 6 and 7 participants. The file ends with
            // a line break, so the split gives one more, empty, entry: 1 + 17 + 1.
            QCOMPARE(lines.size(), 19);   // header, 17 participants, the end after the last line
        }
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        const QString message = fakes->dialogs.messages.first().text;
        const QString saved = QStringLiteral("%1 opgeslagen in %2")
                                  .arg(period ? "3 rondes" : "1 ronde", QDir::toNativeSeparators(path + "." + suffix));
        QVERIFY2(message.startsWith(saved), qPrintable(message));
        // The round without a readable date is told of when a period is read.
        QCOMPARE(message.endsWith("\n1 ronde met datum onbekend is niet meegenomen."), period);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        // The filter leaves out the database and the reference "verwacht"; exactly one exported
        // file may remain, without a leftover under a similar name.
        QCOMPARE(filesIn(dir.path()).filter(QRegularExpression("^(ronde|periode)")), QStringList{QFileInfo(path).fileName() + "." + suffix});
    }

    // A cancelled export at any point of its writing puts no file in place
    // and leaves none half written beside it; an older file keeps its bytes.
    void aCancelledExportLeavesNothing_data()
    {
        // Four kinds, two moments and a target that is new or already there make sixteen rows.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<bool>("existing");
        for (const char *kind : {"csv", "adi", "adx", "hamlijst"})
            for (int at : {1, 2})
                for (bool existing : {false, true})
                    QTest::addRow("%s, step %d, %s", kind, at, existing ? "existing file" : "new file")
                        << QString::fromLatin1(kind) << at << existing;
    }
    void aCancelledExportLeavesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(int, cancelAt);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        QString error;
        auto db = store::Database::open(dir.filePath(store::DatabaseFileName), &error);
        QVERIFY2(db, qPrintable(error));
        storeRoundsToExport(*db);
        const QString target = dir.filePath("uit");
        if (existing)
            QVERIFY(platform::writeFileWhole(target, "de vorige export\r\n"));
        // Taken after the old file is written, so the list holds the database and, where there is
        // one, the earlier export. Any extra name afterwards is something the cancelled export
        // left.
        const QStringList before = filesIn(dir.path());
        // The writer goes on as long as this answers true. With cancelAt 1 it is stopped as soon
        // as one item is reported done, with 2 it gets past the first; the directory holds two
        // stations, so both moments can occur there as well.
        const auto cancelling = [cancelAt](int done, int) { return done < cancelAt; };
        history::WriteResult result;
        if (kind == "hamlijst") {
            result = history::writeDirectoryCsv(target, store::readStations(*db), cancelling, &error);
        } else {
            // With -1 no single round is chosen and the dates decide. The span from 2000 to 2030
            // takes in the four rounds with a readable date.
            const history::GatheredRounds gathered = history::gatherRounds(*db, {-1, QDate(2000, 1, 1), QDate(2030, 1, 1)});
            history::ExportInput input;
            input.rounds = gathered.rounds;
            input.grids = gathered.grids;
            result = history::writeExport(target, formatOf(kind), input, cancelling, &error);
        }
        QCOMPARE(result, history::WriteResult::Cancelled);
        QCOMPARE(filesIn(dir.path()), before);
        if (existing)
            QCOMPARE(contentOf(target), QByteArray("de vorige export\r\n"));
    }

    // The rounds and times read straight from the file are the values QtSql
    // reads, whatever odd values a file holds.
    void roundsAndTimesReadStraightFromTheFileAreThoseOfQtSql()
    {
        QTemporaryDir dir;
        QString error;
        auto db = store::Database::open(dir.filePath(store::DatabaseFileName), &error);
        QVERIFY2(db, qPrintable(error));
        QSqlQuery q(db->sql());
        // SQLite accepts another type of value than the column was declared with, so this row
        // mixes numbers, text, a fraction and a blob. Only the number of luis counts: "ja"
        // converts to 0 and reads as false, while 2.5 and -7 are not zero and read as true.
        QVERIFY(q.exec("INSERT INTO ronde (rondecall, datum, call1, naam1, weg1, luis1, call2, luis2, call3, luis3, call4, "
                       "luis4, call5, luis5) VALUES ('PA0NET', 'woensdag 16 december 2026', 'PA3ABC', 'Zoë', 12, 1, "
                       "'PD1X', '1', 'PD2X', 'ja', 'PD3X', 2.5, x'50', -7)"));
        // The second round has an empty call and fills only the last of the 30 places, with spaces
        // around the name that must survive. It gets no check-in times, which the check on the
        // first times uses.
        QVERIFY(q.exec("INSERT INTO ronde (rondecall, naam30, luis30) VALUES ('', ' spaties ', 0)"));
        // Good stamps stand among ones without a zone, with month 13, with hour 25, with
        // milliseconds, with a year before 1000, with a space for the T, and plain or empty
        // nonsense. Each must come back as Qt itself would read it, invalid ones included.
        const QStringList stamps = {"2026-12-09T19:30:02Z", "2026-12-09T19:30:02", "2026-13-09T19:30:02Z",
                                    "2026-12-09T25:30:02Z", "onzin", "2026-12-09T19:30:02.123Z", "0999-12-09T19:30:02Z",
                                    "2026-12-09 19:30:02Z", ""};
        for (int i = 0; i < stamps.size(); ++i) {
            q.prepare("INSERT INTO aanmelding (ronde_id, slot, \"call\", utc) VALUES (1, ?, 'PA3ABC', ?)");
            q.addBindValue(i + 1);
            q.addBindValue(stamps.at(i));
            QVERIFY(q.exec());
        }
        const QVector<store::StoredRound> rounds = store::readRounds(*db, {});
        QCOMPARE(rounds.size(), 2);
        QSqlQuery old(db->sql());
        // Both readings have to be in the same order, since the loop steps through them side by
        // side.
        QVERIFY(old.exec("SELECT * FROM ronde ORDER BY id"));
        for (const store::StoredRound &round : rounds) {
            QVERIFY(old.next());
            QCOMPARE(round.rondecall, old.value("rondecall").toString());
            QCOMPARE(round.datum, old.value("datum").toString());
            for (int i = 0; i < store::RoundSlots; ++i) {
                const auto value = [&](const char *field) { return old.value(store::slotColumn(field, i)); };
                QCOMPARE(round.places[i].call, value("call").toString());
                QCOMPARE(round.places[i].naam, value("naam").toString());
                QCOMPARE(round.places[i].weg, value("weg").toString());
                QCOMPARE(round.places[i].luis, value("luis").toInt() != 0);
            }
        }
        QCOMPARE(rounds.first().places[0].weg, QStringLiteral("12"));
        QCOMPARE(rounds.first().places[3].luis, true);   // 2.5, as QtSql reads it
        QCOMPARE(rounds.last().places[29].naam, QStringLiteral(" spaties "));
        const QVector<store::CheckInTime> times = store::CheckInStore(*db).all().value(1);
        QCOMPARE(times.size(), stamps.size());
        for (int i = 0; i < stamps.size(); ++i) {
            QDateTime expected = QDateTime::fromString(stamps.at(i), Qt::ISODate);
            // This sets the zone without moving the clock: a stamp without Z, which Qt would take
            // as local time, is expected as 19:30:02 UTC.
            expected.setTimeSpec(Qt::UTC);
            // The slot column counts from 1 and slotIndex from 0, so the stamp stored in slot 1
            // comes back with index 0.
            QCOMPARE(times.at(i).slotIndex, i);
            QCOMPARE(times.at(i).call, QStringLiteral("PA3ABC"));
            QCOMPARE(times.at(i).utc, expected);
            // Validity is checked on its own, so that an unreadable stamp cannot pass for a real
            // time through the comparison alone.
            QCOMPARE(times.at(i).utc.isValid(), expected.isValid());
        }
        QCOMPARE(times.first().utc, QDateTime(QDate(2026, 12, 9), QTime(19, 30, 2), Qt::UTC));
        // The beginning of each round is its earliest time that reads.
        QDateTime earliest;
        for (const store::CheckInTime &t : times)
            if (t.utc.isValid() && (!earliest.isValid() || t.utc < earliest))
                earliest = t.utc;
        const QHash<qint64, QDateTime> firsts = store::CheckInStore(*db).firstOfEachRound();
        // The round without any check-in has no entry at all, rather than an entry with an invalid
        // time.
        QCOMPARE(firsts.keys(), QList<qint64>{1});
        QCOMPARE(firsts.value(1), earliest);
        // The stamp of the year 999 is valid and earlier than the others, so it wins. Text order
        // or a limit on the year would give another answer.
        QCOMPARE(earliest, QDateTime(QDate(999, 12, 9), QTime(19, 30, 2), Qt::UTC));
        QCOMPARE(history::usualStartTime(firsts), history::usualStartTime(store::CheckInStore(*db).all()));
    }

    // Reading the rounds stops at once when asked: nothing is gathered.
    void gatheringStopsWhenCancelled()
    {
        QTemporaryDir dir;
        QString error;
        auto db = store::Database::open(dir.filePath(store::DatabaseFileName), &error);
        storeRoundsToExport(*db);
        // The callback agrees the first time and refuses the second. That the count stays at 2
        // shows that reading does not go on asking after a refusal.
        int asked = 0;
        const history::GatheredRounds stopped =
            history::gatherRounds(*db, {-1, QDate(2000, 1, 1), QDate(2030, 1, 1)}, [&](int, int) { return ++asked < 2; });
        QVERIFY(stopped.rounds.isEmpty());
        QCOMPARE(asked, 2);
        const history::GatheredRounds whole = history::gatherRounds(*db, {-1, QDate(2000, 1, 1), QDate(2030, 1, 1)});
        // Five rounds are stored; the four dated ones are returned and the one with the unreadable
        // date is only counted.
        QCOMPARE(whole.rounds.size(), 4);
        QCOMPARE(whole.undated, 1);
    }

    // While the club server keeps the rounds (or the stations) waiting, the
    // window answers: its timer fires, the progress box can be cancelled. A
    // cancelled export asks for no file, shows no message and writes
    // nothing; one let through writes the same file as an export that never
    // waited.
    void theWindowAnswersWhileTheStoreIsSlow_data()
    {
        // "rondes" goes through the export window and locks the rounds; "hamlijst" goes through
        // the menu item and locks the stations.
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("cancel");
        for (const char *what : {"rondes", "hamlijst"}) {
            QTest::addRow("%s, let through", what) << QString::fromLatin1(what) << false;
            QTest::addRow("%s, cancelled", what) << QString::fromLatin1(what) << true;
        }
    }
    void theWindowAnswersWhileTheStoreIsSlow()
    {
        QFETCH(QString, what);
        QFETCH(bool, cancel);
        const store::ServerAddress club = testsupport::freshClubDatabase(QStringLiteral("exportaside"));
        auto db = testsupport::openClub(club);
        QVERIFY(db);
        const QVector<qint64> ids = storeRoundsToExport(*db);
        QTemporaryDir dir;
        const QString path = dir.filePath("export.csv");
        const QByteArray expected =
            what == "rondes" ? expectedFile(*db, {"csv;", true}, -1, dir.filePath("verwacht.csv")) : QByteArray();
        if (what == "hamlijst")
            QCOMPARE(history::writeDirectoryCsv(dir.filePath("verwacht.csv"), store::readStations(*db), {}, nullptr),
                     history::WriteResult::Written);
        // The reference is made and read before the table is locked, because it is read on this
        // thread and would otherwise wait for a lock that only this thread can release.
        const QByteArray expectedBytes = contentOf(dir.filePath("verwacht.csv"));
        // Removed again because a cancelled export must leave this folder completely empty.
        QFile::remove(dir.filePath("verwacht.csv"));

        QWidget owner;
        directory::Directory stations(*db);
        QMenu menu;
        QAction *last = menu.addAction(QStringLiteral("Exit  programma"));
        history::HistoryMenu items(menu, last, *db, stations, dir.path(), shownRound(ids.at(3)), owner);
        history::frmExport window(*db, shownRound(ids.at(3)));
        choose(window, {"csv;", true});
        fakes->dialogs.saveAnswers.enqueue(path);

        // The lock comes after the windows and the menu have been built, so only the export itself
        // has to wait for it.
        std::unique_ptr<TableLock> lock = std::make_unique<TableLock>(club, what == "rondes" ? "ronde" : "qrz");
        int ticks = 0;
        bool doneBeforeRelease = false;
        QTimer clock;
        clock.setInterval(5);
        QObject::connect(&clock, &QTimer::timeout, [&] {
            // Acts once, at the tenth tick, about 50 ms after the start. Ticks come only while
            // events are handled, so an export that blocked the window would never get here and
            // the lock would stay.
            if (++ticks != 10)
                return;
            // Still waiting for the store: nothing asked, nothing shown.
            doneBeforeRelease = !fakes->dialogs.saveTitles.isEmpty() || !fakes->dialogs.messages.isEmpty();
            if (cancel) {
                // The progress box is a child of the window that started the work: the export
                // window for the rounds, the owner of the menu for the stations.
                QWidget *progressOwner = what == "rondes" ? static_cast<QWidget *>(&window) : &owner;
                auto *box = progressOwner->findChild<QProgressDialog *>(QStringLiteral("frmVoortgang"));
                QVERIFY(box);
                auto *button = box->findChild<QPushButton *>();
                QVERIFY(button);
                QCOMPARE(button->text(), QStringLiteral("Annuleren"));
                button->click();
            }
            // Released after the cancel button is pressed, so the cancel reaches a read that is
            // still waiting.
            lock->release();
        });
        clock.start();
        // The call returns when the whole export has ended; the ticks are handled inside it.
        if (what == "rondes")
            window.cmdExporteren->click();
        else
            items.hamlijstexporteren->trigger();
        clock.stop();
        QVERIFY(ticks >= 10);
        QVERIFY(!doneBeforeRelease);
        if (cancel) {
            // No save title means the file name is asked for only after the reading, so a
            // cancelled reading never gets as far as that question.
            QCOMPARE(fakes->dialogs.saveTitles, QStringList());
            QCOMPARE(fakes->dialogs.messages.size(), 0);
            QCOMPARE(filesIn(dir.path()), QStringList());
            if (what == "rondes")
                QCOMPARE(window.result(), int(QDialog::Rejected));   // still open, as after "Annuleren" before
        } else {
            QCOMPARE(fakes->dialogs.messages.size(), 1);
            QCOMPARE(fakes->dialogs.messages.first().icon, platform::MessageIcon::Information);
            QCOMPARE(contentOf(path), expectedBytes);
        }
        lock.reset();
        db.reset();
    }

    // Storing a member list waits for the club server while the window
    // answers; cancelled there, the directory stays as it was.
    void theMemberImportAnswersWhileTheStoreIsSlow_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("let through") << false;
        QTest::newRow("cancelled") << true;
    }
    void theMemberImportAnswersWhileTheStoreIsSlow()
    {
        QFETCH(bool, cancel);
        const store::ServerAddress club = testsupport::freshClubDatabase(QStringLiteral("exportaside"));
        auto db = testsupport::openClub(club);
        QVERIFY(db);
        storeRoundsToExport(*db);
        QTemporaryDir dir;
        const QString members = dir.filePath("leden.csv");
        QVERIFY(platform::writeFileWhole(members, "Call;Naam;Woonplaats\r\nPA1NEW;Anna;Zwolle\r\nPA2NEW;Bert;Ede\r\n"));
        fakes->dialogs.openAnswers.enqueue(members);
        QWidget owner;
        directory::Directory stations(*db);
        QMenu menu;
        QAction *last = menu.addAction(QStringLiteral("Exit  programma"));
        history::HistoryMenu items(menu, last, *db, stations, dir.path(), {}, owner);

        // Stays empty until the import window is open: its summary compares the list with the
        // stored stations, and that has to be ready before the table is locked.
        std::unique_ptr<TableLock> lock;
        int ticks = 0;
        // Starts as true so that the check at the end fails if the tenth tick never came.
        bool doneBeforeRelease = true;
        QTimer clock;
        clock.setInterval(5);
        platform::setModalHook([&](QDialog &dialog) {
            auto *window = qobject_cast<history::frmLedenImport *>(&dialog);
            QVERIFY(window);
            // The second line of the summary holds the counts; neither PA1NEW nor PA2NEW is in the
            // directory yet.
            QCOMPARE(window->lblSamenvatting->text().section('\n', 1, 1),
                     QStringLiteral("2 nieuwe stations, 0 calls staan al in de HAM-lijst, 0 regels zijn niet te lezen."));
            lock = std::make_unique<TableLock>(club, "qrz");
            // The window is the context of the connection, so the timer can no longer call this
            // once the window is gone.
            QObject::connect(&clock, &QTimer::timeout, window, [&, window] {
                if (++ticks != 10)
                    return;
                doneBeforeRelease = !fakes->dialogs.messages.isEmpty();
                // In the run that is let through only the Escape below arrives. Unlike in the
                // export window it must not stop the work: both stations are still added.
                if (cancel) {
                    auto *box = window->findChild<QProgressDialog *>(QStringLiteral("frmVoortgang"));
                    QVERIFY(box);
                    box->findChild<QPushButton *>()->click();
                }
                // Escape while the stations are stored leaves the window.
                window->reject();
                lock->release();
            });
            clock.start();
            window->cmdImporteren->click();
            clock.stop();
            if (cancel) {
                // After a cancel the window is still open, and it has to be closed here or the
                // menu action would not return.
                QVERIFY(window->isVisible());
                window->reject();
            }
        });
        items.hamlijstimporteren->trigger();
        QVERIFY(ticks >= 10);
        QVERIFY(!doneBeforeRelease);
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QCOMPARE(fakes->dialogs.messages.first().text,
                 cancel ? QStringLiteral("Het importeren is afgebroken; de HAM-lijst is niet gewijzigd.")
                        : QStringLiteral("2 stations toegevoegd, 0 bijgewerkt."));
        // Two stations were there from the start; the two of the list are added together or not at
        // all.
        QCOMPARE(store::readStations(*db).size(), cancel ? 2 : 4);
        lock.reset();
        db.reset();
    }

    // Escape in the export window while it reads stops the reading; the
    // window stays, as after "Annuleren" in the progress box.
    void escapeWhileReadingCancels()
    {
        const store::ServerAddress club = testsupport::freshClubDatabase(QStringLiteral("exportaside"));
        auto db = testsupport::openClub(club);
        QVERIFY(db);
        const QVector<qint64> ids = storeRoundsToExport(*db);
        QTemporaryDir dir;
        history::frmExport window(*db, shownRound(ids.at(3)));
        fakes->dialogs.saveAnswers.enqueue(dir.filePath("export.csv"));
        TableLock lock(club, "ronde");
        window.show();
        // Runs inside the click below, while the reading waits for the lock. Escape comes first
        // and the release second, so the reading cannot finish before it is cancelled.
        QTimer::singleShot(20, &window, [&] {
            window.reject();
            lock.release();
        });
        window.cmdExporteren->click();
        QVERIFY(window.isVisible());
        QCOMPARE(fakes->dialogs.saveTitles, QStringList());
        QCOMPARE(fakes->dialogs.messages.size(), 0);
        QCOMPARE(filesIn(dir.path()), QStringList());
        // Once idle, Escape closes it as ever.
        window.reject();
        QVERIFY(!window.isVisible());
    }
    // "Statistieken" from the menu reads beside the window; it shows what a
    // window reading on the window's own connection shows, on both stores.
    void theStatisticsAreThoseOfTheStoredRounds_data()
    {
        QTest::addColumn<bool>("club");
        QTest::addRow("file") << false;
        QTest::addRow("club") << true;
    }
    void theStatisticsAreThoseOfTheStoredRounds()
    {
        QFETCH(bool, club);
        QTemporaryDir dir;
        QString error;
        std::unique_ptr<store::Database> db =
            club ? testsupport::openClub(testsupport::freshClubDatabase(QStringLiteral("statisticsaside")))
                 : store::Database::open(dir.filePath(store::DatabaseFileName), &error);
        QVERIFY2(db, qPrintable(error));
        const QVector<qint64> ids = storeRoundsToExport(*db);
        // A call kept in the directory as typed long ago still gives its name.
        QSqlQuery q(db->sql());
        // The first call has spaces and small letters and must still match PA3AB3, whose name then
        // becomes PIET instead of the JAN stored with the round. PA9ZZZ never checked in, so its
        // name may not show up anywhere.
        QVERIFY(q.exec("INSERT INTO qrz (\"call\", naam) VALUES (' pa3ab3 ', 'PIET'), ('PA9ZZZ', 'NOOIT')"));
        directory::Directory stations(*db);
        const auto wholePeriod = [](history::frmStatistieken &window) {
            window.dtpVan->setDate(QDate(2020, 1, 1));
            window.dtpTot->setDate(QDate(2026, 12, 31));
        };
        // The reference: this window is given only the database, the stations and the folder and
        // so reads for itself, while the one from the menu further down is filled beside the
        // window.
        history::frmStatistieken onTheWindowThread(*db, stations, dir.path());
        wholePeriod(onTheWindowThread);
        // The 25 stations expected in the summary are 3 + 4 + 5 + 6 + 7, so the five of the
        // undated round are among them although that round itself is counted apart.
        const QStringList expected = statisticsShown(onTheWindowThread);
        // Not empty by chance: names from the directory, turns, listeners and
        // the round without a date are all there.
        QCOMPARE(expected.first(), QStringLiteral("4 rondes in deze periode, 25 stations; 1 ronde met datum onbekend (apart geteld)"));
        QVERIFY(expected.filter(QStringLiteral("PA3AB1|JAN|")).size() == 1);
        QVERIFY(expected.filter(QStringLiteral("PA4AB2|ZOË|")).size() == 1);
        QVERIFY(expected.filter(QStringLiteral("PA3AB3|PIET|")).size() == 1);
        QCOMPARE(expected.filter(QStringLiteral("NOOIT")).size(), 0);
        // All three entries stored with the kept round come back, including the one with place -1.
        QCOMPARE(history::readStatisticsSource(*db).turns.value(ids.at(3)).size(), 3);

        QWidget owner;
        QMenu menu;
        QAction *last = menu.addAction(QStringLiteral("Exit  programma"));
        history::HistoryMenu items(menu, last, *db, stations, dir.path(), shownRound(ids.at(3)), owner);
        QStringList shown;
        int opened = 0;
        platform::setModalHook([&](QDialog &dialog) {
            auto *window = qobject_cast<history::frmStatistieken *>(&dialog);
            QVERIFY(window);
            ++opened;
            wholePeriod(*window);
            shown = statisticsShown(*window);
            // Each round's dot at noon of its day, local time.
            window->tabs->setCurrentWidget(window->chtDeelnemers);
            // The cast gives null when the chart has no series or one of another type, and the
            // check after it stops before the points are used.
            const auto *series = qobject_cast<QLineSeries *>(window->chtDeelnemers->chart()->series().value(0));
            QVERIFY(series);
            QList<qreal> noons;
            for (const QPointF &point : series->points())
                noons << point.x();
            // Four days for five rounds: the round without a readable date has no place on the
            // time axis. The values are milliseconds since 1970, as the chart stores them.
            QList<qreal> expectedNoons;
            for (const QDate &day : {QDate(2025, 2, 3), QDate(2026, 12, 2), QDate(2026, 12, 9), QDate(2026, 12, 16)})
                expectedNoons << qreal(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch());
            QCOMPARE(noons, expectedNoons);
            window->reject();
        });
        items.statistieken->trigger();
        QCOMPARE(opened, 1);
        QCOMPARE(shown, expected);
        QCOMPARE(fakes->dialogs.messages.size(), 0);
    }

    // While the club server holds the rounds back, the window answers and
    // the statistics window waits; cancelled, it never opens.
    void theStatisticsWaitForTheStoreWhileTheWindowAnswers_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addRow("let through") << false;
        QTest::addRow("cancelled") << true;
    }
    void theStatisticsWaitForTheStoreWhileTheWindowAnswers()
    {
        QFETCH(bool, cancel);
        const store::ServerAddress club = testsupport::freshClubDatabase(QStringLiteral("statisticsaside"));
        auto db = testsupport::openClub(club);
        QVERIFY(db);
        const QVector<qint64> ids = storeRoundsToExport(*db);
        QTemporaryDir dir;
        QWidget owner;
        directory::Directory stations(*db);
        QMenu menu;
        QAction *last = menu.addAction(QStringLiteral("Exit  programma"));
        history::HistoryMenu items(menu, last, *db, stations, dir.path(), shownRound(ids.at(3)), owner);
        QStringList summaries;
        platform::setModalHook([&](QDialog &dialog) {
            if (auto *window = qobject_cast<history::frmStatistieken *>(&dialog)) {
                // Only the first date is moved back. The last date as the window opens it must
                // already reach 16 December 2026, the day on the fake clock, or fewer than four
                // rounds would be counted.
                window->dtpVan->setDate(QDate(2020, 1, 1));
                summaries << window->lblSamenvatting->text();
                window->reject();
            }
        });

        // Taken after the menu and the hook are ready; from here on any read of the rounds waits
        // until the tenth tick.
        std::unique_ptr<TableLock> lock = std::make_unique<TableLock>(club, "ronde");
        int ticks = 0;
        bool openedBeforeRelease = false;
        QTimer clock;
        clock.setInterval(5);
        QObject::connect(&clock, &QTimer::timeout, [&] {
            if (++ticks != 10)
                return;
            // The hook adds a summary as soon as the statistics window opens, so a filled list at
            // this moment would mean that it opened before its data could be read.
            openedBeforeRelease = !summaries.isEmpty();
            if (cancel) {
                // The statistics window does not exist yet while the rounds are read, so the
                // progress box hangs under the owner of the menu.
                auto *box = owner.findChild<QProgressDialog *>(QStringLiteral("frmVoortgang"));
                QVERIFY(box);
                QCOMPARE(box->labelText(), QStringLiteral("Rondes lezen..."));
                auto *button = box->findChild<QPushButton *>();
                QVERIFY(button);
                QCOMPARE(button->text(), QStringLiteral("Annuleren"));
                button->click();
            }
            lock->release();
        });
        clock.start();
        items.statistieken->trigger();
        clock.stop();
        QVERIFY(ticks >= 10);
        QVERIFY(!openedBeforeRelease);
        if (cancel)
            QCOMPARE(summaries, QStringList());
        else
            QCOMPARE(summaries, QStringList{QStringLiteral("4 rondes in deze periode, 25 stations; 1 ronde met datum onbekend (apart geteld)")});
        // Neither way ends in a message: a cancelled reading is dropped silently.
        QCOMPARE(fakes->dialogs.messages.size(), 0);
        lock.reset();
        db.reset();
    }
};

QTEST_MAIN(ExportAsideTest)
#include "test_exportaside.moc"
