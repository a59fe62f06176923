/*
 * Runs the station directory against a real database file: look-up, searches at once and streamed,
 * saving, deleting and the report of store errors. Before each test init() sets up the fake
 * platform and a new database; the test then fills the table through open() and works on the
 * Directory it returns. Positions count from 0 in the order the stations were listed. A streamed
 * search gets the path of the file instead of the open database, and its signals arrive through
 * the event loop. cleanup() takes everything down in the opposite order.
 */
#include "directory/directory.h"
#include "directory/searchchooser.h"
#include "directory/searchrun.h"
#include "fakeplatform.h"
#include "stations.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace directory;

// The temporary folder is made once and serves all tests of the class; the database, the directory
// and the fakes are new for each test.
class DirectoryTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<store::Database> db;
    std::unique_ptr<testsupport::FakePlatform> fakes;

    // The stations go in before the Directory is made on the database. The reference holds until
    // cleanup() or a second open(), and a second call would add its stations to those already in
    // the table.
    Directory &open(const QList<Station> &stations)
    {
        insertStations(*db, stations);
        directory_ = std::make_unique<Directory>(*db);
        return *directory_;
    }
    std::unique_ptr<Directory> directory_;

    static Station station(const QString &call, const QString &naam, const QString &qth = QString())
    {
        return {{"call", call}, {"naam", naam}, {"qth", qth}};
    }

