/*
 * Exercises the path of a member list from raw bytes to stored stations, along with round dates,
 * attendance counts and CSV writing. An import runs in steps: planMemberImport decodes the bytes
 * and checks them against the known stations, memberChanges picks what to store,
 * applyStationChanges writes it, and readStations shows the outcome. Tests of plain functions feed
 * them literals, while tests that need stations must call open() first, because the helpers work
 * on the shared db. Qt Test runs init and cleanup around each data row, so a row starts with an
 * empty directory and no open database.
 */
#include "fakeplatform.h"
#include "history/attendance.h"
#include "history/csv.h"
#include "history/memberimport.h"
#include "history/rounddate.h"
#include "store/checkinstore.h"
#include "store/database.h"
#include "store/historystore.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using history::readRoundDate;

namespace {

// Bit i of listening belongs to calls[i]: 0b100 marks the third call as listening and the first
// two as taking part.
store::RoundCalls round(int number, const QString &datum, const QStringList &calls, quint32 listening = 0)
{
    store::RoundCalls r;
    // The id differs from the number on purpose of the turn lookup: a table of turns is keyed by
    // id, so round 2 is found under 20, and mixing up the two would lose its turns.
    r.id = number * 10;
    r.number = number;
    r.datum = datum;
    for (int i = 0; i < calls.size(); ++i)
        r.calls[i] = calls.at(i);
    r.listening = listening;
    return r;
}

// Relies on the call being the first column of a station row. The order of the rows is kept, so a
// comparison with this list also checks the order in which readStations returns them.
QStringList stationCalls(const QVector<store::StationRow> &stations)
{
    QStringList calls;
    for (const auto &s : stations)
        calls << s.values.at(0);
    return calls;
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Declared after dir, so that default destruction also closes the database before the
    // directory under it is removed.
    std::unique_ptr<store::Database> db;

    // Creates the database file on the first call and reopens the same file on a later call within
    // one test. The new database is opened before the assignment releases the old one, so a test
    // that wants a real close and reopen resets db itself first. A failure ends the whole run
    // through qFatal, because QVERIFY returns without a value and cannot be used in a function
    // that returns a reference.
    store::Database &open()
    {
        QString error;
        db = store::Database::open(dir->filePath(store::DatabaseFileName), &error);
        if (!db)
            qFatal("%s", qPrintable(error));
        return *db;
    }

    // Writes with plain SQL, past the checks and upper-casing of an import, so a test can store
    // values such as "=1+1" as they are. It needs an open database. A failing QVERIFY here marks
    // the test as failed but returns from this helper alone; the calling test runs on.
    void addStation(const QString &call, const QString &naam, const QString &telefoon = QString())
    {
        QSqlQuery q(db->sql());
        q.prepare("INSERT INTO qrz (\"call\", naam, telefoon, land) VALUES (?, ?, ?, 'NEDERLAND')");
        q.addBindValue(call);
        q.addBindValue(naam);
        // Qt binds a null QString as SQL NULL. The default argument is null, so it is turned into
        // an empty string to store an empty phone number instead.
        q.addBindValue(telefoon.isNull() ? QStringLiteral("") : telefoon);
        QVERIFY(q.exec());
    }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        // The database closes before its directory goes: the temporary directory cannot be removed
        // on every platform while a file in it is open.
        db.reset();
        dir.reset();
    }

