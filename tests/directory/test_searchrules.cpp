// Which stations each search mode finds, and in which order: quotes, percent
// signs, underscores, asterisks and backslashes are plain characters, letter
// case is ignored (also for ë in the patterns, but only for ASCII letters when
// a callsign must be equal), blanks in the text count. Every case runs on a
// small directory and on one of 10,000 stations in which the same stations
// lie spread between others that never match. All of it runs once on the
// SQLite file and once on a club database on the test server.

#include "directory/directory.h"
#include "directory/resultlist.h"
#include "directory/searchchooser.h"
#include "clubserver.h"
#include "fakeplatform.h"
#include "stations.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace directory;

namespace {

// Runs one table of search cases against two databases filled from the same sample list, and
// repeats that for each backend that main passes in. The databases are filled once in initTestCase
// and shared by the rows, which search but do not write. Expected hits are written as indexes in
// the sample list; each test passes check a function that turns an index into a record position,
// so one table serves both sizes. Because hits are indexes, the order of the sample list, the
// insertion order and the spreading formula belong together.
constexpr int ChooserAdres = 2;
constexpr int ChooserQth = 4;
constexpr int ChooserEmail = 8;
constexpr int ChooserRemarks = 9;

// The stations every case searches; positions below are indexes in this list.
QList<Station> sampleStations()
{
    // The fifth argument names the column that receives the fourth. Without it the station has
    // just call, naam and qth, and no key for another column.
    auto s = [](const QString &call, const QString &naam, const QString &qth = QString(),
                const QString &other = QString(), const QString &otherColumn = QString()) {
        Station station{{"call", call}, {"naam", naam}, {"qth", qth}};
        if (!otherColumn.isEmpty())
            station.insert(otherColumn, other);
        return station;
    };
    // Add new stations at the end, since inserting one in between shifts the indexes in the table.
    // Several entries are near misses for others: 6 and 13 would match A_B if the underscore were
    // a wildcard, 7 would match "0% Z" if the percent sign were one, and 14 repeats the call of 0.
    return {
        s("PA3ABC", "JAN", "UTRECHT", "Dorpsstraat 1", "adres"),          // 0
        s("pd3abc", "jan", "utrecht", "jan@example.nl", "email"),         // 1
        s("PE1JAN", "JANSEN", "ZOETERMEER", "o'brien@example.nl", "email"), // 2
        s("PA0OB", "O'BRIEN", "'S-HERTOGENBOSCH"),                         // 3
        s("PA1PC", "100% ZEKER", "AMSTERDAM", "50% korting", "byzonderheden"), // 4
        s("PA2US", "A_B", "DEN HELDER"),                                   // 5
        s("PA3AXB", "AXB", "DEN HAAG"),                                    // 6
        s("PA4Z", "1000 ZEKER", "AMSTERDAM"),                              // 7
        s("PAË1", "ZOË", "ËINDHOVEN"),                                     // 8
        s("PB5ZO", "zoë", "eindhoven"),                                    // 9
        s("PC6EM", "🙂 SMILE", "ZWOLLE", "QRP 🙂📻", "byzonderheden"),     // 10
        s("PD7BL", "  BLANK  ", " ALMERE "),                               // 11
        s("PD8ST", "STER*", "ASSEN"),                                      // 12
        s("PE9BS", "A\\B", "BREDA"),                                       // 13
        s("PA3ABC", "DUBBEL", "UTRECHT"),                                  // 14
        s("ON4AB", "ÉMILE", "GENT", "Rue de l'Église 3", "adres"),         // 15
    };
}

// A station that no search text in the table matches: only Y, W, 9 and '-'.
Station fillerStation(int i)
{
    QString code;
    // Writes i in binary, lowest bit first, with Y for 1 and W for 0, so each i gets its own code:
    // 6 becomes WYY, giving the call 9YWYY and WYY-W in the other columns. The isEmpty test lets 0
    // still produce one letter, W.
    for (int n = i; n > 0 || code.isEmpty(); n /= 2)
        code += n % 2 ? QLatin1Char('Y') : QLatin1Char('W');
    Station station;
    // Every column is filled, so a search in any of them has to pass over real text. A new search
    // text must therefore hold at least one character other than Y, W, 9 and '-'.
    for (const QString &column : store::qrzColumns())
        station.insert(column, column == QLatin1String("call") ? QStringLiteral("9Y") + code : code + QStringLiteral("-W"));
    return station;
}

// Must stay above the position of the last sample, now 5 + 15 * 617 = 9260. There is room for 17
// samples; an 18th would fall at 10494 and be left out without a message.
constexpr int LargeCount = 10000;
constexpr int Spread = 617;   // sample station k lies at position 5 + k * Spread of the large file

} // namespace