private slots:
    void init()
    {
        // The fakes stand before the database opens and go after it closes, so messages raised in
        // between can land in them.
        fakes = std::make_unique<testsupport::FakePlatform>();
        // The folder still holds the file of the test before; left there, its stations would shift
        // the positions expected here. cleanup() has already closed it.
        QFile::remove(dir.filePath(store::DatabaseFileName));
        db = openDatabase(dir.path());
        // When this fails, Qt Test skips the test function, so no test runs on a null database.
        QVERIFY(db);
    }
    void cleanup()
    {
        // The Directory works on *db, so it has to go first.
        directory_.reset();
        db.reset();
        fakes.reset();
    }

    void lookUpIgnoresCaseAndTrimsTheGrid()
    {
        Directory &d = open({station("PA1AA", "ANNA"),
                             {{"call", "PA3ABC"}, {"naam", "JAN"}, {"qth", "UTRECHT"}, {"grid", " JO22ob "},
                              {"byzonderheden", "QRP"}},
                             station("PA9ZZ", "ZUS")});
        // The call is stored in capitals and asked in small letters. The grid comes back without
        // the blanks around it but with its own mix of capitals and small letters.
        const StationLookup found = d.lookUpCall(QStringLiteral("pa3abc"));
        QVERIFY(found.found);
        QCOMPARE(found.naam, QStringLiteral("JAN"));
        QCOMPARE(found.qth, QStringLiteral("UTRECHT"));
        QCOMPARE(found.grid, QStringLiteral("JO22ob"));
        QCOMPARE(found.byzonderheden, QStringLiteral("QRP"));
        // The look-up also moves the records to the station found, here the middle one of three.
        QCOMPARE(d.records().position(), 1);
        QVERIFY(d.hasLookupSinceWindowClosed());

        // The beginning of a stored call is not enough: PA3AB must not find PA3ABC.
        const StationLookup missing = d.lookUpCall(QStringLiteral("PA3AB"));
        QVERIFY(!missing.found);
        QVERIFY(missing.naam.isEmpty());
    }

    void twoStationsWithOneCallTheLowerPositionWins()
    {
        Directory &d = open({station("PA1AA", "ANNA"), station("PD2XY", "EERSTE"), station("PD2XY", "TWEEDE")});
        QCOMPARE(d.lookUpCall(QStringLiteral("PD2XY")).naam, QStringLiteral("EERSTE"));
        QCOMPARE(d.records().position(), 1);
    }

    void searchTextsAreData_data()
    {
        // The chooser numbers follow the order of the search items: 0 call, 1 naam, 8 email, 9
        // byzonderheden. The positions point into the six stations the test inserts.
        QTest::addColumn<int>("chooser");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<int>>("positions");
        QTest::newRow("apostrophe") << 1 << "O'BR" << QVector<int>{1};
        // Read as an SQL wildcard, the percent sign would also take in "1000 km" at position 0.
        QTest::newRow("percent sign") << 9 << "100%" << QVector<int>{2};
        // Read as a wildcard for one character, the underscore would also find "AXB" at position
        // 5.
        QTest::newRow("underscore") << 9 << "A_B" << QVector<int>{3};
        QTest::newRow("e-mail in upper case") << 8 << "PIET@EXAMPLE" << QVector<int>{0};
        QTest::newRow("exact call with a quote") << 0 << "PA'1" << QVector<int>{4};
    }
    void searchTextsAreData()
    {
        QFETCH(int, chooser);
        QFETCH(QString, text);
        QFETCH(QVector<int>, positions);
        Directory &d = open({{{"call", "PA1AA"}, {"email", "piet@example.nl"}, {"byzonderheden", "1000 km"}},
                             station("PA2BB", "SEAN O'BRIEN"),
                             {{"call", "PA3CC"}, {"byzonderheden", "100% QRP"}},
                             {{"call", "PA4DD"}, {"byzonderheden", "A_B en AXB"}},
                             station("PA'1", "QUOTE"),
                             {{"call", "PA5EE"}, {"byzonderheden", "AXB"}}});
        QCOMPARE(d.search(chooser, text, false).positions, positions);
        // A quote that broke the SQL statement would show up as a message here.
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    void partialCallMatchesTheEndOnly()
    {
        // "abc" ends the calls at 0 and 2; PD0ABCX at 1 has it in the middle and stays out.
        Directory &d = open({station("PA3ABC", "EIND"), station("PD0ABCX", "MIDDEN"), station("ON4ABC", "OOK")});
        const SearchResult result = d.search(ChooserCall, QStringLiteral("abc"), true);
        QCOMPARE(result.positions, (QVector<int>{0, 2}));
        // Without the partial flag the whole call is compared, and no station is called just ABC.
        QVERIFY(!d.search(ChooserCall, QStringLiteral("ABC"), false).found());
    }

    void patternSearchListsInOrderAndStaysOnTheLast()
    {
        Directory &d = open({station("PA1AA", "JAN", "Utrecht"), station("PA2BB", "PIET", "Ede"),
                             station("PA3CC", "JANNIE", "Den Haag")});
        // Starts on PIET, which does not match, so ending on position 2 is the work of the search.
        d.records().moveTo(1);
        const SearchResult result = d.search(ChooserNaam, QStringLiteral("jan"), false);
        QCOMPARE(result.positions, (QVector<int>{0, 2}));
        // The number in front is the station's position, not a count of the lines: the second line
        // says 0002. The place is shown in capitals though stored as "Den Haag".
        QCOMPARE(result.lines(), (QStringList{"0000 | PA1AA   | JAN                    | UTRECHT",
                                            "0002 | PA3CC   | JANNIE                 | DEN HAAG"}));
        QCOMPARE(d.records().position(), 2);
    }

    // The search the results window streams finds what the search read at
    // once finds, line for line, for every chooser item; rows removed before
    // it keep the positions right.
    void streamedResultsEqualTheOneShotSearch_data()
    {
        QTest::addColumn<int>("chooser");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("partial");
        QTest::newRow("call ends with") << int(ChooserCall) << "7" << true;
        QTest::newRow("naam, common") << 1 << "NAAM" << false;
        QTest::newRow("naam, rare (index)") << 1 << "NAAM 1234" << false;
        // As contained text this fits Straat 1 and Straat 10 to 19, eleven of the forty streets.
        QTest::newRow("adres") << 2 << "STRAAT 1" << false;
        QTest::newRow("postcode") << 3 << "12" << false;
        QTest::newRow("qth, accents") << 4 << "ZOË" << false;
        QTest::newRow("grid") << 5 << "JO22" << false;
        QTest::newRow("land, every station") << 6 << "NEDERLAND" << false;
        QTest::newRow("telefoon") << 7 << "06-1" << false;
        QTest::newRow("email") << 8 << "@EXAMPLE" << false;
        QTest::newRow("byzonderheden, none") << 9 << "NIEMAND" << false;
        QTest::newRow("quote in the text") << 1 << "O'B" << false;
    }
    void streamedResultsEqualTheOneShotSearch()
    {
        QFETCH(int, chooser);
        QFETCH(QString, text);
        QFETCH(bool, partial);
        QList<Station> stations;
        // The remainders spread the values over the table: O'BRIEN comes at 3, 503 and so on up to
        // 2503, Zoëterwoude at every seventh station, and the country is the same for all.
        for (int i = 0; i < 3000; ++i)
            stations << Station{{"call", QStringLiteral("PA%1X").arg(i)},
                                {"naam", i % 500 == 3 ? QStringLiteral("O'BRIEN %1").arg(i) : QStringLiteral("NAAM %1").arg(i)},
                                {"adres", QStringLiteral("Straat %1").arg(i % 40)},
                                {"postcode", QStringLiteral("%1 AB").arg(1000 + i)},
                                {"qth", i % 7 == 0 ? QStringLiteral("Zoëterwoude") : QStringLiteral("Plaats %1").arg(i % 90)},
                                {"grid", i % 8 == 0 ? QStringLiteral("JO22ab") : QStringLiteral("JO33cd")},
                                {"land", QStringLiteral("Nederland")},
                                {"telefoon", QStringLiteral("06-%1").arg(i)},
                                {"email", QStringLiteral("st%1@example.nl").arg(i)}};
        Directory &d = open(stations);
        QSqlQuery query(db->sql());
        // The gaps mean that a position can no longer be worked out from the id.
        QVERIFY(query.exec(QStringLiteral("DELETE FROM qrz WHERE id % 11 = 0")));
        // The rows were deleted by a separate query, past the records object, so it has to drop
        // the keys it holds before it is searched.
        d.records().forgetKeys();
        const SearchResult once = d.search(chooser, text, partial);

        SearchRun run(db->path(), chooser, text, partial);
        SearchResult streamed;
        int batches = 0;
        // Connected before start(), so the first batch is not missed. Each take() hands over the
        // lines gathered since the one before, and appending them rebuilds the whole result.
        connect(&run, &SearchRun::linesReady, this, [&] {
            streamed.append(run.take());
            ++batches;
        });
        QSignalSpy finished(&run, &SearchRun::finished);
        run.start();
        // wait() runs the event loop in which linesReady is delivered; it gives up after ten
        // seconds.
        QVERIFY(finished.wait(10000));
        QCOMPARE(run.error(), QString());
        QCOMPARE(streamed.positions, once.positions);
        QCOMPARE(streamed.lines(), once.lines());
        // linesSoFar() still counts the lines that take() has already handed out.
        QCOMPARE(run.linesSoFar(), once.lineCount());
        // A search with matches has to report at least one batch; one without may report none.
        QVERIFY(batches >= (once.found() ? 1 : 0));
    }

    void aCancelledSearchStopsAndChangesNothing()
    {
        QList<Station> stations;
        // Every station matches "NAAM", so a search that ran to its end would give 20000 lines.
        for (int i = 0; i < 20000; ++i)
            stations << station(QStringLiteral("PA%1").arg(i), QStringLiteral("NAAM %1").arg(i));
        open(stations);
        const QString path = db->path();
        const auto hash = [&path] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        };
        const QByteArray before = hash();
        SearchRun run(path, ChooserNaam, QStringLiteral("NAAM"), false);
        QSignalSpy finished(&run, &SearchRun::finished);
        QSignalSpy cancelled(&run, &SearchRun::cancelled);
        QSignalSpy lines(&run, &SearchRun::linesReady);
        run.start();
        // No event loop runs between start() and the checks below: cancel() itself has to stop the
        // search and emit cancelled before it returns.
        run.cancel();
        QVERIFY(!run.isRunning());
        QCOMPARE(cancelled.size(), 1);
        // Lines gathered before the cancel may still be taken, but not the full result. This also
        // empties the run for the check further down.
        const qsizetype taken = run.take().lineCount();
        QVERIFY(taken < 20000);
        // Lets the event loop turn, so a signal still queued from the search would be delivered
        // and counted.
        QTest::qWait(100);
        // Nothing more is told after the cancel, and the file is as it was.
        QCOMPARE(finished.size(), 0);
        QCOMPARE(lines.size(), 0);
        QCOMPARE(run.take().lineCount(), 0);
        QCOMPARE(hash(), before);
    }

    void noMatchReturnsToTheStationShownBefore_data()
    {
        QTest::addColumn<int>("chooser");
        QTest::addColumn<bool>("partial");
        QTest::newRow("exact") << ChooserCall << false;
        QTest::newRow("partial call") << ChooserCall << true;
        QTest::newRow("column contains") << 4 << false;
    }
    void noMatchReturnsToTheStationShownBefore()
    {
        QFETCH(int, chooser);
        QFETCH(bool, partial);
        Directory &d = open({station("PA1AA", "JAN"), station("PA2BB", "PIET"), station("PA3CC", "KEES")});
        d.records().moveTo(1);
        // The edit is not saved by the test. It has to be in the table after the search, which
        // shows that the search stores a pending change before it moves away.
        d.records().setValue(QStringLiteral("naam"), QStringLiteral("PIETJE"));
        QVERIFY(!d.search(chooser, QStringLiteral("XYZ"), partial).found());
        QCOMPARE(d.records().position(), 1);
        QCOMPARE(storedValue(*db, 1, QStringLiteral("naam")), QStringLiteral("PIETJE"));
    }

    void searchKeepsANewStationBeforeRemembering()
    {
        Directory &d = open({station("PA1AA", "JAN"), station("PA2BB", "PIET")});
        // A station being added has no place in the table to return to. The search has to store it
        // first, which gives count 3 and position 2, and then come back to it.
        d.records().addNew();
        d.records().setValue(QStringLiteral("call"), QStringLiteral("PA9NEW"));
        QVERIFY(!d.search(ChooserNaam, QStringLiteral("XYZ"), false).found());
        QCOMPARE(d.records().count(), 3);
        QCOMPARE(d.records().position(), 2);
        QCOMPARE(d.records().text(QStringLiteral("call")), QStringLiteral("PA9NEW"));
    }

    void saveShowsTheStationLastWritten()
    {
        Directory &d = open({station("PA1AA", "JAN"), station("PA2BB", "PIET")});
        d.records().addNew();
        d.records().setValue(QStringLiteral("call"), QStringLiteral("PA9NEW"));
        // The new station is stored behind the two others and shown there, at position 2.
        QVERIFY(d.save());
        QCOMPARE(d.records().position(), 2);
        QCOMPARE(storedValue(*db, 2, QStringLiteral("call")), QStringLiteral("PA9NEW"));

        // Saving an unchanged station keeps it shown.
        d.records().moveTo(0);
        QVERIFY(d.save());
        QCOMPARE(d.records().position(), 0);
    }

    void deleteMovesToTheLastStation()
    {
        Directory &d = open({station("PA1AA", "JAN"), station("PA2BB", "PIET"), station("PA3CC", "KEES")});
        d.records().moveTo(0);
        QVERIFY(!d.isLastStation());
        // With PA1AA gone, PA2BB moves up to 0 and PA3CC to 1. The last station is shown, not the
        // neighbour of the removed one.
        d.removeShown();
        QCOMPARE(d.records().count(), 2);
        QCOMPARE(d.records().position(), 1);
        QCOMPARE(d.records().text(QStringLiteral("call")), QStringLiteral("PA3CC"));
        d.removeShown();
        QVERIFY(d.isLastStation());
    }

    void storeErrorsAreShown()
    {
        Directory &d = open({station("PA1AA", "JAN"), station("PA2BB", "PIET")});
        QSqlQuery query(db->sql());
        // Takes the table away beneath the open records, so the next move has to fail in the
        // store.
        QVERIFY(query.exec(QStringLiteral("DROP TABLE qrz")));
        d.records().moveNext();
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QVERIFY(fakes->dialogs.messages.first().text.startsWith(QStringLiteral("Data error event hit err:")));
        // Longer than the fixed prefix, so the message also carries text about the error itself.
        QVERIFY(fakes->dialogs.messages.first().text.size() > DataErrorPrefix.size());
        QCOMPARE(fakes->dialogs.messages.first().icon, platform::MessageIcon::None);
    }
};

// A QCoreApplication without a GUI is enough for the event loop the streamed searches need. The
// moc output is included below because the Q_OBJECT class stands in a .cpp file.
QTEST_GUILESS_MAIN(DirectoryTest)
#include "test_directory.moc"
