// The station directory must stay instant at 100 000 stations: a lookup by
// callsign and a navigator move never scan the table, and a search with a
// few hundred hits lists them well under a second.

#include "directory/directory.h"
#include "directory/searchchooser.h"
#include "store/database.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int StationCount = 100000;
constexpr int PlaceEvery = 331;   // one station in 331 lives in the searched place: 303 hits
const QString SearchedPlace = QStringLiteral("Zoetermeer");

QString callOf(int i)
{
    return QStringLiteral("PA%1X%2").arg(i % 10).arg(i, 5, 36, QLatin1Char('0')).toUpper();
}

struct GeneratedDirectory {
    QTemporaryDir folder;
    std::unique_ptr<store::Database> database;
    std::unique_ptr<directory::Directory> directory;

    GeneratedDirectory()
    {
        QString error;
        database = store::Database::open(folder.filePath(store::DatabaseFileName), &error);
        if (!database)
            qFatal("%s", qPrintable(error));
        database->sql().transaction();
        QSqlQuery insert(database->sql());
        insert.prepare(QStringLiteral("INSERT INTO qrz (call, naam, adres, postcode, qth, grid, land, email) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < StationCount; ++i) {
            insert.addBindValue(callOf(i));
            insert.addBindValue(QStringLiteral("NAAM %1").arg(i));
            insert.addBindValue(QStringLiteral("Dorpsstraat %1").arg(i % 200));
            insert.addBindValue(QStringLiteral("%1 AB").arg(1000 + i % 9000));
            insert.addBindValue(i % PlaceEvery == 0 ? SearchedPlace : QStringLiteral("PLAATS %1").arg(i % 997));
            insert.addBindValue(QStringLiteral("JO22ab"));
            insert.addBindValue(QStringLiteral("NEDERLAND"));
            insert.addBindValue(QStringLiteral("station%1@example.nl").arg(i));
            if (!insert.exec())
                qFatal("insert failed");
        }
        database->sql().commit();
        directory = std::make_unique<directory::Directory>(*database);
    }
};

GeneratedDirectory &generated()
{
    static GeneratedDirectory instance;
    return instance;
}

void BM_OpenDirectory(benchmark::State &state)
{
    store::Database &database = *generated().database;
    for (auto _ : state) {
        directory::Directory opened(database);
        benchmark::DoNotOptimize(opened.records().count());
    }
}
BENCHMARK(BM_OpenDirectory)->Unit(benchmark::kMillisecond);

void BM_LookUpCall(benchmark::State &state)
{
    directory::Directory &d = *generated().directory;
    int i = 0;
    for (auto _ : state) {
        i = (i + 7919) % StationCount;
        const directory::StationLookup found = d.lookUpCall(callOf(i).toLower());
        if (!found.found)
            state.SkipWithError("station not found");
    }
}
BENCHMARK(BM_LookUpCall)->Unit(benchmark::kMicrosecond);

void BM_LookUpUnknownCall(benchmark::State &state)
{
    directory::Directory &d = *generated().directory;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.lookUpCall(QStringLiteral("ZZ9ZZZ")).found);
}
BENCHMARK(BM_LookUpUnknownCall)->Unit(benchmark::kMicrosecond);

void BM_NavigatorMove(benchmark::State &state)
{
    store::RecordSet &records = generated().directory->records();
    records.moveTo(StationCount / 2);
    bool forward = true;
    for (auto _ : state) {
        forward ? records.moveNext() : records.movePrevious();
        forward = !forward;
    }
}
BENCHMARK(BM_NavigatorMove)->Unit(benchmark::kMicrosecond);

void BM_NavigatorFirstLast(benchmark::State &state)
{
    store::RecordSet &records = generated().directory->records();
    bool first = true;
    for (auto _ : state) {
        first ? records.moveFirst() : records.moveLast();
        first = !first;
    }
}
BENCHMARK(BM_NavigatorFirstLast)->Unit(benchmark::kMicrosecond);

void BM_PatternSearchFewHundredHits(benchmark::State &state)
{
    directory::Directory &d = *generated().directory;
    qsizetype hits = 0;
    for (auto _ : state) {
        const directory::SearchResult result = d.search(4, QStringLiteral("zoeter"), false);
        hits = result.lines.size();
    }
    state.counters["hits"] = double(hits);
    if (hits != (StationCount + PlaceEvery - 1) / PlaceEvery)
        state.SkipWithError("unexpected number of hits");
}
BENCHMARK(BM_PatternSearchFewHundredHits)->Unit(benchmark::kMillisecond);

void BM_PartialCallSearch(benchmark::State &state)
{
    directory::Directory &d = *generated().directory;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.search(directory::ChooserCall, QStringLiteral("X00A"), true).lines.size());
}
BENCHMARK(BM_PartialCallSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    generated();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
