// History at the database's speed, each figure beside its anchor in the same
// run:
// - the statistics window over 10 000 rounds, from the menu to shown, under
//   200 ms; its figures against the same aggregation done by SQLite itself;
// - the whole CSV export of 1 000 and 10 000 rounds against sqlite3's CSV
//   dump of the same rows, and the ADIF exports beside it;
// - the window's longest stall from the click to the message of each export
//   (and of the member import) against an idle window's;
// - a member import of 100 000 lines against `sqlite3 .import` plus an
//   insert into the directory, with the peak memory of the process;
// - the peak memory of the member import's preview (file read, planned and
//   shown in its window) against the peak of `sqlite3 .import` of the same
//   file, each measured in a child process of its own in the same run.
// Run one benchmark at a time (--benchmark_filter) for a peak that is its own.

#include "app/frmMain.h"
#include "app/programcontext.h"
#include "directory/directory.h"
#include "directory/frmAmateur.h"
#include "history/attendance.h"
#include "history/exportgathering.h"
#include "history/frmExport.h"
#include "history/frmLedenImport.h"
#include "history/historymenu.h"
#include "platform/messages.h"
#include "platform/services.h"
#include "history/frmStatistieken.h"
#include "history/memberimport.h"
#include "history/roundexport.h"
#include "platform/modal.h"
#include "platform/recordnavigator.h"
#include "output/pdffileprinter.h"
#include "output/printerservice.h"
#include "output/recordingprinter.h"
#include "round/calendar.h"
#include "store/database.h"
#include "store/historystore.h"
#include "store/recordset.h"
#include "store/roundfactsstore.h"
#include "store/schema.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QChartView>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// With one round a day from 3 January 2000, the last readable date is 19 May 2027 (r = 9998).
// Every hundredth round has an unreadable date, so 9900 rounds are dated and 100 are not.
constexpr int RoundCount = 10000;
// Calls run from PA0X to PA249X. Since 13 and 250 share no factor, the steps of 13 in the fill
// loop never put the same call twice in one round.
constexpr int StationPool = 250;

struct GeneratedRounds {
    // Declared before the database on purpose: members are destroyed in reverse order, so the
    // database is closed before its folder is removed.
    QTemporaryDir folder;
    std::unique_ptr<store::Database> database;
    // The query text the raw SQLite anchor runs, kept here so that it is built once, outside any
    // timed loop.
    QString sql;

    // Rounds as the program keeps them: each with its participants' check-in
    // times, every other one with its own radio facts; stations in the
    // directory besides the rounds' own pool when asked.
    explicit GeneratedRounds(int roundCount, int stationCount = 0)
    {
        QString error;
        database = store::Database::open(folder.filePath(store::DatabaseFileName), &error);
        if (!database)
            qFatal("%s", qPrintable(error));
        QStringList columns = {QStringLiteral("datum"), QStringLiteral("rondecall")};
        for (const QString &field : {QStringLiteral("call"), QStringLiteral("naam"), QStringLiteral("luis")})
            for (int i = 0; i < store::RoundSlots; ++i)
                columns << store::slotColumn(field, i);
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        database->sql().transaction();
        QSqlQuery insert(database->sql());
        insert.prepare(QStringLiteral("INSERT INTO ronde (%1) VALUES (%2)")
                           .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        const QDate first(2000, 1, 3);
        for (int r = 0; r < roundCount; ++r) {
            // One round a day, one in a hundred with a date nobody can read.
            insert.addBindValue(r % 100 == 99 ? QStringLiteral("onbekend") : ronde::longDate(first.addDays(r)));
            const int participants = 5 + r % 20;
            insert.addBindValue(QStringLiteral("PA%1X").arg((r * 7) % StationPool));
            for (int i = 0; i < store::RoundSlots; ++i)
                insert.addBindValue(i < participants ? QStringLiteral("PA%1X").arg((r * 7 + i * 13) % StationPool)
                                                     : QString(QStringLiteral("")));
            for (int i = 0; i < store::RoundSlots; ++i)
                insert.addBindValue(i < participants ? QStringLiteral("JÜRGEN %1").arg(i) : QString(QStringLiteral("")));
            for (int i = 0; i < store::RoundSlots; ++i)
                insert.addBindValue(i < participants && i % 6 == 5 ? 1 : 0);
            if (!insert.exec())
                qFatal("insert failed");
        }
        QSqlQuery q(database->sql());
        for (int n = 1; n <= store::RoundSlots; ++n)
            if (!q.exec(QStringLiteral("INSERT INTO aanmelding (ronde_id, slot, \"call\", utc) SELECT id, %1, call%1, "
                                       "strftime('%Y-%m-%dT%H:%M:%SZ', '2000-01-03', '+' || (id - 1) || ' days', "
                                       "'+18 hours', '+' || (%1 * 40) || ' seconds') FROM ronde WHERE call%1 <> ''")
                            .arg(n)))
                qFatal("times failed");
        if (!q.exec(QStringLiteral("INSERT INTO rondegegevens (ronde_id, frequentie, eenheid, band, mode, begin) "
                                   "SELECT id, '145,375', 'MHz', '2m', 'FM', strftime('%Y-%m-%dT%H:%M:%SZ', '2000-01-03', "
                                   "'+' || (id - 1) || ' days', '+18 hours') FROM ronde WHERE id % 2 = 0")))
            qFatal("facts failed");
        if (stationCount > 0
            && !q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                      "INSERT INTO qrz (\"call\", naam, qth, grid, land) SELECT 'PA' || i || 'X', "
                                      "'JAN ' || i, 'ZWOLLE', 'JO32ce', 'Nederland' FROM n")
                           .arg(stationCount - 1)))
            qFatal("stations failed");
        database->sql().commit();
        sql = store::roundCallsQuery();
    }
};

