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
#include "output/printerservice.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QApplication>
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
