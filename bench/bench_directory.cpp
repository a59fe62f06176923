// The station directory from 1,000 to 1,000,000 stations. Every search case
// runs beside the same query in plain SQLite on the same file (the *_Raw
// cases), so the ratio is read off one run. The files are generated once per
// size and run, outside the timed part.
//
//   QT_QPA_PLATFORM=offscreen ./bench_directory --benchmark_filter=/100000
//
// Search cases (second argument): 0 one hit, 1 about 300 hits, 2 one station
// in eight (12,500 at 100,000), 3 every station, 4 callsigns ending with
// "AB" (partial call), 5 about 300 hits looked up through the trigram index
// (place contains).

#include "app/frmMain.h"
#include "app/programcontext.h"
#include "directory/directory.h"
#include "directory/frmMultiFound.h"
#include "directory/searchchooser.h"
#include "directory/searchrun.h"
#include "output/printerservice.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"
#include "store/wholefilecheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <map>
#include <memory>

namespace {

constexpr int ChooserNaam = 1;
constexpr int ChooserQth = 4;
constexpr int ChooserGrid = 5;
constexpr int ChooserLand = 6;

QString callOf(int i)
{
    return QStringLiteral("PA%1X%2").arg(i % 10).arg(i, 5, 36, QLatin1Char('0')).toUpper();
}

struct SearchCase {
    int chooser;
    QString text;
    bool partial;
    const char *rawSql;   // the same search in plain SQLite, ? for the LIKE pattern
    QString likePattern;
};

SearchCase searchCase(int index, int size)
{
    const char *select = "SELECT id, call, naam, qth FROM qrz WHERE %1 LIKE ? ORDER BY id";
    static QByteArray sql[6];
    auto raw = [&](int i, const char *column) {
        sql[i] = QString::fromLatin1(select).arg(QLatin1String(column)).toLatin1();
        return sql[i].constData();
    };
    const QString single = QStringLiteral("NAAM %1.").arg(size / 2);
    switch (index) {
    case 0: return {ChooserNaam, single, false, raw(0, "naam"), QLatin1Char('%') + single + QLatin1Char('%')};
    case 1: return {ChooserQth, QStringLiteral("ZOETERMEER"), false, raw(1, "qth"), QStringLiteral("%ZOETERMEER%")};
    case 2: return {ChooserGrid, QStringLiteral("JO22"), false, raw(2, "grid"), QStringLiteral("%JO22%")};
    case 3: return {ChooserLand, QStringLiteral("NEDERLAND"), false, raw(3, "land"), QStringLiteral("%NEDERLAND%")};
    case 4: return {directory::ChooserCall, QStringLiteral("AB"), true, raw(4, "call"), QStringLiteral("%AB")};
    default: return {ChooserQth, QStringLiteral("ZOET"), false, raw(5, "qth"), QStringLiteral("%ZOET%")};
    }
}

struct GeneratedFile {
    QTemporaryDir folder;
    std::unique_ptr<store::Database> database;
    std::unique_ptr<directory::Directory> directory;
    sqlite3 *raw = nullptr;