GeneratedRounds &generated(int roundCount = RoundCount, int stationCount = 0)
{
    static std::map<std::pair<int, int>, std::unique_ptr<GeneratedRounds>> made;
    std::unique_ptr<GeneratedRounds> &rounds = made[{roundCount, stationCount}];
    if (!rounds)
        rounds = std::make_unique<GeneratedRounds>(roundCount, stationCount);
    return *rounds;
}

void BM_StatisticsFigures(benchmark::State &state)
{
    GeneratedRounds &g = generated();
    for (auto _ : state) {
        const QVector<store::RoundCalls> rounds = store::readRoundCalls(*g.database);
        // The period is wider than the generated dates, so each dated round falls inside it. Dated
        // and undated rounds must then add up to RoundCount, which the next check demands.
        const history::Attendance figures = history::computeAttendance(rounds, QDate(2000, 1, 1), QDate(2030, 12, 31));
        if (figures.roundsInPeriod + figures.undatedRounds != RoundCount)
            state.SkipWithError("rounds lost");
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_StatisticsFigures)->Unit(benchmark::kMillisecond);

// The two halves of the figures: reading the rounds, and counting them.
void BM_StatisticsReadOnly(benchmark::State &state)
{
    GeneratedRounds &g = generated();
    for (auto _ : state)
        benchmark::DoNotOptimize(store::readRoundCalls(*g.database));
}
BENCHMARK(BM_StatisticsReadOnly)->Unit(benchmark::kMillisecond);

void BM_StatisticsCountOnly(benchmark::State &state)
{
    GeneratedRounds &g = generated();
    // Read once before the loop, so that only the counting is timed.
    const QVector<store::RoundCalls> rounds = store::readRoundCalls(*g.database);
    for (auto _ : state)
        benchmark::DoNotOptimize(history::computeAttendance(rounds, QDate(2000, 1, 1), QDate(2030, 12, 31)));
}
BENCHMARK(BM_StatisticsCountOnly)->Unit(benchmark::kMillisecond);

// The anchor: the same query through SQLite's C interface, every value read.
void BM_RawSqliteAnchor(benchmark::State &state)
{
    GeneratedRounds &g = generated();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(g.database->path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("open failed");
    const QByteArray sql = g.sql.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        // Prepared inside the loop, so each pass pays for compiling the query as well as for
        // running it.
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        qint64 bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Columns 0 and 3 are read as integers, 1 and 2 as text. The total means nothing; it
            // gives every fetched value a use. A change in the column order of
            // store::roundCallsQuery has to be followed here.
            bytes += sqlite3_column_int64(statement, 0) + sqlite3_column_int64(statement, 3);
            for (int c = 1; c < 3; ++c)
                bytes += sqlite3_column_bytes(statement, c) + (sqlite3_column_text(statement, c) != nullptr);
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteAnchor)->Unit(benchmark::kMillisecond);

// The anchor of the figures: the same counting done by SQLite itself, per
// station the rounds attended and per round the participants and listeners.
void BM_RawSqliteAggregation(benchmark::State &state)
{
    GeneratedRounds &g = generated();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(g.database->path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("open failed");
    QStringList filled, perRound;
    for (int i = 0; i < store::RoundSlots; ++i) {
        // One SELECT per slot, numbered from 1, turns the slot columns into rows. Trimming and
        // upper case bring spellings such as " pa7x" and "PA7X" together in one group.
        filled << QStringLiteral("SELECT id, datum, upper(trim(call%1)) AS c FROM ronde WHERE call%1 <> ''").arg(i + 1);
        // A comparison yields 1 or 0 in SQLite, so joining these with + counts the filled slots
        // whose luis is 0. A generated round with 6 filled slots gives 5, since slot index 5 has
        // the flag set.
        perRound << QStringLiteral("(call%1 <> '' AND luis%1 = 0)").arg(i + 1);
    }
    // UNION ALL keeps a station once per slot it fills; count(DISTINCT id) then counts a round
    // once even if the station stands in it twice.
    const QByteArray stations = QStringLiteral("SELECT c, count(DISTINCT id), min(datum), max(datum) FROM (%1) GROUP BY c")
                                    .arg(filled.join(QStringLiteral(" UNION ALL ")))
                                    .toUtf8();
    const QByteArray rounds =
        QStringLiteral("SELECT id, datum, %1 FROM ronde ORDER BY id").arg(perRound.join(QStringLiteral(" + "))).toUtf8();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const QByteArray &sql : {stations, rounds}) {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
            while (sqlite3_step(statement) == SQLITE_ROW)
                sum += sqlite3_column_int64(statement, 1) + sqlite3_column_bytes(statement, 0);
            sqlite3_finalize(statement);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteAggregation)->Unit(benchmark::kMillisecond);

// From the menu to shown: the window is made, reads and counts, draws its
// table and charts, and is painted once.
void BM_StatisticsWindowShown(benchmark::State &state)
{
    GeneratedRounds &g = generated();
    // Made once before the loop, so its construction is not part of the time to show the window.
    directory::Directory stations(*g.database);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        history::frmStatistieken window(*g.database, stations, g.folder.path());
        window.show();
        // Paints at once instead of waiting for the event loop; processEvents then handles what is
        // still queued, before the clock is read.
        window.repaint();
        QApplication::processEvents();
        // The library expects seconds: 150 000 000 ns becomes 0.15 and is reported as 150 ms. The
        // window is destroyed after this line, so with UseManualTime its teardown is not counted.
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (window.figures().roundsInPeriod == 0)
            state.SkipWithError("no rounds");
    }
}
BENCHMARK(BM_StatisticsWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond);

// The program's own way: every round gathered as the export window gathers
// them (times, facts, turns), then the file written whole.
void exportBenchmark(benchmark::State &state, history::ExportFormat format)
{
    GeneratedRounds &g = generated(int(state.range(0)));
    const QString path = g.folder.filePath(QStringLiteral("export"));
    for (auto _ : state) {
        history::ExportInput input;
        const history::RoundChoice all{-1, QDate(1990, 1, 1), QDate(2100, 1, 1), format != history::ExportFormat::Csv};
        history::GatheredRounds gathered = history::gatherRounds(*g.database, all);
        input.rounds = std::move(gathered.rounds);
        input.grids = std::move(gathered.grids);
        input.contacts.radio = history::readRadioFields(QStringLiteral("145.375"), QStringLiteral("Mhz"));
        input.contacts.usualStart = QTime(20, 0);
        QString error;
        if (history::writeExport(path, format, input, {}, &error) != history::WriteResult::Written)
            state.SkipWithError(qPrintable(error));
    }
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}
void BM_CsvExport(benchmark::State &state) { exportBenchmark(state, history::ExportFormat::Csv); }
void BM_AdiExport(benchmark::State &state) { exportBenchmark(state, history::ExportFormat::Adi); }
void BM_AdxExport(benchmark::State &state) { exportBenchmark(state, history::ExportFormat::Adx); }
BENCHMARK(BM_CsvExport)->Arg(1000)->Arg(RoundCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdiExport)->Arg(RoundCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdxExport)->Arg(RoundCount)->Unit(benchmark::kMillisecond);

// The anchor of the CSV export: SQLite's own shell writes the same rows
// (one per participant of every round, with its check-in time and the
// round's radio facts) as CSV to a file.
void BM_SqliteCsvDumpAnchor(benchmark::State &state)
{
    GeneratedRounds &g = generated(int(state.range(0)));
    const QString path = g.folder.filePath(QStringLiteral("dump.csv"));
    QStringList slotRows, fields;
    for (int n = 1; n <= store::RoundSlots; ++n)
        slotRows << QStringLiteral("(%1)").arg(n);
    for (const QString &field : {QStringLiteral("call"), QStringLiteral("naam"), QStringLiteral("qth"),
                                 QStringLiteral("on"), QStringLiteral("weg"), QStringLiteral("luis")}) {
        QString pick = QStringLiteral("CASE s.n");
        for (int n = 1; n <= store::RoundSlots; ++n)
            pick += QStringLiteral(" WHEN %1 THEN r.\"").arg(n) + field + QString::number(n) + QLatin1Char('"');
        fields << pick + QStringLiteral(" END AS \"%1\"").arg(field);
    }
    const QString select =
        QStringLiteral("WITH s(n) AS (VALUES %1), p AS (SELECT r.id, r.rondecall, r.netvoerder, r.datum, s.n, %2 "
                       "FROM ronde r, s) SELECT p.*, a.utc, g.frequentie, g.band, g.mode FROM p "
                       "LEFT JOIN aanmelding a ON a.ronde_id = p.id AND a.slot = p.n "
                       "LEFT JOIN rondegegevens g ON g.ronde_id = p.id WHERE p.\"call\" <> '' ORDER BY p.id, p.n;")
            .arg(slotRows.join(QStringLiteral(", ")), fields.join(QStringLiteral(", ")));
    for (auto _ : state) {
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {g.database->path()});
        shell.write(QStringLiteral(".headers on\n.mode csv\n.once '%1'\n%2\n.quit\n").arg(path, select).toUtf8());
        shell.closeWriteChannel();
        if (!shell.waitForFinished(120000) || shell.exitCode() != 0)
            state.SkipWithError(shell.readAllStandardError().constData());
    }
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}
BENCHMARK(BM_SqliteCsvDumpAnchor)->Arg(1000)->Arg(RoundCount)->Unit(benchmark::kMillisecond);

// The window thread's longest stall: a timer due every millisecond on that
// thread notes the gap between its turns. Begun just before a click and
// ended just after it returns, so work done in the click itself counts too.
class StallProbe {
public:
    StallProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { note(); });
    }
    void begin()
    {
        longestUs_ = 0;
        clock_.start();
        lastUs_ = 0;
        timer_.start();
    }
    // The longest gap in ms.
    double end()
    {
        note();
        timer_.stop();
        return longestUs_ / 1000.0;
    }
    double elapsedMs() const { return clock_.nsecsElapsed() / 1e6; }