    // Rows that must not be read expect a null QDate. The others fix how doubtful forms are taken,
    // whatever the language of the month name.
    void roundDatesAreRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("the program's own") << "woensdag 16 december 2026" << QDate(2026, 12, 16);
        QTest::newRow("two-digit day") << "maandag 03 februari 2025" << QDate(2025, 2, 3);
        QTest::newRow("capitals and blanks") << "  Zondag  9 MAART 2025 " << QDate(2025, 3, 9);
        QTest::newRow("without weekday") << "16 december 2026" << QDate(2026, 12, 16);
        QTest::newRow("short month") << "16 dec 2026" << QDate(2026, 12, 16);
        QTest::newRow("dutch short month") << "3 mrt 2025" << QDate(2025, 3, 3);
        QTest::newRow("english") << "Wednesday 16 December 2026" << QDate(2026, 12, 16);
        QTest::newRow("english month first") << "Wednesday, December 16, 2026" << QDate(2026, 12, 16);
        QTest::newRow("german") << "Mittwoch, 16. Dezember 2026" << QDate(2026, 12, 16);
        QTest::newRow("dashes, day first") << "16-12-2026" << QDate(2026, 12, 16);
        // Both numbers could be a month; day first makes this 3 February and not 2 March.
        QTest::newRow("slashes, day first") << "3/2/2025" << QDate(2025, 2, 3);
        QTest::newRow("dots") << "16.12.2026" << QDate(2026, 12, 16);
        QTest::newRow("iso") << "2026-12-16" << QDate(2026, 12, 16);
        QTest::newRow("iso with time") << "2026-12-16 19:30:00" << QDate(2026, 12, 16);
        // A day that does not exist is refused, not carried over into 3 March.
        QTest::newRow("impossible day") << "dinsdag 31 februari 2025" << QDate();
        QTest::newRow("no year") << "woensdag 16 december" << QDate();
        // The century is not filled in: without four digits for the year there is no date.
        QTest::newRow("two-digit year") << "16-12-26" << QDate();
        QTest::newRow("rubbish") << "gisteren" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void roundDatesAreRead()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const std::optional<QDate> date = readRoundDate(text);
        // An empty optional becomes the null QDate that the unreadable rows expect, so one
        // comparison serves both kinds of row.
        QCOMPARE(date.value_or(QDate()), expected);
    }

    // A round counts as only listened in when every slot of the call listened.
    void listenedRoundsCountOnlyRoundsOfListeningAlone()
    {
        // PA9LIS listens in round 1 and with both slots in round 3. In round 2 its slot 1 listens
        // but slot 2, in lower case, takes part, so that round is not a listened one: 3 rounds, 2
        // listened. Round 4 has no readable date and stays out of both counts, otherwise there
        // would be 4 and 3.
        const QVector<store::RoundCalls> rounds = {
            round(1, "maandag 03 februari 2025", {"PA0NET", "PA9LIS"}, 0b10),
            round(2, "maandag 10 februari 2025", {"PA0NET", "PA9LIS", "pa9lis"}, 0b010),   // also a participant
            round(3, "maandag 17 februari 2025", {"PA0NET", "PA9LIS", "PA9LIS"}, 0b110),   // twice, listening
            round(4, "ergens in maart", {"PA9LIS"}, 0b1),                                  // unreadable: apart
        };
        const history::Attendance a = history::computeAttendance(rounds, QDate(2025, 2, 1), QDate(2025, 3, 31));
        QStringList counts;
        for (const auto &s : a.stations)
            counts << QStringLiteral("%1 %2 %3").arg(s.call).arg(s.rounds).arg(s.listenedRounds);
        QCOMPARE(counts, (QStringList{"PA0NET 3 0", "PA9LIS 3 2"}));
        // Here slots are counted, not stations: round 3 has PA9LIS in two listening slots, which
        // makes 2 listeners beside the single participant PA0NET.
        QCOMPARE(a.rounds.at(2).participants, 1);
        QCOMPARE(a.rounds.at(2).listeners, 2);
    }

    void attendanceOfAPeriodWithAnUnreadableDate()
    {
        // The period runs from 1 February to 31 March, so rounds 2, 3 and 5 count, 1 and 6 fall
        // outside, and 4 is kept apart as undated. "pd1xyz " in round 2 must end up as the same
        // station as PD1XYZ in round 3, despite its case and the blank behind it.
        const QVector<store::RoundCalls> rounds = {
            round(1, "maandag 06 januari 2025", {"PA0NET", "PA3ABC"}),               // before the period
            round(2, "maandag 03 februari 2025", {"PA0NET", "PA3ABC", "pd1xyz "}),
            round(3, "16-02-2025", {"PA0NET", "PD1XYZ", "PA9LIS"}, 0b100),           // PA9LIS listens
            round(4, "ergens in maart", {"PA0NET", "PA3ABC"}),                       // unreadable
            round(5, "maandag 10 maart 2025", {"PB1NET", "PA3ABC"}),
            round(6, "maandag 07 april 2025", {"PA0NET"}),                            // after the period
        };
        // Turns count in the period's rounds only; round 3 keeps none for PA0NET.
        const QHash<qint64, QVector<store::SlotTurns>> turns = {
            {10, {{1, 5, false, false}}},
            {20, {{-1, 0, false, false}, {0, 4, false, false}, {1, 2, false, true}}},
            {30, {{-1, 0, false, false}, {1, 1, true, false}}},
            {40, {{1, 7, false, false}}},
            {50, {{1, 3, false, false}}},
        };
        // The turns are looked up by round id and then by slot, so an entry {1, 2, ...} under 20
        // goes to the call in slot 1 of round 2. Slot -1 matches no call in the list and adds
        // nothing to any station.
        const history::Attendance a = history::computeAttendance(rounds, QDate(2025, 2, 1), QDate(2025, 3, 31), turns);
        QCOMPARE(a.roundsInPeriod, 3);
        QCOMPARE(a.undatedRounds, 1);

        QStringList order;
        for (const auto &s : a.stations)
            order << QStringLiteral("%1 %2 %3 %4..%5 +%6 b%7")
                         .arg(s.call).arg(s.rounds).arg(qRound(s.share * 100))
                         .arg(s.first.toString(Qt::ISODate), s.last.toString(Qt::ISODate)).arg(s.undatedRounds)
                         .arg(s.turns);
        // The share is taken over the 3 dated rounds of the period: 2 of 3 gives 67, 1 of 3 gives
        // 33. PA3ABC has 2 turns from round 2 and 3 from round 5, so b5; the 5 of round 1 and the
        // 7 of round 4 are left out. The undated round shows up as +1 and touches neither share
        // nor dates. More rounds come first, and stations with equal counts stand here in order of
        // call.
        QCOMPARE(order, (QStringList{
                            "PA0NET 2 67 2025-02-03..2025-02-16 +1 b4",
                            "PA3ABC 2 67 2025-02-03..2025-03-10 +1 b5",
                            "PD1XYZ 2 67 2025-02-03..2025-02-16 +0 b1",
                            "PA9LIS 1 33 2025-02-16..2025-02-16 +0 b0",
                            "PB1NET 1 33 2025-03-10..2025-03-10 +0 b0",
                        }));

        QStringList rows;
        for (const auto &r : a.rounds)
            rows << QStringLiteral("%1 %2 %3+%4").arg(r.number)
                        .arg(r.date ? r.date->toString(Qt::ISODate) : history::UnknownDate)
                        .arg(r.participants).arg(r.listeners);
        // The undated round is still listed, but behind the dated ones, so round 4 comes after
        // round 5. PA9LIS appears as the +1 of round 3 and not among its participants.
        QCOMPARE(rows, (QStringList{"2 2025-02-03 3+0", "3 2025-02-16 2+1", "5 2025-03-10 2+0",
                                    "4 datum onbekend 2+0"}));
    }

    void defaultPeriodIsTheLastTwelveMonths()
    {
        // The period includes both its ends, so it starts one day after the same date a year
        // earlier; starting on 16 December would count that day twice in one year.
        QCOMPARE(history::defaultPeriodStart(QDate(2026, 12, 16)), QDate(2025, 12, 17));
    }

    // Comma, semicolon and tab each cause quoting, whichever of them separates the fields, and so
    // do a quote, a line break and a blank at the end. A quote inside is doubled: de "baas"
    // becomes "de ""baas""" with its outer quotes.
    void csvFieldsAreQuotedOnlyWhenNeeded_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "PA3ABC" << "PA3ABC";
        QTest::newRow("comma") << "Zwolle, NL" << "\"Zwolle, NL\"";
        QTest::newRow("quote") << "de \"baas\"" << "\"de \"\"baas\"\"\"";
        QTest::newRow("line break") << "een\r\ntwee" << "\"een\r\ntwee\"";
        QTest::newRow("blank at the end") << "O'Brien " << "\"O'Brien \"";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("semicolon") << "Piet; de tweede" << "\"Piet; de tweede\"";
        QTest::newRow("tab") << "a\tb" << "\"a\tb\"";
    }
    void csvFieldsAreQuotedOnlyWhenNeeded()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(history::csvField(field), written);
        // Quoted the same whatever the separator.
        QCOMPARE(history::csvField(field, ';'), written);
        // The second field makes sure a separator is really written, also after an empty first
        // field. One record must come back, which for the row with a line break means the break
        // did not split it.
        for (QChar separator : {QLatin1Char(','), QLatin1Char(';')}) {
            const auto back = history::parseCsv(history::csvLine({field, "x"}, separator), separator);
            QCOMPARE(back.size(), 1);
            QCOMPARE(back.first().fields, (QStringList{field, "x"}));
        }
    }

    // A cell that begins with =, +, -, @, a tab or a carriage return gets an apostrophe in front,
    // so that a spreadsheet takes it as text and does not calculate it.
    void formulaGuardRoundTripsExactly_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("guarded");
        QTest::newRow("formula") << "=HYPERLINK(\"http://x\")" << "'=HYPERLINK(\"http://x\")";
        QTest::newRow("phone number") << "+31 6 12345678" << "'+31 6 12345678";
        QTest::newRow("minus") << "-5" << "'-5";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab") << "\tx" << "'\tx";
        QTest::newRow("carriage return") << "\rx" << "'\rx";
        // A cell that already looks guarded gets a second apostrophe. Reading back takes off one,
        // which returns '=1; without the second it would come back as =1.
        QTest::newRow("already guarded by hand") << "'=1" << "''=1";
        // An apostrophe before an ordinary letter is no guard, so it is neither doubled on the way
        // out nor removed on the way in.
        QTest::newRow("apostrophe only") << "'t Harde" << "'t Harde";
        QTest::newRow("plain") << "PA3ABC" << "PA3ABC";
        QTest::newRow("empty") << "" << "";
    }
    void formulaGuardRoundTripsExactly()
    {
        QFETCH(QString, cell);
        QFETCH(QString, guarded);
        QCOMPARE(history::guardedCell(cell), guarded);
        QCOMPARE(history::unguardedCell(guarded), cell);
    }

    // A HAM-lijst exported and imported again comes back exactly, guard and all.
    void directoryExportAndImportRoundTripExactly()
    {
        open();
        addStation("PA3ABC", "JAN", "+31 6 12345678");
        addStation("PA1EQ", "=1+1", "-");
        const auto stations = store::readStations(*db);
        const QString csv = history::directoryCsv(stations);
        // The phone number may stand in the middle of a row or at its end, so either a separator
        // or the line end may follow it.
        QVERIFY(csv.contains(";'+31 6 12345678;") || csv.contains(";'+31 6 12345678\r"));
        QSqlQuery q(db->sql());
        QVERIFY(q.exec("DELETE FROM qrz"));
        // No existing stations are passed, so both lines are planned as added. This also shows
        // that the import recognises the column names the export writes in its header.
        const auto plan = history::planMemberImport(history::utf8WithMark(csv), {});
        QCOMPARE(plan.bad.size(), 0);
        QCOMPARE(plan.added.size(), 2);
        QCOMPARE(plan.added[0].values.value("telefoon"), QStringLiteral("+31 6 12345678"));
        QCOMPARE(plan.added[1].values.value("naam"), QStringLiteral("=1+1"));
        QCOMPARE(plan.added[1].values.value("telefoon"), QStringLiteral("-"));
    }

    void memberListsArePlanned_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("added");      // call|naam|qth|land
        QTest::addColumn<QStringList>("existing");   // call
        QTest::addColumn<QStringList>("bad");        // line: reason
        QTest::addColumn<bool>("utf8");

        // Values are upper-cased while the country filled in from the call keeps its own form,
        // Nederland. PA3ABC is in the database, so it lands in existing and not in added.
        QTest::newRow("comma, new and existing")
            << QByteArray("Call,Naam,Woonplaats\r\npa1new,Anna,zwolle\r\nPA3ABC,Jan,Kampen\r\n")
            << QStringList{"PA1NEW|ANNA|ZWOLLE|Nederland"} << QStringList{"PA3ABC"} << QStringList{} << true;
        QTest::newRow("semicolon with quotes and a bad line")
            << QByteArray("Roepletters;Roepnaam;Plaats;Land;Lidnummer\n"
                          "PA1AAA;\"Piet; de tweede\";Delft;;12\n"
                          "PA1BBB;Kees\n"
                          ";Niemand;Ergens;;14\n"
                          "PA1CCC;\"Joke\";Gouda;BELGIE;15\n"
                          "pa1aaa;Dubbel;Delft;;16\n")
            << QStringList{"PA1AAA|PIET; DE TWEEDE|DELFT|Nederland", "PA1CCC|JOKE|GOUDA|BELGIE"} << QStringList{}
            << QStringList{"3: 2 velden in plaats van 5", "4: geen call", "6: PA1AAA staat al op regel 2"} << true;
        // The bytes FC and DC are not valid UTF-8 in these places, so the file is read as
        // Windows-1252 and utf8 is false.
        QTest::newRow("windows-1252")
            << QByteArray("call;naam;qth\r\nDL1XYZ;J\xfcrgen;D\xdcSSELDORF\r\n")
            << QStringList{"DL1XYZ|JÜRGEN|DÜSSELDORF|DUITSLAND"} << QStringList{} << QStringList{} << false;
        QTest::newRow("utf-8 with byte order mark and a line break in a field")
            << QByteArray("\xEF\xBB\xBF" "Call,Naam,Opmerking\r\nPA1ZOE,Zo\xC3\xAB,\"twee\r\nregels\"\r\nPA1X\r\n")
            << QStringList{"PA1ZOE|ZOË||Nederland"} << QStringList{} << QStringList{"4: 1 veld in plaats van 3"}
            << true;
        // A stray quote costs only its own line, wherever a later quote closes it.
        QTest::newRow("quote left open")
            << QByteArray("call,naam\nPA1OK,Ok\nPA1NO,\"open\nPA1LOST,Weg\n")
            << QStringList{"PA1OK|OK||Nederland", "PA1LOST|WEG||Nederland"} << QStringList{}
            << QStringList{"3: aanhalingsteken op regel 3 niet gesloten"} << true;
        QTest::newRow("stray quote closed lines later")
            << QByteArray("call;naam;qth\nPA1A;\"Anna;Delft\nPA1B;Bert;Ede\nPA1C;Cor;Epe\nPA1D;Dirk;Ede\"\nPA1E;Eva;Elst\n")
            << QStringList{"PA1B|BERT|EDE|Nederland", "PA1C|COR|EPE|Nederland", "PA1D|DIRK|EDE\"|Nederland",
                           "PA1E|EVA|ELST|Nederland"}
            << QStringList{} << QStringList{"2: aanhalingsteken op regel 2 niet gesloten"} << true;
        // The length is given in bytes, two for each of the 26 characters, because the zero bytes
        // in UTF-16 would end a plain string early. The same holds for the 23 characters of the
        // next row.
        QTest::newRow("utf-16 with byte order mark")
            << (QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(u"Call;Naam\r\nDL1ABC;Jürgen\r\n"), 2 * 26))
            << QStringList{"DL1ABC|JÜRGEN||DUITSLAND"} << QStringList{} << QStringList{} << false;
        // Spreadsheets save "Unicode text" as UTF-16, often without a mark.
        QTest::newRow("utf-16 little-endian without byte order mark")
            << QByteArray(reinterpret_cast<const char *>(u"Call;Naam\r\nON4ABC;Zoë\r\n"), 2 * 23)
            << QStringList{"ON4ABC|ZOË||BELGIE"} << QStringList{} << QStringList{} << false;
        // \000 takes the three octal digits an escape can have, so the 1 after it stays a
        // character; \01 would be a single byte. The 40 bytes are two lines of 10 characters each.
        QTest::newRow("utf-16 big-endian without byte order mark")
            << QByteArray("\0C\0a\0l\0l\0;\0N\0a\0a\0m\0\n\0L\0X\0001\0A\0B\0;\0J\0a\0n\0\n", 40)
            << QStringList{"LX1AB|JAN||LUXEMBURG"} << QStringList{} << QStringList{} << false;
    }
    void memberListsArePlanned()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, added);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, bad);
        QFETCH(bool, utf8);
        open();
        addStation("PA3ABC", "JAN");
        // The database holds PA3ABC and nothing else, so that is the one call that can turn up in
        // existing.
        const history::MemberImportPlan plan = history::planMemberImport(file, store::readStations(*db));
        QCOMPARE(plan.error, QString());
        QStringList gotAdded, gotExisting, gotBad;
        for (const auto &m : plan.added)
            gotAdded << QStringList{m.call(), m.values.value("naam"), m.values.value("qth"), m.values.value("land")}
                            .join('|');
        for (const auto &m : plan.existing)
            gotExisting << m.call();
        for (const auto &b : plan.bad)
            gotBad << QStringLiteral("%1: %2").arg(b.line).arg(b.reason);
        QCOMPARE(gotAdded, added);
        QCOMPARE(gotExisting, existing);
        QCOMPARE(gotBad, bad);
        QCOMPARE(plan.utf8, utf8);
    }

    // What the directory window refuses is not stored by an import either,
    // and each change on the way in is named with its line.
    void memberValuesObeyTheDirectoryWindowsRules_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("notes");
        // The window refuses a locator of fewer than 6 characters; the import cannot ask again, so leaves it out.
        QTest::newRow("4-character locator refused as the window does")
            << QByteArray("PA1A;Anna;jo22") << "grid" << ""
            << QStringList{"locator \"jo22\" niet overgenomen: Grid locatie moet uit 6 tekens bestaan"};
        QTest::newRow("6-character locator") << QByteArray("PA1A;Anna;jo22ab") << "grid" << "JO22ab" << QStringList{};
        // Six characters are a full locator, so a longer one is shortened with a note and stored
        // with its last two letters in lower case.
        QTest::newRow("8-character locator cut to 6") << QByteArray("PA1A;Anna;JO22AB12") << "grid" << "JO22ab"
                                                      << QStringList{"locator ingekort tot 6 tekens"};
        // Three characters form no locator at all, which gives another note than the well-formed
        // but too short jo22.
        QTest::newRow("invalid locator not taken") << QByteArray("PA1A;Anna;JO2") << "grid" << ""
                                                   << QStringList{"locator \"JO2\" is geen geldige locator en is niet overgenomen"};
        // The explicit length of 17 keeps the part after the NUL, where a plain literal would
        // stop.
        QTest::newRow("NUL removed") << QByteArray("PA1A;An\0na;JO22ab", 17) << "naam" << "ANNA"
                                     << QStringList{"naam: stuurteken 0x00 weggelaten"};
        // A line break leaves a blank behind, so the two words do not run together; the NUL above
        // disappears without one.
        QTest::newRow("line break in a one-line field") << QByteArray("PA1A;\"An\nna\";JO22ab") << "naam" << "AN NA"
                                                        << QStringList{"naam: regelovergang weggelaten"};
        QTest::newRow("long name cut") << (QByteArray("PA1A;") + QByteArray(1000000, 'a') + ";JO22ab") << "naam"
                                       << QString(50, 'A') << QStringList{"naam ingekort tot 50 tekens"};
        // Windows-1252 has no character for byte 0x81, so it is dropped and named in the note.
        QTest::newRow("byte undefined in Windows-1252") << QByteArray("PA1A;J\x81rgen;JO22ab") << "naam" << "JRGEN"
                                                        << QStringList{"naam: onleesbaar teken 0x81 weggelaten"};
        // UTF-8 letters elsewhere: the file stays UTF-8 and only the bad byte goes.
        QTest::newRow("bad byte in a UTF-8 file") << QByteArray("PA1A;J\xFCrgen Zo\xC3\xAB;JO22ab") << "naam" << "JRGEN ZOË"
                                                  << QStringList{"naam: onleesbaar teken weggelaten"};
    }
    void memberValuesObeyTheDirectoryWindowsRules()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QStringList, notes);
        const auto plan = history::planMemberImport("call;naam;locator\n" + line + "\n", {});
        QCOMPARE(plan.bad.size(), 0);
        QCOMPARE(plan.added.size(), 1);
        QCOMPARE(plan.added[0].line, 2);
        QCOMPARE(plan.added[0].values.value(column), stored);
        QCOMPARE(plan.added[0].notes, notes);
    }

    // A member list goes in as if typed into the directory window by a
    // careful hand: each case with the value stored and the notes the
    // preview shows, or the reason its line is refused.
    void memberImportCases_data()
    {
        QTest::addColumn<QByteArray>("line");     // call;naam;postcode;locator;land;email
        QTest::addColumn<QString>("refused");      // the reason, empty when the line is taken
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("notes");
        // The right-to-left override, made from its code point because the character itself is
        // invisible and would turn around the text of the source.
        const QByteArray rlo = QString(QChar(0x202E)).toUtf8();
        QTest::newRow("no digit: no call") << QByteArray("XYZ;Jan;;;;") << "\"XYZ\" is geen call: een call is een voorvoegsel, "
                                           "een cijfer en letters (zoals PA3ABC), eventueel met /P of PA/ erbij"
                                           << "" << "" << QStringList{};
        // The quotes keep the semicolon inside the field, so it reaches the check of the call and
        // is not taken as a separator. The reason names each character that does not belong.
        QTest::newRow("separators in a call") << QByteArray("\"PA1;X,Y\";Jan;;;;") << "\"PA1;X,Y\" is geen call: \";\", \",\" horen niet in een call"
                                              << "" << "" << QStringList{};
        QTest::newRow("blank and accents in a call") << QByteArray("PA3 \xC3\x84\xC3\x96;Jan;;;;")
                                                     << "\"PA3 ÄÖ\" is geen call: spatie, \"Ä\", \"Ö\" horen niet in een call"
                                                     << "" << "" << QStringList{};
        QTest::newRow("ends in a digit") << QByteArray("PA3;Jan;;;;") << "\"PA3\" is geen call: een call is een voorvoegsel, "
                                         "een cijfer en letters (zoals PA3ABC), eventueel met /P of PA/ erbij"
                                         << "" << "" << QStringList{};
        QTest::newRow("portable call upper-cased") << QByteArray(" pa3abc/p ;Jan;;;;") << "" << "call" << "PA3ABC/P" << QStringList{};
        QTest::newRow("Dutch call: Nederland") << QByteArray("PD0XYZ;Jan;;;;") << "" << "land" << "Nederland" << QStringList{};
        QTest::newRow("Belgian call") << QByteArray("ON4ABC;Jan;;;;") << "" << "land" << "BELGIE" << QStringList{};
        QTest::newRow("German call") << QByteArray("DL1ABC;Jan;;;;") << "" << "land" << "DUITSLAND" << QStringList{};
        QTest::newRow("Luxembourg call") << QByteArray("LX1AB;Jan;;;;") << "" << "land" << "LUXEMBURG" << QStringList{};
        QTest::newRow("French call") << QByteArray("F5ABC;Jan;;;;") << "" << "land" << "FRANKRIJK" << QStringList{};
        QTest::newRow("English call") << QByteArray("2E0ABC;Jan;;;;") << "" << "land" << "ENGELAND" << QStringList{};
        QTest::newRow("Scottish call") << QByteArray("MM0ABC;Jan;;;;") << "" << "land" << "SCHOTLAND" << QStringList{};
        // The part before the slash decides the country: PA/ means working from the Netherlands,
        // although DL1ABC alone would give DUITSLAND.
        QTest::newRow("German in the Netherlands") << QByteArray("PA/DL1ABC;Jan;;;;") << "" << "land" << "Nederland" << QStringList{};
        // Without a known prefix the line is still taken; the country stays empty and a note says
        // so.
        QTest::newRow("unknown prefix: no country guessed") << QByteArray("W1AW;Jan;;;;") << "" << "land" << ""
                                                            << QStringList{"land niet uit de call af te leiden; leeg gelaten"};
        QTest::newRow("country of the file wins") << QByteArray("PA3ABC;Jan;;;belgie;") << "" << "land" << "BELGIE" << QStringList{};
        QTest::newRow("Dutch postcode in its form") << QByteArray("PA3ABC;Jan;1234ab;;;") << "" << "postcode" << "1234 AB" << QStringList{};
        // The Dutch form of four digits and two letters is not demanded of other countries, as
        // this row and the Belgian and British ones after it show.
        QTest::newRow("German postcode kept") << QByteArray("DL1ABC;Jan;40210;;;") << "" << "postcode" << "40210" << QStringList{};
        QTest::newRow("Belgian postcode kept") << QByteArray("ON4ABC;Jan;2000;;;") << "" << "postcode" << "2000" << QStringList{};
        QTest::newRow("British postcode kept") << QByteArray("G4ABC;Jan;sw1a 1aa;;;") << "" << "postcode" << "SW1A 1AA" << QStringList{};
        QTest::newRow("4-character locator left out") << QByteArray("PA3ABC;Jan;;JO22;;") << "" << "grid" << ""
                                                      << QStringList{"locator \"JO22\" niet overgenomen: Grid locatie moet uit 6 tekens bestaan"};
        QTest::newRow("6-character locator in its form") << QByteArray("PA3ABC;Jan;;jo22AB;;") << "" << "grid" << "JO22ab" << QStringList{};
        // Upper case turns ß into SS, so 49 letters and one ß grow from 50 to 51 characters. The
        // cut must come last: it leaves 49 times A and one S. Cutting first would find nothing to
        // cut and store 51.
        QTest::newRow("upper case, then cut") << QByteArray("PA3ABC;" + QByteArray(49, 'a') + "\xC3\x9F;;;;") << "" << "naam"
                                              << QString(49, 'A') + "S" << QStringList{"naam ingekort tot 50 tekens"};
        QTest::newRow("right-to-left override in a name") << QByteArray("PA3ABC;" + rlo + "Jan;;;;") << "" << "naam" << "JAN"
                                                          << QStringList{"naam: schrijfrichtingsteken U+202E weggelaten"};
        // The mark has to go before the call is checked, or the line would be refused for a
        // character that nobody can see.
        QTest::newRow("right-to-left override in a call") << QByteArray(rlo + "PA3ABC;Jan;;;;") << "" << "call" << "PA3ABC"
                                                          << QStringList{"call: schrijfrichtingsteken U+202E weggelaten"};
        // A doubtful e-mail address is no ground for refusal: it is lower-cased, stored and noted,
        // unlike a bad call, which costs the line.
        QTest::newRow("wrong e-mail address kept with a note") << QByteArray("PA3ABC;Jan;;;;Jan@Club") << "" << "email" << "jan@club"
                                                               << QStringList{"e-mailadres \"jan@club\" onjuist (wel overgenomen)"};
    }
    void memberImportCases()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, refused);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QStringList, notes);
        const auto plan = history::planMemberImport("Call;Naam;Postcode;Locator;Land;E-mail\n" + line + "\n", {});
        QCOMPARE(plan.error, QString());
        // A refused line must show up in bad alone. The remaining columns of such a row are
        // fillers, hence the return before they are compared.
        if (!refused.isEmpty()) {
            QCOMPARE(plan.added.size(), 0);
            QCOMPARE(plan.bad.size(), 1);
            QCOMPARE(plan.bad[0].line, 2);
            QCOMPARE(plan.bad[0].reason, refused);
            return;
        }
        QCOMPARE(plan.bad.size(), 0);
        QCOMPARE(plan.added.size(), 1);
        QCOMPARE(plan.added[0].values.value(column), stored);
        QCOMPARE(plan.added[0].notes, notes);
    }

    // A large import goes past the search index's row-by-row trigger; the
    // index holds every new station afterwards and the trigger is back, also
    // after a cancelled import.
    void aLargeImportKeepsTheSearchIndexWhole()
    {
        open();
        addStation("PA3ABC", "JAN");
        QByteArray file("call;naam\n");
        // The numbers are padded to three digits, PA1N000X to PA1N599X, so the calls are all
        // different and share the piece PA1N for the search below.
        for (int i = 0; i < 600; ++i)
            file += QStringLiteral("PA1N%1X;Naam %1\n").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
        const auto changes = history::memberChanges(history::planMemberImport(file, store::readStations(*db)), false);
        QCOMPARE(changes.size(), 600);
        // Gives -1 when the query fails, so an error cannot pass for an empty index. The double
        // quotes make the text one phrase, and the counts below expect it to match inside a call
        // as well: N599X finds PA1N599X.
        auto indexed = [&](const QString &text) {
            QSqlQuery q(db->sql());
            // MATCH answers from the index alone.
            q.prepare("SELECT count(*) FROM qrz_search WHERE qrz_search MATCH ?");
            q.addBindValue("\"" + text + "\"");
            return q.exec() && q.next() ? q.value(0).toInt() : -1;
        };
        // Counts the trigger by name in the schema table of SQLite: 1 when it is there, 0 when it
        // is gone.
        auto triggers = [&] {
            QSqlQuery q(db->sql());
            return q.exec("SELECT count(*) FROM sqlite_master WHERE name = 'qrz_search_insert'") && q.next()
                       ? q.value(0).toInt() : -1;
        };
        bool cancelled = false;
        // The callback asks to stop once 300 changes are done. Stopping is not an error, so the
        // returned text is empty and the flag alone tells. Nothing of the first 300 may remain in
        // the index afterwards.
        QCOMPARE(store::applyStationChanges(*db, changes, [](int done) { return done < 300; }, &cancelled), QString());
        QVERIFY(cancelled);
        QCOMPARE(triggers(), 1);
        QCOMPARE(indexed("PA1N"), 0);

        // The same plan can be applied again because the cancelled run left no stations behind. An
        // empty callback means the import runs through without asking.
        QCOMPARE(store::applyStationChanges(*db, changes, {}, &cancelled), QString());
        QCOMPARE(triggers(), 1);
        QCOMPARE(indexed("PA1N"), 600);
        QCOMPARE(indexed("N599X"), 1);
        // This insert goes round applyStationChanges, so the trigger alone can bring it into the
        // index. That proves the trigger works again and is not merely present.
        addStation("PA9LAST", "NA");
        QCOMPARE(indexed("PA9LAST"), 1);
        QSqlQuery q(db->sql());
        // A command of the search index in the form of an insert: it adds no row, and the
        // statement fails when the index is found to be inconsistent.
        QVERIFY2(q.exec("INSERT INTO qrz_search (qrz_search) VALUES ('integrity-check')"), qPrintable(q.lastError().text()));
    }

    void anUpdateShowsOldAndNewValues()
    {
        open();
        addStation("PA3ABC", "JAN", "111");
        // The comparison comes after upper-casing, so the new name is shown as JANTJE. The phone
        // number is the same in both places and is not listed as a change.
        const auto plan = history::planMemberImport("call;naam;telefoon\nPA3ABC;Jantje;111\n", store::readStations(*db));
        QCOMPARE(plan.existing.size(), 1);
        QCOMPARE(plan.existing[0].updates, QStringList{"naam: JAN → JANTJE"});
    }

    // Without a call column no line can be used, so the file as a whole gets an error instead of a
    // reason for each line.
    void memberListWithoutCallColumnIsRefused()
    {
        const auto plan = history::planMemberImport("Naam,Plaats\nJan,Zwolle\n", {});
        QVERIFY(plan.error.contains("geen kolom met de call"));
    }

    void importAddsAndUpdatesOnlyWhenChosen_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("janPhone");
        QTest::addColumn<QString>("janName");
        QTest::newRow("keep existing") << false << "111" << "JAN";
        QTest::newRow("update existing") << true << "0612345678" << "JANTJE";
    }
    void importAddsAndUpdatesOnlyWhenChosen()
    {
        QFETCH(bool, update);
        QFETCH(QString, janPhone);
        QFETCH(QString, janName);
        open();
        addStation("PA3ABC", "JAN", "111");
        // An empty cell never wipes what the directory has.
        const QByteArray file("call;naam;telefoon;qth\nPA3ABC;Jantje;0612345678;\nPA1NEW;Anna;;Zwolle\n");
        const auto plan = history::planMemberImport(file, store::readStations(*db));
        // Starts as true, so the check below shows that a finished import sets the flag to false
        // itself.
        bool cancelled = true;
        QCOMPARE(store::applyStationChanges(*db, history::memberChanges(plan, update), {}, &cancelled), QString());
        QVERIFY(!cancelled);
        const auto stations = store::readStations(*db);
        QCOMPARE(stationCalls(stations), (QStringList{"PA3ABC", "PA1NEW"}));
        // The values of a station follow the order of qrzColumns, so positions are looked up by
        // name and the test does not depend on that order.
        const int naam = store::qrzColumns().indexOf("naam"), tel = store::qrzColumns().indexOf("telefoon"),
                  qth = store::qrzColumns().indexOf("qth");
        QCOMPARE(stations[0].values[naam], janName);
        QCOMPARE(stations[0].values[tel], janPhone);
        QCOMPARE(stations[1].values[qth], QStringLiteral("ZWOLLE"));
    }

    void cancelHalfwayLeavesTheDirectoryUnchanged()
    {
        open();
        addStation("PA3ABC", "JAN", "111");
        QByteArray file("call,naam,telefoon\nPA3ABC,Jantje,222\n");
        for (int i = 0; i < 40; ++i)
            file += QStringLiteral("PA1N%1X,Nieuw,\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
        const auto plan = history::planMemberImport(file, store::readStations(*db));
        const auto changes = history::memberChanges(plan, true);
        // One update of PA3ABC and 40 new stations, so the cancel has to undo both kinds of
        // change.
        QCOMPARE(changes.size(), 41);
        bool cancelled = false;
        int asked = 0;
        // Keeps the last count it was called with. That this is 20 at the end shows two things:
        // progress was reported at exactly 20, and no further call came after the answer false.
        const QString error = store::applyStationChanges(*db, changes, [&](int done) {
            asked = done;
            return done < 20;
        }, &cancelled);
        QCOMPARE(error, QString());
        QVERIFY(cancelled);
        QCOMPARE(asked, 20);
        const auto stations = store::readStations(*db);
        QCOMPARE(stationCalls(stations), QStringList{"PA3ABC"});
        // The file held 222. The old number shows that the update was undone too, not just the new
        // stations.
        QCOMPARE(stations[0].values[store::qrzColumns().indexOf("telefoon")], QStringLiteral("111"));
    }

    void directoryCsvHoldsEveryStation()
    {
        open();
        addStation("PA3ABC", "JAN, DE \"BAAS\"");
        addStation("PA1ZOE", "ZOË");
        const QString csv = history::directoryCsv(store::readStations(*db));
        const auto records = history::parseCsv(csv, ';');
        // The header is a record as well, so two stations give three.
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[0].fields, store::qrzColumns());
        QCOMPARE(records[1].fields.mid(0, 2), (QStringList{"PA3ABC", "JAN, DE \"BAAS\""}));
        QCOMPARE(records[2].fields.mid(0, 2), (QStringList{"PA1ZOE", "ZOË"}));
    }

    // Takes a new file back to an older form, opens it again for the upgrade, and then checks that
    // the tables made by the upgrade do their work, including the clearing of times with their
    // round.
    void olderFilesGetTheCheckInTableAndDeletedRoundsForgetTheirTimes()
    {
        const QString path = dir->filePath(store::DatabaseFileName);
        {
            // A file as version 2 wrote it: without the check-in table.
            open();
            QSqlQuery q(db->sql());
            // Triggers are dropped by name because SQLite removes along with a table the triggers
            // defined on that table, not those on another table that refer to it.
            QVERIFY(q.exec("DROP TRIGGER ronde_delete_aanmelding"));
            QVERIFY(q.exec("DROP TABLE aanmelding"));
            QVERIFY(q.exec("DROP TRIGGER ronde_delete_rondegegevens"));
            QVERIFY(q.exec("DROP TABLE rondegegevens"));
            QVERIFY(q.exec("DROP TRIGGER ronde_delete_rondebeurt"));
            QVERIFY(q.exec("DROP TABLE rondebeurt"));
            QVERIFY(q.exec("DROP TABLE callbook_cache"));
            // This number tells the next open() how old the file is; left at the current version,
            // the dropped tables would not be made again.
            QVERIFY(q.exec("PRAGMA user_version = 2"));
            db.reset();
        }
        open();
        QSqlQuery q(db->sql());
        QVERIFY(q.exec("PRAGMA user_version") && q.next());
        QCOMPARE(q.value(0).toInt(), store::SchemaVersion);
        // The number is also fixed by value, so raising the constant fails here and leads back to
        // the steps above that build the old file.
        QCOMPARE(store::SchemaVersion, 6);

        store::RecordSet rounds(*db, store::RondeTable, store::rondeColumns());
        rounds.open();
        for (int i = 0; i < 2; ++i) {
            rounds.addNew();
            rounds.setValue("call1", "PA0NET");
            QVERIFY(rounds.update());
        }
        store::CheckInStore times(*db);
        const QDateTime at(QDate(2026, 12, 16), QTime(19, 31, 5), Qt::UTC);
        // After the loop the current record is the second round. The table was empty and its ids
        // follow each other, so the first round is one lower.
        const qint64 first = rounds.currentId() - 1, second = rounds.currentId();
        QVERIFY(times.record(first, 0, "PA0NET", at));
        QVERIFY(times.record(second, 0, "PA0NET", at.addSecs(60)));
        // The same round and slot again replaces the time: one entry remains, at 120 seconds and
        // not at 60.
        QVERIFY(times.record(second, 0, "PA0NET", at.addSecs(120)));   // checked in again: the new time
        QCOMPARE(times.forRound(second).size(), 1);
        QCOMPARE(times.forRound(second).first().utc, at.addSecs(120));
        rounds.moveFirst();
        // The CheckInStore is not told of the removal. Its times must vanish through the database
        // itself, and those of the second round must stay.
        QVERIFY(rounds.removeCurrent());
        QVERIFY(times.forRound(first).isEmpty());
        QCOMPARE(times.all().keys(), QList<qint64>{second});
    }
};

// Runs without a graphical application, so no display is needed. The moc file is included below
// because a class with Q_OBJECT that is defined in a source file needs its generated code in that
// same file.
QTEST_GUILESS_MAIN(HistoryTest)
#include "test_history.moc"
