/*
 * Tests Directory against a real database: looking up calls, searching, saving, deleting and
 * reporting store errors. Each test fills table qrz through open(), which then builds a Directory
 * over it, and checks both the position shown and, where writing matters, the stored row. init()
 * gives every test an empty database and a fake platform that collects messages, so a test can
 * demand that none appeared.
 */
#include "directory/directory.h"
#include "directory/searchchooser.h"
#include "fakeplatform.h"
#include "stations.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace directory;

class DirectoryTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<store::Database> db;
    std::unique_ptr<testsupport::FakePlatform> fakes;

    // The stations go in before the Directory is made, so it finds them when it first reads the
    // table. The reference stays good until cleanup() or the next open().
    Directory &open(const QList<Station> &stations)
    {
        insertStations(*db, stations);
        directory_ = std::make_unique<Directory>(*db);
        return *directory_;
    }
    // Declared after db, so it is also destroyed before the database it refers to.
    std::unique_ptr<Directory> directory_;

    static Station station(const QString &call, const QString &naam, const QString &qth = QString())
    {
        return {{"call", call}, {"naam", naam}, {"qth", qth}};
    }

private slots:
    void init()
    {
        fakes = std::make_unique<testsupport::FakePlatform>();
        // The folder is shared by all tests of the class, so the file left by the previous test is
        // removed before a new one is opened.
        QFile::remove(dir.filePath(store::DatabaseFileName));
        db = openDatabase(dir.path());
        QVERIFY(db);
    }
    void cleanup()
    {
        // The Directory refers to the database, so it goes first; the fakes go last and can still
        // take a message while the others close.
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
        const StationLookup found = d.lookUpCall(QStringLiteral("pa3abc"));
        QVERIFY(found.found);
        QCOMPARE(found.naam, QStringLiteral("JAN"));
        QCOMPARE(found.qth, QStringLiteral("UTRECHT"));
        QCOMPARE(found.grid, QStringLiteral("JO22ob"));
        QCOMPARE(found.byzonderheden, QStringLiteral("QRP"));
        QCOMPARE(d.records().position(), 1);
        QVERIFY(d.hasLookupSinceWindowClosed());

        // PA3AB is the beginning of the stored PA3ABC, so this shows that a lookup compares whole
        // calls. The answer then carries no name.
        const StationLookup missing = d.lookUpCall(QStringLiteral("PA3AB"));
        QVERIFY(!missing.found);
        QVERIFY(missing.naam.isEmpty());
    }

    // Both PD2XY stations match; position 1 is returned and shown, not position 2.
    void twoStationsWithOneCallTheLowerPositionWins()
    {
        Directory &d = open({station("PA1AA", "ANNA"), station("PD2XY", "EERSTE"), station("PD2XY", "TWEEDE")});
        QCOMPARE(d.lookUpCall(QStringLiteral("PD2XY")).naam, QStringLiteral("EERSTE"));
        QCOMPARE(d.records().position(), 1);
    }

    // Characters with a meaning in SQL must be searched as plain text. As a wildcard, the % in
    // 100% would also match "1000 km" at position 0, and the _ in A_B would also match AXB at
    // position 5. The quotes in O'BR and PA'1 must not end the SQL text.
    void searchTextsAreData_data()
    {
        QTest::addColumn<int>("chooser");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<int>>("positions");
        QTest::newRow("apostrophe") << 1 << "O'BR" << QVector<int>{1};
        QTest::newRow("percent sign") << 9 << "100%" << QVector<int>{2};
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
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    // PD0ABCX has ABC in the middle and is left out, so only positions 0 and 2 remain. Without the
    // partial option ABC has to be the whole call, and no station has that.
    void partialCallMatchesTheEndOnly()
    {
        Directory &d = open({station("PA3ABC", "EIND"), station("PD0ABCX", "MIDDEN"), station("ON4ABC", "OOK")});
        const SearchResult result = d.search(ChooserCall, QStringLiteral("abc"), true);
        QCOMPARE(result.positions, (QVector<int>{0, 2}));
        QVERIFY(!d.search(ChooserCall, QStringLiteral("ABC"), false).found());
    }

    // Name search matches anywhere in the text and ignores case: jan finds JAN and JANNIE. The
    // search ends on the last match, position 2, although position 1 was shown before.
    void patternSearchListsInOrderAndStaysOnTheLast()
    {
        Directory &d = open({station("PA1AA", "JAN", "Utrecht"), station("PA2BB", "PIET", "Ede"),
                             station("PA3CC", "JANNIE", "Den Haag")});
        d.records().moveTo(1);
        const SearchResult result = d.search(ChooserNaam, QStringLiteral("jan"), false);
        QCOMPARE(result.positions, (QVector<int>{0, 2}));
        QCOMPARE(result.lines(), (QStringList{"0000 | PA1AA   | JAN                    | UTRECHT",
                                            "0002 | PA3CC   | JANNIE                 | DEN HAAG"}));
        QCOMPARE(d.records().position(), 2);
    }

    // Covers three kinds of search; chooser 4 is the qth column.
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
        // An edit is still unsaved when the search starts. The search must write it before it
        // moves about, and then come back to position 1.
        d.records().setValue(QStringLiteral("naam"), QStringLiteral("PIETJE"));
        QVERIFY(!d.search(chooser, QStringLiteral("XYZ"), partial).found());
        QCOMPARE(d.records().position(), 1);
        QCOMPARE(storedValue(*db, 1, QStringLiteral("naam")), QStringLiteral("PIETJE"));
    }

    // The new station is stored as the third, at position 2, before the search remembers where to
    // return. Remembering earlier would leave no stored position to go back to.
    void searchKeepsANewStationBeforeRemembering()
    {
        Directory &d = open({station("PA1AA", "JAN"), station("PA2BB", "PIET")});
        d.records().addNew();
        d.records().setValue(QStringLiteral("call"), QStringLiteral("PA9NEW"));
        QVERIFY(!d.search(ChooserNaam, QStringLiteral("XYZ"), false).found());
        QCOMPARE(d.records().count(), 3);
        QCOMPARE(d.records().position(), 2);
        QCOMPARE(d.records().text(QStringLiteral("call")), QStringLiteral("PA9NEW"));
    }

    // After saving a new station the position is 2, the row just added. A save without changes
    // leaves position 0 alone.
    void saveShowsTheStationLastWritten()
    {
        Directory &d = open({station("PA1AA", "JAN"), station("PA2BB", "PIET")});
        d.records().addNew();
        d.records().setValue(QStringLiteral("call"), QStringLiteral("PA9NEW"));
        QVERIFY(d.save());
        QCOMPARE(d.records().position(), 2);
        QCOMPARE(storedValue(*db, 2, QStringLiteral("call")), QStringLiteral("PA9NEW"));

        // Saving an unchanged station keeps it shown.
        d.records().moveTo(0);
        QVERIFY(d.save());
        QCOMPARE(d.records().position(), 0);
    }

    // Removing position 0 of three leaves two, and the last of these, position 1, is shown.
    // Removing that one leaves a single station, for which isLastStation() is true.
    void deleteMovesToTheLastStation()
    {
        Directory &d = open({station("PA1AA", "JAN"), station("PA2BB", "PIET"), station("PA3CC", "KEES")});
        d.records().moveTo(0);
        QVERIFY(!d.isLastStation());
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
        // Dropping the table behind the Directory's back makes its next read fail.
        QVERIFY(query.exec(QStringLiteral("DROP TABLE qrz")));
        d.records().moveNext();
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QVERIFY(fakes->dialogs.messages.first().text.startsWith(QStringLiteral("Data error event hit err:")));
        // Longer than the fixed prefix, so the message also carries the error's own text.
        QVERIFY(fakes->dialogs.messages.first().text.size() > DataErrorPrefix.size());
        QCOMPARE(fakes->dialogs.messages.first().icon, platform::MessageIcon::None);
    }
};

// No widgets are made here, so an application object without a display is enough. The moc file is
// included because the Q_OBJECT class stands in this source file.
QTEST_GUILESS_MAIN(DirectoryTest)
#include "test_directory.moc"