private:
    void note()
    {
        const qint64 now = clock_.nsecsElapsed() / 1000;
        longestUs_ = std::max(longestUs_, now - lastUs_);
        lastUs_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastUs_ = 0;
    qint64 longestUs_ = 0;
};

// Boxes answered at once: the save dialog with a file of the bench's, the
// open dialog with the member list, every message with OK.
class AnsweringDialogs : public platform::Dialogs {
public:
    platform::MessageAnswer message(const platform::Message &message) override
    {
        messages << message.text;
        return platform::MessageAnswer::Ok;
    }
    QString input(const platform::InputRequest &) override { return QString(); }
    QString saveFileName(const QString &, const QString &, const QString &) override { return savePath; }
    QString openFileName(const QString &, const QString &, const QString &) override { return openPath; }
    QString savePath, openPath;
    QStringList messages;
};

// The anchor: an idle window's longest gap over about as long as an export.
void BM_IdleWindowStall(benchmark::State &state)
{
    StallProbe probe;
    double worst = 0;
    for (auto _ : state) {
        probe.begin();
        QEventLoop idle;
        QTimer::singleShot(500, &idle, &QEventLoop::quit);
        idle.exec();
        const double ms = probe.end();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_IdleWindowStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int StationCount = 100000;

// From the click on "Exporteren" to the message, at 1 000 or 10 000 rounds
// and 100 000 stations: the longest stall (the time of an iteration), and
// the whole export's time beside it.
void roundExportStall(benchmark::State &state, const QString &kind)
{
    GeneratedRounds &g = generated(int(state.range(0)), StationCount);
    AnsweringDialogs dialogs;
    platform::setDialogs(&dialogs);
    dialogs.savePath = g.folder.filePath(QStringLiteral("export.") + kind.left(3));
    QSqlQuery last(g.database->sql());
    last.exec(QStringLiteral("SELECT max(id) FROM ronde"));
    last.next();
    const qint64 lastId = last.value(0).toLongLong();
    history::ShownRound shown;
    shown.writtenId = [lastId] { return lastId; };
    StallProbe probe;
    double total = 0;
    for (auto _ : state) {
        dialogs.messages.clear();
        history::frmExport window(*g.database, shown);
        (kind == QLatin1String("shown") ? window.optGetoond : window.optPeriode)->setChecked(true);
        window.dtpVan->setDate(QDate(1990, 1, 1));
        (kind == QLatin1String("adi") ? window.optAdif : kind == QLatin1String("adx") ? window.optAdx : window.optCsv)
            ->setChecked(true);
        window.show();
        QApplication::processEvents();
        probe.begin();
        window.cmdExporteren->click();
        state.SetIterationTime(probe.end() / 1000);
        total += probe.elapsedMs();
        if (dialogs.messages.size() != 1 || !dialogs.messages.first().contains(QLatin1String("opgeslagen")))
            state.SkipWithError("no export");
    }
    state.counters["total_ms"] = total / state.iterations();
    platform::setDialogs(nullptr);
}
void BM_ExportStallCsv(benchmark::State &state) { roundExportStall(state, QStringLiteral("csv")); }
void BM_ExportStallAdi(benchmark::State &state) { roundExportStall(state, QStringLiteral("adi")); }
void BM_ExportStallAdx(benchmark::State &state) { roundExportStall(state, QStringLiteral("adx")); }
void BM_ExportStallShownRound(benchmark::State &state) { roundExportStall(state, QStringLiteral("shown")); }
BENCHMARK(BM_ExportStallCsv)->Arg(1000)->Arg(RoundCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportStallAdi)->Arg(1000)->Arg(RoundCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportStallAdx)->Arg(1000)->Arg(RoundCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportStallShownRound)->Arg(1000)->Arg(RoundCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The export window made and shown (its usual start time read from every
// check-in), as from the menu.
void BM_ExportWindowOpenStall(benchmark::State &state)
{
    GeneratedRounds &g = generated(RoundCount, StationCount);
    history::ShownRound shown;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        history::frmExport window(*g.database, shown);
        window.show();
        QApplication::processEvents();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_ExportWindowOpenStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// "HAM-lijst exporteren naar CSV..." of 100 000 stations, from the menu to the message.
void BM_DirectoryExportStall(benchmark::State &state)
{
    GeneratedRounds &g = generated(RoundCount, StationCount);
    AnsweringDialogs dialogs;
    platform::setDialogs(&dialogs);
    dialogs.savePath = g.folder.filePath(QStringLiteral("hamlijst.csv"));
    QWidget owner;
    QMenu menu;
    QAction *exit = menu.addAction(QStringLiteral("Exit  programma"));
    directory::Directory stations(*g.database);
    history::HistoryMenu items(menu, exit, *g.database, stations, g.folder.path(), {}, owner);
    StallProbe probe;
    double total = 0;
    for (auto _ : state) {
        dialogs.messages.clear();
        probe.begin();
        items.hamlijstexporteren->trigger();
        state.SetIterationTime(probe.end() / 1000);
        total += probe.elapsedMs();
        if (dialogs.messages.size() != 1 || !dialogs.messages.first().startsWith(QLatin1String("100000 stations")))
            state.SkipWithError(qPrintable(dialogs.messages.value(0)));
    }
    state.counters["total_ms"] = total / state.iterations();
    platform::setDialogs(nullptr);
}
BENCHMARK(BM_DirectoryExportStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// --- Statistics, browsing and printing: the longest stall of each, from
// the click (or key) until the window has settled, against the idle window.

// Runs the events for a while after an action, so work the action left
// queued on the window thread (painting, timers) counts too.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

constexpr int SettleMs = 250;

// "Statistieken" from the menu at 1 000 or 10 000 rounds: the window made,
// its figures worked out, shown and painted, left open a moment, closed.
void BM_StatisticsOpenStall(benchmark::State &state)
{
    GeneratedRounds &g = generated(int(state.range(0)), StationCount);
    QWidget owner;
    QMenu menu;
    QAction *exit = menu.addAction(QStringLiteral("Exit  programma"));
    directory::Directory stations(*g.database);
    history::ShownRound shown;
    shown.writtenId = [] { return qint64(-1); };
    history::HistoryMenu items(menu, exit, *g.database, stations, g.folder.path(), shown, owner);
    int opened = 0;
    platform::setModalHook([&](QDialog &dialog) {
        if (auto *window = qobject_cast<history::frmStatistieken *>(&dialog)) {
            ++opened;
            QTimer::singleShot(SettleMs, window, &QDialog::reject);
        }
    });
    StallProbe probe;
    double worst = 0;
    for (auto _ : state) {
        probe.begin();
        items.statistieken->trigger();
        const double ms = probe.end();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["worst_ms"] = worst;
    if (opened != state.iterations())
        state.SkipWithError("the statistics window did not open");
    platform::setModalHook({});
}
BENCHMARK(BM_StatisticsOpenStall)->Arg(1000)->Arg(RoundCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The statistics window open over every round; what is measured: the
// period changed in a date box (figures and tables made again), or the
// chart tab shown for the first time (both charts drawn).
void statisticsStall(benchmark::State &state, bool charts)
{
    GeneratedRounds &g = generated(int(state.range(0)), StationCount);
    directory::Directory stations(*g.database);
    StallProbe probe;
    double worst = 0;
    for (auto _ : state) {
        history::frmStatistieken window(*g.database, stations, g.folder.path());
        window.dtpTot->setDate(QDate(2030, 12, 31));
        window.dtpVan->setDate(QDate(1999, 1, 1));
        window.show();
        settle(50);
        probe.begin();
        if (charts)
            window.tabs->setCurrentWidget(window.chtDeelnemers);
        else
            window.dtpVan->setDate(QDate(2001, 1, 1));
        settle(SettleMs);
        const double ms = probe.end();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
        if (window.figures().roundsInPeriod == 0)
            state.SkipWithError("no rounds");
    }
    state.counters["worst_ms"] = worst;
}
void BM_StatisticsPeriodStall(benchmark::State &state) { statisticsStall(state, false); }
void BM_StatisticsChartsStall(benchmark::State &state) { statisticsStall(state, true); }
BENCHMARK(BM_StatisticsPeriodStall)->Arg(1000)->Arg(RoundCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StatisticsChartsStall)->Arg(1000)->Arg(RoundCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The main window over the generated rounds, viewing stored rounds, with
// the printers given (the start timeline stopped).
struct MainWindowOver {
    MainWindowOver(GeneratedRounds &g, std::unique_ptr<output::PrinterService> printers)
        : context{g.folder.path(), settings::SettingsFiles(g.folder.path()), *g.database}
    {
        main = std::make_unique<app::frmMain>(context, std::move(printers));
        for (const char *timer : {"tmrSplash", "tmrRonde", "startupTimer"})
            main->findChild<QTimer *>(QLatin1String(timer))->stop();
        main->show();
        main->closeSplash();
        main->viewOldRounds();
        settle(600);
    }
    QString caption() const { return main->findChild<platform::RecordNavigator *>(QStringLiteral("Data1"))->caption(); }
    app::ProgramContext context;
    std::unique_ptr<app::frmMain> main;
};

// The navigator's four moves, by key (anywhere in the window) and by button.
struct Move {
    const char *name;
    Qt::Key key;     // with Ctrl
    const char *button;
};
const Move Moves[] = {{"first", Qt::Key_Home, "navFirst"},
                      {"next", Qt::Key_PageDown, "navNext"},
                      {"last", Qt::Key_End, "navLast"},
                      {"previous", Qt::Key_PageUp, "navPrevious"}};

// Each move once by key and once by button; the iteration's time is the
// longest stall of them all, each move's own longest beside it. Where the
// window shows after each move is checked: first twice the first record,
// next two steps on, last twice the last, previous two steps back; the same
// in every iteration.
void browseStall(benchmark::State &state, QWidget &window, QWidget &navigator, const std::function<QString()> &where)
{
    StallProbe probe;
    std::map<std::string, double> longest;
    QStringList expected;
    bool wrong = false;
    double worst = 0;
    for (auto _ : state) {
        double iteration = 0;
        QStringList seen;
        for (const Move &move : Moves)
            for (bool byKey : {true, false}) {
                probe.begin();
                if (byKey)
                    QTest::keyClick(&window, move.key, Qt::ControlModifier);
                else
                    navigator.findChild<QToolButton *>(QLatin1String(move.button))->click();
                settle(30);
                const double ms = probe.end();
                double &own = longest[std::string(move.name) + (byKey ? "_key_ms" : "_button_ms")];
                own = std::max(own, ms);
                iteration = std::max(iteration, ms);
                seen << where();
            }
        if (expected.isEmpty())
            expected = seen;
        wrong |= seen != expected || seen[0] != seen[1] || seen[2] == seen[1] || seen[3] == seen[2]
                 || seen[4] != seen[5] || seen[6] == seen[5] || seen[7] == seen[6] || seen[0] == seen[4];
        worst = std::max(worst, iteration);
        state.SetIterationTime(iteration / 1000);
    }
    state.counters["worst_ms"] = worst;
    for (const auto &[name, ms] : longest)
        state.counters[name] = ms;
    if (wrong)
        state.SkipWithError(qPrintable(QStringLiteral("the navigator moved wrong: ") + expected.join(QStringLiteral(", "))));
}

// Browsing the stored rounds on the main window at 1 000 or 10 000 rounds.
void BM_BrowseRoundsStall(benchmark::State &state)
{
    GeneratedRounds &g = generated(int(state.range(0)), StationCount);
    MainWindowOver over(g, std::make_unique<output::PrinterService>());
    auto *navigator = over.main->findChild<platform::RecordNavigator *>(QStringLiteral("Data1"));
    browseStall(state, *over.main, *navigator, [&] { return over.caption(); });
}
BENCHMARK(BM_BrowseRoundsStall)->Arg(1000)->Arg(RoundCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Browsing the HAM-lijst window at 1 000 or 100 000 stations.
void BM_BrowseDirectoryStall(benchmark::State &state)
{
    GeneratedRounds &g = generated(1000, int(state.range(0)));
    directory::Directory stations(*g.database);
    directory::frmAmateur window(stations, g.folder.path());
    window.show();
    // Past the window's own start (its start timer).
    settle(600);
    browseStall(state, window, *window.Data1, [&] { return window.Data1->caption(); });
}
BENCHMARK(BM_BrowseDirectoryStall)->Arg(1000)->Arg(StationCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// "Ronde Uitprinten" (the recording printer) and "Ronde Exporteren naar
// PDF" (the built-in PDF printer, its save dialog answered) of the last
// round, one of 24 participants, at 1 000 or 10 000 rounds: from the menu
// to the message.
void printStall(benchmark::State &state, bool pdf)
{
    GeneratedRounds &g = generated(int(state.range(0)), StationCount);
    AnsweringDialogs dialogs;
    platform::setDialogs(&dialogs);
    dialogs.savePath = g.folder.filePath(QStringLiteral("ronde.pdf"));
    auto printers = std::make_unique<output::PrinterService>();
    auto &recording = printers->emplace<output::RecordingPrinter>();
    auto &file = printers->emplace<output::PdfFilePrinter>();
    {
        MainWindowOver over(g, std::move(printers));
        QAction *action = over.main->findChild<QAction *>(QLatin1String(pdf ? "rondeexporteren" : "rondeuitprinten"));
        // The last round, with its 24 participants.
        QTest::keyClick(over.main.get(), Qt::Key_End, Qt::ControlModifier);
        settle(50);
        StallProbe probe;
        double worst = 0;
        for (auto _ : state) {
            dialogs.messages.clear();
            recording.operations.clear();
            QFile::remove(dialogs.savePath);
            probe.begin();
            action->trigger();
            settle(SettleMs);
            const double ms = probe.end();
            worst = std::max(worst, ms);
            state.SetIterationTime(ms / 1000);
            if (pdf ? (dialogs.messages != QStringList{QStringLiteral("Ronde succesvol opgeslagen")}
                       || QFileInfo(file.outputFile()).size() == 0)
                    : (recording.documentCount() != 1 || !recording.texts().contains(QStringLiteral("JÜRGEN 23"))))
                state.SkipWithError("nothing printed");
        }
        state.counters["worst_ms"] = worst;
    }
    platform::setDialogs(nullptr);
}
void BM_PrintRoundStall(benchmark::State &state) { printStall(state, false); }
void BM_PdfRoundStall(benchmark::State &state) { printStall(state, true); }
BENCHMARK(BM_PrintRoundStall)->Arg(1000)->Arg(RoundCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PdfRoundStall)->Arg(1000)->Arg(RoundCount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int MemberLines = 100000;

// A member list as clubs keep it: semicolons, a few quoted cells.
const QString &memberFile()
{
    // Lives until the process ends, because both import benchmarks use the file. It must be
    // declared before path, whose initializer writes into it.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("leden.csv"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write the member list");
        QByteArray text = "Call;Naam;Adres;Postcode;Woonplaats;Locator;Telefoon;E-mail\r\n";
        for (int i = 0; i < MemberLines; ++i)
            text += QStringLiteral("PA%1M;Jürgen %1;\"Dorpsstraat %2, achter\";1234AB;Düsseldorf;JO32cd;06-%1;lid%1@club.nl\r\n")
                        .arg(i).arg(i % 300).toUtf8();
        out.write(text);
        return file;
    }();
    return path;
}

// Takes the highest resident memory of the process so far from Linux's own status file: "VmHWM:
// 204800 kB" gives 200. The mark never goes down, so work done earlier in the process counts too.
// Returns -1 where the file or the line does not exist.
qint64 peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return -1;
}

// Reading, planning and storing the list in a directory of its own.
void BM_MemberImport(benchmark::State &state)
{
    const QString path = memberFile();
    qint64 planning = 0, storing = 0;   // ms, the two halves
    qint64 peakAfterPlanning = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new, empty database for every pass, made while the clock is paused. With the stations
        // of an earlier pass still there, the list would no longer count as 100 000 additions.
        QTemporaryDir folder;
        QString error;
        auto database = store::Database::open(folder.filePath(store::DatabaseFileName), &error);
        state.ResumeTiming();
        QElapsedTimer phase;
        phase.start();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const history::MemberImportPlan plan = history::planMemberImport(file.readAll(), store::readStations(*database));
        // restart returns the elapsed time and begins again from zero, so the two halves follow
        // each other without a gap. Reading the file and the stored stations belongs to the
        // planning half.
        planning += phase.restart();
        peakAfterPlanning = std::max(peakAfterPlanning, peakMegabytes());
        bool cancelled = false;
        error = store::applyStationChanges(*database, history::memberChanges(plan, false), {}, &cancelled);
        storing += phase.elapsed();
        if (!error.isEmpty() || plan.added.size() != MemberLines)
            state.SkipWithError("import failed");
    }
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["plan_peak_MB"] = peakAfterPlanning;
    // Both halves are summed over all passes, so dividing gives the mean: 900 ms over 3 passes is
    // 300.
    state.counters["plan_ms"] = double(planning) / state.iterations();
    state.counters["store_ms"] = double(storing) / state.iterations();
}
BENCHMARK(BM_MemberImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// The anchor: SQLite's own shell imports the file and copies it into the directory.
void BM_SqliteShellImportAnchor(benchmark::State &state)
{
    const QString path = memberFile();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        QString error;
        const QString databasePath = folder.filePath(store::DatabaseFileName);
        // Opened only to create the file with its tables, among them qrz. The returned object is
        // dropped at the end of this statement, so the database is closed again before the shell
        // opens it.
        store::Database::open(databasePath, &error);
        state.ResumeTiming();
        QProcess shell;
        // Starting the shell is part of the measured time. The program sqlite3 must be on the
        // search path; if it cannot start, the wait below fails and the benchmark is reported as
        // an error.
        shell.start(QStringLiteral("sqlite3"), {databasePath});
        // leden does not exist yet, so .import creates it and takes the column names from the
        // header line of the file. That is why the SELECT can name them, with quotes around E-mail
        // for its hyphen.
        shell.write(QStringLiteral(".mode csv\n.separator ;\n.import '%1' leden\n"
                                   "INSERT INTO qrz (\"call\", naam, adres, postcode, qth, grid, telefoon, email, land) "
                                   "SELECT upper(Call), upper(Naam), Adres, Postcode, upper(Woonplaats), Locator, Telefoon, "
                                   "lower(\"E-mail\"), 'Nederland' FROM leden;\n.quit\n")
                        .arg(path)
                        .toUtf8());
        // Ends the shell's input, so that it cannot keep waiting for more commands.
        shell.closeWriteChannel();
        // Waits up to two minutes, as QProcess would otherwise give up after 30 seconds.
        if (!shell.waitForFinished(120000) || shell.exitCode() != 0)
            state.SkipWithError(shell.readAllStandardError().constData());
    }
}
BENCHMARK(BM_SqliteShellImportAnchor)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Ledenlijst importeren in HAM-lijst..." of 100 000 lines into an empty
// directory, from the menu to the message: the file read and planned, the
// preview shown, "Importeren" clicked and the stations stored.
void BM_MemberImportStall(benchmark::State &state)
{
    AnsweringDialogs dialogs;
    platform::setDialogs(&dialogs);
    dialogs.openPath = memberFile();
    platform::setModalHook([](QDialog &dialog) {
        if (auto *window = qobject_cast<history::frmLedenImport *>(&dialog))
            window->cmdImporteren->click();
    });
    StallProbe probe;
    double total = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        QString error;
        auto database = store::Database::open(folder.filePath(store::DatabaseFileName), &error);
        QWidget owner;
        QMenu menu;
        QAction *exit = menu.addAction(QStringLiteral("Exit  programma"));
        directory::Directory stations(*database);
        history::HistoryMenu items(menu, exit, *database, stations, folder.path(), {}, owner);
        dialogs.messages.clear();
        probe.begin();
        items.hamlijstimporteren->trigger();
        state.SetIterationTime(probe.end() / 1000);
        total += probe.elapsedMs();
        if (dialogs.messages.size() != 1 || !dialogs.messages.first().contains(QLatin1String("toegevoegd")))
            state.SkipWithError(qPrintable(dialogs.messages.value(0)));
    }
    state.counters["total_ms"] = total / state.iterations();
    platform::setModalHook({});
    platform::setDialogs(nullptr);
}
BENCHMARK(BM_MemberImportStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The peak resident memory of one child process in MB, -1 when it fails.
// The kernel counts a forked child's pages from the fork on, its parent's
// included, so the bench does not fork the measured program itself: it
// starts a small copy of itself (--peak-of, before Qt is set up), which
// forks and runs the program and writes its peak on standard output.
double runPeakOf(char **argv)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::execvp(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss / 1024.0;
}

// Runs a program with input on its standard input through that small copy.
double childPeakMegabytes(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess launcher;
    launcher.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--peak-of"), program} + arguments);
    launcher.write(input);
    launcher.closeWriteChannel();
    if (!launcher.waitForFinished(300000) || launcher.exitCode() != 0)
        return -1;
    return launcher.readAllStandardOutput().trimmed().toDouble();
}

// The member import's preview as the program shows it, in a process of its
// own (the bench itself started with --member-preview FILE): the file read
// and planned against an empty directory, the window made and drawn.
int showMemberPreview(const QString &path)
{
    QTemporaryDir folder;
    QString error;
    auto database = store::Database::open(folder.filePath(store::DatabaseFileName), &error);
    QFile file(path);
    if (!database || !file.open(QIODevice::ReadOnly))
        return 1;
    history::MemberImportPlan plan = history::planMemberImport(file.readAll(), store::readStations(*database));
    if (plan.added.size() != MemberLines)
        return 2;
    history::frmLedenImport window(*database, path, std::move(plan));
    window.show();
    QApplication::processEvents();
    window.grab();   // every visible cell drawn
    return 0;
}

// Peak memory of the preview against that of sqlite3 importing the same file.
void BM_MemberPreviewPeakMemory(benchmark::State &state)
{
    const QString path = memberFile();
    double preview = 0, anchor = 0;
    for (auto _ : state) {
        preview = childPeakMegabytes(QCoreApplication::applicationFilePath(), {QStringLiteral("--member-preview"), path}, {});
        QTemporaryDir folder;
        anchor = childPeakMegabytes(QStringLiteral("sqlite3"), {folder.filePath(QStringLiteral("anchor.db"))},
                                    QStringLiteral(".mode csv\n.separator ;\n.import '%1' leden\n.quit\n").arg(path).toUtf8());
        if (preview <= 0 || anchor <= 0)
            state.SkipWithError("a child failed");
    }
    state.counters["preview_peak_MB"] = preview;
    state.counters["sqlite_import_peak_MB"] = anchor;
    state.counters["ratio"] = anchor > 0 ? preview / anchor : 0;
}
BENCHMARK(BM_MemberPreviewPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--peak-of") == 0) {
        const double peak = runPeakOf(argv + 2);
        std::printf("%.3f\n", peak);
        return peak < 0 ? 1 : 0;
    }
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--member-preview") == 0)
        return showMemberPreview(QString::fromLocal8Bit(argv[2]));
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