    explicit GeneratedFile(int size)
    {
        QString error;
        database = store::Database::open(folder.filePath(store::DatabaseFileName), &error);
        if (!database)
            qFatal("%s", qPrintable(error));
        database->sql().transaction();
        QSqlQuery insert(database->sql());
        insert.prepare(QStringLiteral("INSERT INTO qrz (call, naam, adres, postcode, qth, grid, land, email) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        const int placeEvery = std::max(1, size / 300);
        for (int i = 0; i < size; ++i) {
            insert.addBindValue(callOf(i));
            insert.addBindValue(QStringLiteral("NAAM %1.").arg(i));
            insert.addBindValue(QStringLiteral("Dorpsstraat %1").arg(i % 200));
            insert.addBindValue(QStringLiteral("%1 AB").arg(1000 + i % 9000));
            insert.addBindValue(i % placeEvery == 0 ? QStringLiteral("ZOETERMEER") : QStringLiteral("PLAATS %1").arg(i % 997));
            insert.addBindValue(i % 8 == 0 ? QStringLiteral("JO22ab") : QStringLiteral("JO33cd"));
            insert.addBindValue(QStringLiteral("NEDERLAND"));
            insert.addBindValue(QStringLiteral("station%1@example.nl").arg(i));
            if (!insert.exec())
                qFatal("insert failed");
        }
        // Ten thousand rounds, for the start-up case.
        QSqlQuery round(database->sql());
        round.prepare(QStringLiteral("INSERT INTO ronde (rondecall, netvoerder, datum, call1) VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < 10000; ++i) {
            round.addBindValue(QStringLiteral("PI4NET"));
            round.addBindValue(QStringLiteral("JAN"));
            round.addBindValue(QStringLiteral("maandag %1").arg(i));
            round.addBindValue(callOf(i));
            if (!round.exec())
                qFatal("insert failed");
        }
        database->sql().commit();
        directory = std::make_unique<directory::Directory>(*database);
        if (sqlite3_open_v2(QFile::encodeName(database->path()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK)
            qFatal("raw open failed");
    }
    ~GeneratedFile() { sqlite3_close(raw); }
};

// Closed before the application object goes, with the database connections.
std::map<int, std::unique_ptr<GeneratedFile>> &files()
{
    static std::map<int, std::unique_ptr<GeneratedFile>> generatedFiles;
    return generatedFiles;
}

GeneratedFile &generated(int size)
{
    auto &file = files()[size];
    if (!file)
        file = std::make_unique<GeneratedFile>(size);
    return *file;
}

// Reads every row of the raw query, as a program showing them would.
int runRaw(sqlite3 *db, const SearchCase &search)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, search.rawSql, -1, &statement, nullptr);
    const QByteArray pattern = search.likePattern.toUtf8();
    sqlite3_bind_text(statement, 1, pattern.constData(), pattern.size(), SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < 4; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

// The peak memory of the process since the last reset, so each case reads
// its own peak rather than that of a larger case run before it.
void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_Search(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    const SearchCase search = searchCase(int(state.range(1)), int(state.range(0)));
    const int expected = runRaw(file.raw, search);
    resetPeakRss();
    qsizetype hits = 0;
    for (auto _ : state)
        hits = file.directory->search(search.chooser, search.text, search.partial).positions.size();
    state.counters["hits"] = double(hits);
    state.counters["peak_rss_MB"] = peakRssMb();
    if (hits != expected || hits == 0)
        state.SkipWithError("the search found another number of stations than the raw query");
}

void BM_Search_Raw(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    const SearchCase search = searchCase(int(state.range(1)), int(state.range(0)));
    int hits = 0;
    for (auto _ : state)
        hits = runRaw(file.raw, search);
    state.counters["hits"] = hits;
}

// Each search case runs right before its raw anchor, so both meet the same
// load on a shared machine.
void registerSearchCases()
{
    for (int size : {1000, 10000, 100000, 1000000}) {
        for (int c = 0; c < 6; ++c) {
            benchmark::RegisterBenchmark("BM_Search", BM_Search)->Args({size, c})->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_Search_Raw", BM_Search_Raw)->Args({size, c})->Unit(benchmark::kMillisecond);
        }
    }
}

// The grid search with one station in eight, listed and shown in the results window.
void BM_ResultsWindowShown(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    const SearchCase search = searchCase(2, int(state.range(0)));
    directory::frmMultiFound window;
    for (auto _ : state) {
        const directory::SearchResult result = file.directory->search(search.chooser, search.text, false);
        window.setLines(result);
        window.show();
        QApplication::processEvents();
        window.repaint();
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
    state.counters["lines"] = window.List1->count();
}
BENCHMARK(BM_ResultsWindowShown)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A search every station matches (the country), listed in the results
// window and its first lines painted; the peak memory is the process's own
// from just before the search.
void BM_ResultsWindowAllMatch(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    const SearchCase search = searchCase(3, int(state.range(0)));
    auto window = std::make_unique<directory::frmMultiFound>();
    resetPeakRss();
    for (auto _ : state) {
        window->setLines(file.directory->search(search.chooser, search.text, false));
        window->show();
        QApplication::processEvents();
        window->repaint();
        state.PauseTiming();
        window->hide();
        state.ResumeTiming();
    }
    state.counters["lines"] = window->List1->count();
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_ResultsWindowAllMatch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// From Enter to the results window painted with its first lines, for a
// search every station matches: the search reads beside the window, which
// opens once two lines are there. The rest of the search is stopped after
// the paint (outside the time).
void BM_FirstLines(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    const SearchCase search = searchCase(3, int(state.range(0)));
    directory::frmMultiFound window;
    qsizetype shown = 0;
    for (auto _ : state) {
        directory::SearchRun run(file.database->path(), search.chooser, search.text, false);
        directory::SearchResult first;
        QEventLoop waiting;
        QObject::connect(&run, &directory::SearchRun::linesReady, &waiting, [&] {
            first.append(run.take());
            if (first.lineCount() >= 2)
                waiting.quit();
        });
        QObject::connect(&run, &directory::SearchRun::finished, &waiting, &QEventLoop::quit);
        run.start();
        waiting.exec();
        shown = first.lineCount();
        window.setLines(std::move(first));
        window.show();
        QApplication::processEvents();
        window.repaint();
        state.PauseTiming();
        run.cancel();
        window.hide();
        state.ResumeTiming();
    }
    state.counters["first_lines"] = double(shown);
}
BENCHMARK(BM_FirstLines)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Its anchor: the first 30 rows of the same search in plain SQLite.
void BM_FirstLines_Raw(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(file.raw, "SELECT id, call, naam, qth FROM qrz WHERE land LIKE ? ORDER BY id LIMIT 30", -1,
                           &statement, nullptr);
        sqlite3_bind_text(statement, 1, "%NEDERLAND%", -1, SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        sqlite3_finalize(statement);
    }
}
BENCHMARK(BM_FirstLines_Raw)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The longest the window thread waits while a search every station matches
// runs to its end with the results window open and its lines coming in: a
// 5 ms timer on the window thread notes how late it fires. The anchor is
// the same timer on an idle window for the same time.
double longestLateness(const std::function<bool()> &busy)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last - 5);
        last = now;
    });
    tick.start(5);
    while (busy())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(std::max<qint64>(0, longest));
}

void BM_SearchStall(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    const SearchCase search = searchCase(3, int(state.range(0)));
    directory::frmMultiFound window;
    window.show();
    double stall = 0;
    for (auto _ : state) {
        directory::SearchRun run(file.database->path(), search.chooser, search.text, false);
        window.clearList();
        qint64 longestAppend = 0;
        QObject::connect(&run, &directory::SearchRun::linesReady, &window, [&] {
            QElapsedTimer append;
            append.start();
            window.appendLines(run.take());
            longestAppend = std::max(longestAppend, append.elapsed());
        });
        run.start();
        stall = longestLateness([&] { return run.isRunning(); });
        state.counters["lines"] = window.List1->count();
        state.counters["longest_append_ms"] = double(longestAppend);
    }
    state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_SearchStall)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleStall(benchmark::State &state)
{
    directory::frmMultiFound window;
    window.show();
    double stall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        stall = longestLateness([&] { return clock.elapsed() < state.range(0); });
    }
    state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_IdleStall)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

// A start after a run that was killed: the file opened as every start opens
// it (the first pages of every table read), the whole-file check started
// beside it; up to where the window can show. Its anchor is BM_OpenStore,
// the clean start, and BM_OpenStoreEveryPage the whole-file check before
// the window as it was done before.
void BM_StartAfterUncleanEnd(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    const QString path = file.database->path();
    for (auto _ : state) {
        QString error;
        auto database = store::Database::open(path, &error);
        auto check = std::make_unique<store::WholeFileCheck>(path);
        check->start();
        store::RecordSet rounds(*database, store::RondeTable, store::rondeColumns());
        rounds.open();
        rounds.moveLast();
        directory::Directory opened(*database);
        benchmark::DoNotOptimize(opened.records().currentId());
        state.PauseTiming();
        // The check goes on beside the window; here it is stopped.
        check.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartAfterUncleanEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_OpenStoreEveryPage(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    const QString path = file.database->path();
    for (auto _ : state) {
        QString error;
        auto database = store::Database::open(path, &error, store::Database::Check::EveryPage);
        store::RecordSet rounds(*database, store::RondeTable, store::rondeColumns());
        rounds.open();
        rounds.moveLast();
        directory::Directory opened(*database);
        benchmark::DoNotOptimize(opened.records().currentId());
    }
}
BENCHMARK(BM_OpenStoreEveryPage)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What opening the file costs before the main window shows: the database,
// the rounds and the directory.
void BM_OpenStore(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    const QString path = file.database->path();
    for (auto _ : state) {
        QString error;
        auto database = store::Database::open(path, &error);
        store::RecordSet rounds(*database, store::RondeTable, store::rondeColumns());
        rounds.open();
        rounds.moveLast();
        directory::Directory opened(*database);
        benchmark::DoNotOptimize(opened.records().currentId());
    }
}
BENCHMARK(BM_OpenStore)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A start up to the main window painted on the screen: the file opened as at
// every start, the rounds and the directory read, the window built and shown.
// The printer list is left out (it asks the print system, not the file).
void BM_StartUpToMainWindow(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    const QString path = file.database->path();
    const QString folder = QFileInfo(path).absolutePath();
    for (auto _ : state) {
        QString error;
        auto database = store::Database::open(path, &error);
        if (!database)
            state.SkipWithError("the file did not open");
        app::ProgramContext context{folder, settings::SettingsFiles(folder), *database};
        auto main = std::make_unique<app::frmMain>(context, std::make_unique<output::PrinterService>());
        // The start timeline stopped: the window alone is measured.
        for (const char *timer : {"tmrSplash", "tmrRonde", "startupTimer"})
            main->findChild<QTimer *>(QLatin1String(timer))->stop();
        main->show();
        QApplication::processEvents();
        main->repaint();
        state.PauseTiming();
        main.reset();
        database.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToMainWindow)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The raw anchor of a start: opening the file and reading one round by its key.
void BM_OpenStore_Raw(benchmark::State &state)
{
    GeneratedFile &file = generated(int(state.range(0)));
    const QByteArray path = QFile::encodeName(file.database->path());
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM ronde ORDER BY id DESC LIMIT 1", -1, &statement, nullptr);
        benchmark::DoNotOptimize(sqlite3_step(statement));
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_OpenStore_Raw)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LookUpCall(benchmark::State &state)
{
    const int size = int(state.range(0));
    directory::Directory &d = *generated(size).directory;
    int i = 0;
    for (auto _ : state) {
        i = (i + 7919) % size;
        if (!d.lookUpCall(callOf(i).toLower()).found)
            state.SkipWithError("station not found");
    }
}
BENCHMARK(BM_LookUpCall)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The exact-call look-up's anchor: the indexed statement in plain SQLite,
// prepared, run and read as a program would for each look-up.
void BM_LookUpCall_Raw(benchmark::State &state)
{
    const int size = int(state.range(0));
    GeneratedFile &file = generated(size);
    int i = 0;
    for (auto _ : state) {
        i = (i + 7919) % size;
        const QByteArray call = callOf(i).toLower().toUtf8();
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(file.raw, "SELECT * FROM qrz WHERE call = ? COLLATE NOCASE ORDER BY id LIMIT 1", -1,
                           &statement, nullptr);
        sqlite3_bind_text(statement, 1, call.constData(), int(call.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement) != SQLITE_ROW)
            state.SkipWithError("station not found");
        for (int c = 0; c < 11; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        sqlite3_finalize(statement);
    }
}
BENCHMARK(BM_LookUpCall_Raw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_NavigatorMove(benchmark::State &state)
{
    const int size = int(state.range(0));
    store::RecordSet &records = generated(size).directory->records();
    records.moveTo(size / 2);
    bool forward = true;
    for (auto _ : state) {
        forward ? records.moveNext() : records.movePrevious();
        forward = !forward;
    }
}
BENCHMARK(BM_NavigatorMove)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    registerSearchCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    files().clear();
    return 0;
}