// One object covers one backend. Qt Test calls initTestCase first, then each test once per table
// row, then cleanupTestCase.
class SearchRulesTest : public QObject {
    Q_OBJECT

public:
    explicit SearchRulesTest(store::Backend backend) : backend(backend) {}

private:
    store::Backend backend;
    // Used in the SQLite run. Declared before the databases, so the folders are removed after the
    // databases have been destroyed.
    QTemporaryDir smallDir, largeDir;
    std::unique_ptr<store::Database> smallDb, largeDb;
    std::unique_ptr<testsupport::FakePlatform> fakes;

    // The inverse of the placement in initTestCase, so the 5 has to change in both. Positions rise
    // with the index, which keeps hits listed in ascending order ascending in the large file too.
    static int largePosition(int sample) { return 5 + sample * Spread; }

    // The QFETCH lines read the current row of whichever test calls this. A failing QCOMPARE or
    // QVERIFY returns from check alone, so a caller should do nothing after it that relies on
    // success.
    void check(store::Database &db, const std::function<int(int)> &place)
    {
        QFETCH(int, chooser);
        QFETCH(QString, text);
        QFETCH(bool, partial);
        QFETCH(QList<int>, hits);

        Directory d(db);
        // Starts on a known station away from the first record, 3 in the small file and 1856 in
        // the large one, so that a search without hits can be seen to return there.
        const int before = place(3);
        QVERIFY(d.records().moveTo(before));
        const SearchResult result = d.search(chooser, text, partial);

        QList<int> expected;
        for (int sample : hits)
            expected << place(sample);
        QCOMPARE(QList<int>(result.positions.cbegin(), result.positions.cend()), expected);
        // The partial flag matters here just for callsigns: the other columns are searched by
        // "contains" although their rows pass false.
        const bool exact = chooser == ChooserCall && !partial;
        // An equal-callsign search moves to its station without listing lines; the other searches
        // give one line per hit.
        QCOMPARE(result.lineCount(), exact ? 0 : expected.size());
        for (int i = 0; i < result.lineCount(); ++i) {
            const QList<Station> samples = sampleStations();
            const Station &station = samples.at(hits.at(i));
            // The line carries the position in the searched database but the texts of the sample,
            // so a right position with another station's data still fails.
            QCOMPARE(result.line(i).toString(),
                     resultLine(expected.at(i), station.value("call"), station.value("naam"), station.value("qth")));
        }
        // The first hit (exact) or the last one (pattern) is current; with
        // no hit the station shown before comes back.
        const int current = expected.isEmpty() ? before : exact ? expected.first() : expected.last();
        QCOMPARE(d.records().position(), current);
    }

private slots:
    void initTestCase()
    {
        fakes = std::make_unique<testsupport::FakePlatform>();
        if (backend == store::Backend::Server) {
            smallDb = testsupport::openClub(testsupport::freshClubDatabase(QStringLiteral("nv_rules_small")));
            largeDb = testsupport::openClub(testsupport::freshClubDatabase(QStringLiteral("nv_rules_large")));
        } else {
            smallDb = openDatabase(smallDir.path());
            largeDb = openDatabase(largeDir.path());
        }
        // Both must be open before they are dereferenced below. A failure here makes Qt Test skip
        // the tests.
        QVERIFY(smallDb && largeDb);
        insertStations(*smallDb, sampleStations());

        QList<Station> large;
        const QList<Station> samples = sampleStations();
        for (int i = 0; i < LargeCount; ++i) {
            const int offset = i - 5;
            // Position 1856 gives offset 1851 = 3 * 617, so sample 3 goes there. The size test
            // leaves later multiples, such as 5 + 16 * 617 = 9877, to filler stations.
            if (offset >= 0 && offset % Spread == 0 && offset / Spread < samples.size())
                large << samples.at(offset / Spread);
            else
                large << fillerStation(i);
        }
        insertStations(*largeDb, large);
    }

    void cleanupTestCase()
    {
        // The databases close while the fake platform still exists. Left to the destructor the
        // order would be reversed, as fakes is declared last.
        smallDb.reset();
        largeDb.reset();
        fakes.reset();
    }

    // Qt Test pairs this with the test of the same name without _data. The column names and types
    // must match the QFETCH lines in check.
    void searchFindsTheSameStationsInOrder_data()
    {
        QTest::addColumn<int>("chooser");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<QList<int>>("hits");

        // Equal callsign: ASCII letter case ignored, the first of two equal calls.
        QTest::newRow("call equals, lower case") << ChooserCall << "pa3abc" << false << QList<int>{0};
        QTest::newRow("call equals, stored lower") << ChooserCall << "PD3ABC" << false << QList<int>{1};
        QTest::newRow("call equals, no part") << ChooserCall << "PA3AB" << false << QList<int>{};
        QTest::newRow("call equals, blanks count") << ChooserCall << " PA3ABC" << false << QList<int>{};
        // P and A differ in case and are folded, while Ë is identical. The next row changes just
        // the Ë and finds nothing; the "ends with" row for ë1 does find this station.
        QTest::newRow("call equals, same ë") << ChooserCall << "paË1" << false << QList<int>{8};
        QTest::newRow("call equals, other case of ë") << ChooserCall << "PAë1" << false << QList<int>{};
        // If the quote ended the text in a query, the OR part would be true for every station and
        // the search would land on one.
        QTest::newRow("call equals, quote") << ChooserCall << "PA3ABC' OR '1'='1" << false << QList<int>{};
        QTest::newRow("call equals, percent") << ChooserCall << "PA3%" << false << QList<int>{};
        QTest::newRow("call equals, underscore") << ChooserCall << "PA3AB_" << false << QList<int>{};

        // Callsign ends with.
        QTest::newRow("call ends with") << ChooserCall << "ABC" << true << QList<int>{0, 1, 14};
        QTest::newRow("call ends with, middle letters") << ChooserCall << "3AB" << true << QList<int>{};
        QTest::newRow("call ends with, lower case") << ChooserCall << "jan" << true << QList<int>{2};
        // As a wildcard the underscore would find 0, 1, 4 and 14, the calls ending in any
        // character and a C.
        QTest::newRow("call ends with, underscore") << ChooserCall << "_C" << true << QList<int>{};
        QTest::newRow("call ends with, percent") << ChooserCall << "%" << true << QList<int>{};
        QTest::newRow("call ends with, ë in other case") << ChooserCall << "ë1" << true << QList<int>{8};
        QTest::newRow("call ends with, whole call") << ChooserCall << "PE9BS" << true << QList<int>{13};

        // Column contains.
        QTest::newRow("naam contains, both cases") << ChooserNaam << "JAN" << false << QList<int>{0, 1, 2};
        QTest::newRow("naam contains, lower text") << ChooserNaam << "jans" << false << QList<int>{2};
        QTest::newRow("naam contains, quote") << ChooserNaam << "O'B" << false << QList<int>{3};
        QTest::newRow("naam contains, quote alone") << ChooserNaam << "'" << false << QList<int>{3};
        QTest::newRow("naam contains, percent is plain") << ChooserNaam << "0% Z" << false << QList<int>{4};
        QTest::newRow("naam contains, percent alone") << ChooserNaam << "%" << false << QList<int>{4};
        QTest::newRow("naam contains, underscore is plain") << ChooserNaam << "A_B" << false << QList<int>{5};
        QTest::newRow("naam contains, underscore alone") << ChooserNaam << "_" << false << QList<int>{5};
        QTest::newRow("naam contains, asterisk is plain") << ChooserNaam << "R*" << false << QList<int>{12};
        QTest::newRow("naam contains, backslash is plain") << ChooserNaam << "\\" << false << QList<int>{13};
        QTest::newRow("naam contains, ë in both cases") << ChooserNaam << "ZOË" << false << QList<int>{8, 9};
        QTest::newRow("naam contains, é in other case") << ChooserNaam << "émi" << false << QList<int>{15};
        QTest::newRow("naam contains, emoji") << ChooserNaam << "🙂" << false << QList<int>{10};
        QTest::newRow("naam contains, blanks count") << ChooserNaam << " BLANK " << false << QList<int>{11};
        QTest::newRow("naam contains, leading blanks") << ChooserNaam << "  B" << false << QList<int>{11};
        // Would find JANSEN if blanks were dropped from the text.
        QTest::newRow("naam contains, blanks inside") << ChooserNaam << "N S" << false << QList<int>{};
        QTest::newRow("naam contains, whole name") << ChooserNaam << "DUBBEL" << false << QList<int>{14};
        QTest::newRow("naam contains, nothing") << ChooserNaam << "QQQ" << false << QList<int>{};
        QTest::newRow("naam contains, longer than any") << ChooserNaam << "JANSENJANSENJANSEN" << false << QList<int>{};
        QTest::newRow("place contains, two letters") << ChooserQth << "EN" << false
                                                     << QList<int>{3, 5, 6, 8, 9, 12, 15};
        QTest::newRow("place contains, quote first") << ChooserQth << "'S-" << false << QList<int>{3};
        QTest::newRow("place contains, blank at the end") << ChooserQth << "ALMERE " << false << QList<int>{11};
        QTest::newRow("address contains, lower data") << ChooserAdres << "STRAAT" << false << QList<int>{0};
        QTest::newRow("address contains, quote and É") << ChooserAdres << "L'ÉGL" << false << QList<int>{15};
        QTest::newRow("e-mail contains") << ChooserEmail << "JAN@EX" << false << QList<int>{1};
        QTest::newRow("e-mail contains, quote") << ChooserEmail << "O'BRIEN@" << false << QList<int>{2};
        QTest::newRow("remarks contain, percent") << ChooserRemarks << "50%" << false << QList<int>{4};
        QTest::newRow("remarks contain, two emoji") << ChooserRemarks << "🙂📻" << false << QList<int>{10};
        QTest::newRow("remarks contain, text and emoji") << ChooserRemarks << "p 🙂📻" << false << QList<int>{10};
        // Station 9, eindhoven with a plain e, must stay out: case is ignored but the diaeresis is
        // not.
        QTest::newRow("place contains, ë in other case") << ChooserQth << "ëind" << false << QList<int>{8};
    }

    void searchFindsTheSameStationsInOrder()
    {
        check(*smallDb, [](int sample) { return sample; });
    }

    // The large run reuses the whole table, so a row added above is tested on both sizes.
    void searchFindsTheSameStationsInOrderAmongTenThousand_data() { searchFindsTheSameStationsInOrder_data(); }
    void searchFindsTheSameStationsInOrderAmongTenThousand()
    {
        check(*largeDb, [](int sample) { return largePosition(sample); });
    }
};

// Written out because the test class needs a backend argument, which QTEST_MAIN cannot pass. Each
// run has its own block, so the first object and its folders are gone before the second starts.
// Failures are added up, and a failure in either run makes the exit code nonzero.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    int failures = 0;
    {
        SearchRulesTest onFile(store::Backend::Sqlite);
        failures += QTest::qExec(&onFile, argc, argv);
    }
    {
        SearchRulesTest onServer(store::Backend::Server);
        failures += QTest::qExec(&onServer, argc, argv);
    }
    return failures;
}
#include "test_searchrules.moc"
