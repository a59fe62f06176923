/*
 * Checks the rules that need no window: seat ids, greetings, week numbers, the small settings
 * files, command-line options and web addresses. A slot whose name ends in _data fills a table,
 * and Qt Test then runs the slot of the same name once per row, which fetches its columns by name.
 * The tests of the settings files put bytes in one temporary folder and read them back through
 * SettingsFiles. That folder lives as long as the test object, so a file written by one slot is
 * still there in the next.
 */
#include "settings/codepage.h"
#include "settings/seatid.h"
#include "app/commandline.h"
#include "app/greeting.h"
#include "app/programfolder.h"
#include "settings/settingsfiles.h"
#include "settings/webaddresses.h"
#include "round/calendar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace app;

class AppRulesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Opening with WriteOnly empties an existing file, so a data row replaces what the row before
    // it left under the same name. The file closes when the function returns, which puts the bytes
    // on disk before the caller reads them. A failing QVERIFY leaves only this helper: the calling
    // test is marked as failed but goes on.
    void writeRaw(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    // A program folder is one seat at a club database: its id stays with
    // the folder, another folder (a copy too) is another seat.
    void programFolderKeepsOneSeatIdAndACopyGetsItsOwn()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        const QString id = settings::programFolderSeatId(first.path());
        QCOMPARE(id.size(), 32);
        // The second call has to find the id that the first one stored, not make another.
        QCOMPARE(settings::programFolderSeatId(first.path()), id);
        const QString other = settings::programFolderSeatId(second.path());
        QVERIFY(other != id);

        // A folder copied with its files keeps no seat of the one it came from.
        QTemporaryDir copy;
        // The copy succeeds only if the first call left its id file on disk. Both folders now hold
        // the same bytes, so the next call has to tell from something other than the file's
        // contents that this is another folder.
        QVERIFY(QFile::copy(QDir(first.path()).filePath(settings::SeatIdFileName),
                            QDir(copy.path()).filePath(settings::SeatIdFileName)));
        const QString copied = settings::programFolderSeatId(copy.path());
        QVERIFY(copied != id);
        QCOMPARE(settings::programFolderSeatId(copy.path()), copied);
        // Giving the copy its own id must not have changed the folder it came from.
        QCOMPARE(settings::programFolderSeatId(first.path()), id);

        // A damaged file gives a fresh id, kept from then on.
        QFile damaged(QDir(second.path()).filePath(settings::SeatIdFileName));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("niet een id\r\n");
        // Closed before the id is asked for, so that the damaged text is really on disk and not
        // still in the file's buffer.
        damaged.close();
        const QString fresh = settings::programFolderSeatId(second.path());
        QCOMPARE(fresh.size(), 32);
        QVERIFY(fresh != other);
        QCOMPARE(settings::programFolderSeatId(second.path()), fresh);
    }

    void greetingByHour_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("greeting");
        // The comparison is exact, so the small first letter of the night text and the blank
        // before 73 in the night and evening texts are part of what is expected.
        const QString night = "een prettige nacht verder.\n 73 van QQ1MAK";
        const QString morning = "Een prettige morgen verder.\n73 van QQ1MAK";
        const QString afternoon = "Een prettige middag verder.\n73 van QQ1MAK";
        const QString evening = "Een prettige avond verder.\n 73 van QQ1MAK";
        // The rows stand on both sides of each change: 0 to 5 is night, 6 to 11 morning, 12 to 17
        // afternoon and 18 to 23 evening.
        QTest::newRow("00") << 0 << night;
        QTest::newRow("05") << 5 << night;
        QTest::newRow("06") << 6 << morning;
        QTest::newRow("11") << 11 << morning;
        QTest::newRow("12") << 12 << afternoon;
        QTest::newRow("17") << 17 << afternoon;
        QTest::newRow("18") << 18 << evening;
        QTest::newRow("23") << 23 << evening;
    }
    void greetingByHour()
    {
        QFETCH(int, hour);
        QFETCH(QString, greeting);
        QCOMPARE(closingGreeting(hour), greeting);
    }

    void weekNumbers_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("week");
        // Calendars count the week of the Thursday; a year's first days may
        // belong to the last week of the year before and its last days to week 1.
        QTest::newRow("Monday 29 Dec 2025") << QDate(2025, 12, 29) << 1;
        QTest::newRow("Thursday 1 Jan 2026") << QDate(2026, 1, 1) << 1;
        // By the Thursday rule: the Thursday of this week is 17 December, day 351 of 2026, and
        // (351 - 1) / 7 + 1 = 51.
        QTest::newRow("Wednesday 16 Dec 2026") << QDate(2026, 12, 16) << 51;
        QTest::newRow("Thursday 31 Dec 2026") << QDate(2026, 12, 31) << 53;
        QTest::newRow("Friday 1 Jan 2027") << QDate(2027, 1, 1) << 53;
        // The Thursday of this week is 31 December 2020, day 366 of a leap year: 365 / 7 + 1 gives
        // 53 in whole numbers. Sunday 3 January 2021 still belongs to that week, and the Monday
        // after it starts week 1.
        QTest::newRow("Monday 28 Dec 2020") << QDate(2020, 12, 28) << 53;
        QTest::newRow("Sunday 3 Jan 2021") << QDate(2021, 1, 3) << 53;
        QTest::newRow("Monday 4 Jan 2021") << QDate(2021, 1, 4) << 1;
        // Week 2 and not week 1: the Thursday is 9 January, and (9 - 1) / 7 + 1 = 2 in whole
        // numbers.
        QTest::newRow("Monday 6 Jan 2025") << QDate(2025, 1, 6) << 2;
        QTest::newRow("year starting on Monday") << QDate(2024, 1, 1) << 1;
        QTest::newRow("Tuesday 31 Dec 2024") << QDate(2024, 12, 31) << 1;
    }
    void weekNumbers()
    {
        QFETCH(QDate, date);
        QFETCH(int, week);
        QCOMPARE(ronde::weekNumber(date), week);
        QCOMPARE(ronde::weekLabel(date), QStringLiteral("Week ") + QString::number(week));
    }

    void longDateUsesLocaleNames()
    {
        // The default locale belongs to the whole process. Setting it gives Dutch day and month
        // names whatever the language of the machine, and it stays set for the slots that run
        // after this one.
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        QCOMPARE(ronde::longDate(QDate(2025, 2, 3)), QStringLiteral("maandag 03 februari 2025"));
    }

    void speechMarkReading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("1") << QByteArray("1\r\n") << true;
        // A number other than zero ticks the mark, also after a leading blank. Zero, text without
        // a number, an empty line and an empty file leave it off.
        QTest::newRow("2") << QByteArray("2\r\n") << true;
        QTest::newRow("leading blank") << QByteArray(" 1\r\n") << true;
        QTest::newRow("0") << QByteArray("0\r\n") << false;
        QTest::newRow("abc") << QByteArray("abc\r\n") << false;
        QTest::newRow("empty line") << QByteArray("\r\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("unix line end") << QByteArray("1\n") << true;
    }
    void speechMarkReading()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, ticked);
        writeRaw("stem", content);
        QCOMPARE(settings::SettingsFiles(dir.path()).speechMark(), ticked);
    }

    void missingFilesGiveEmptyValues()
    {
        // A folder of its own, because the shared one still holds the "stem" file from the rows
        // before, the last of which ticks the mark.
        QTemporaryDir empty;
        settings::SettingsFiles files(empty.path());
        QVERIFY(!files.speechMark());
        // A null and an empty QString compare as equal, so either one passes here.
        QCOMPARE(files.plannedTime(), QString());
        QCOMPARE(files.flag(), QString());
        QVERIFY(!files.partialCallAtStart());
        const settings::StationFields fields = files.stationFields();
        QCOMPARE(fields.gridHome, QString());
    }

    void shortBasisLeavesLaterFieldsEmpty()
    {
        // The file has one field per line in a fixed order: the first line is groepsCall and the
        // third frequentie. Band and gridHome have no line here and must come back empty.
        writeRaw("basis", "PI4ABC\r\nAmsterdam\r\n145.500\r\n");
        const settings::StationFields fields = settings::SettingsFiles(dir.path()).stationFields();
        QCOMPARE(fields.groepsCall, QStringLiteral("PI4ABC"));
        QCOMPARE(fields.frequentie, QStringLiteral("145.500"));
        QCOMPARE(fields.band, QString());
        QCOMPARE(fields.gridHome, QString());
    }

    void partialCallOnlyForExactlyOne_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("on");
        // Stricter than the speech mark: the line has to be exactly "1". A blank after it already
        // turns the option off, while the CR LF that ends the line does not count.
        QTest::newRow("1") << QByteArray("1\r\n") << true;
        QTest::newRow("1 and a blank") << QByteArray("1 \r\n") << false;
        QTest::newRow("0") << QByteArray("0\r\n") << false;
    }
    void partialCallOnlyForExactlyOne()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, on);
        writeRaw("prtcall", content);
        QCOMPARE(settings::SettingsFiles(dir.path()).partialCallAtStart(), on);
    }

    void writtenFilesReadBackUnchangedInCrLfAnd1252()
    {
        settings::SettingsFiles files(dir.path());
        const settings::StationFields fields{"PI4ÉÜ", "Düsseldorf – €", "145.500", "Mhz", "JO32cd"};
        QVERIFY(files.writeStationFields(fields));
        QFile raw(dir.filePath("basis"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // In Windows-1252 É is C9, Ü is DC, ü is FC, the en dash 96 and the euro sign 80. The last
        // two would fail in Latin-1, which has control codes there. A hex escape takes in all hex
        // digits that follow it, so a letter a to f or a digit right after one would change the
        // byte.
        QVERIFY(bytes.startsWith("PI4\xC9\xDC\r\nD\xFCsseldorf \x96 \x80\r\n"));
        QVERIFY(bytes.endsWith("JO32cd\r\n"));
        const settings::StationFields back = files.stationFields();
        QCOMPARE(back.groepsCall, fields.groepsCall);
        QCOMPARE(back.locatie, fields.locatie);
        QCOMPARE(back.gridHome, fields.gridHome);
    }

    void flagIsReadExactly()
    {
        settings::SettingsFiles files(dir.path());
        QVERIFY(files.writeFlag("AAN"));
        QCOMPARE(files.flag(), QStringLiteral("AAN"));
        // Letter case has to survive the file: the main window's closing message appears for "aan"
        // and not for "AAN".
        QVERIFY(files.flag() != QLatin1String("aan"));
    }

    void codepageRoundTrip()
    {
        QByteArray all;
        // Runs from 1 to 255, so a zero byte is left out. The bytes 81, 8D, 8F, 90 and 9D have no
        // character in Windows-1252, yet they too must come back unchanged.
        for (int b = 1; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(settings::encodeWindows1252(settings::decodeWindows1252(all)), all);
        // This letter has no place in Windows-1252 and must become one question mark, not vanish.
        QCOMPARE(settings::encodeWindows1252(QStringLiteral("ŉ")), QByteArray("?"));
    }

    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "45" << 45.0;
        // Blanks in front are skipped and reading stops at the first character that cannot belong
        // to the number: "  7x" gives 7. Text without a number gives 0, so the result cannot tell
        // "abc" from "0".
        QTest::newRow("blanks") << "  7x" << 7.0;
        QTest::newRow("decimal point") << "1.5" << 1.5;
        QTest::newRow("none") << "abc" << 0.0;
        QTest::newRow("negative") << "-3" << -3.0;
    }
    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(settings::leadingNumber(text), value);
    }

    void programFolderChoice()
    {
        QTemporaryDir exe;
        QTemporaryDir chosen;
        QString error;
        // --map wins.
        QCOMPARE(resolveProgramFolder({"netvoerder", "--map", chosen.path()}, exe.path(), &error),
                 QDir(chosen.path()).absolutePath());
        // A "portable" file makes the executable's folder the program folder.
        QFile portable(QDir(exe.path()).filePath("portable"));
        // Opening for writing makes the file, and it stays empty: its presence alone decides.
        QVERIFY(portable.open(QIODevice::WriteOnly));
        portable.close();
        QCOMPARE(resolveProgramFolder({"netvoerder"}, exe.path(), &error), QDir(exe.path()).absolutePath());
        // A folder that cannot be made is refused with a message.
        QCOMPARE(resolveProgramFolder({"netvoerder", "--map", "/proc/netvoerder-test"}, exe.path(), &error), QString());
        // On Linux no folder can be made under /proc. The portable file is still there, so the
        // empty result also shows that a refused --map is not replaced by the executable's folder.
        QVERIFY(error.contains("programmamap"));
    }

    void optionValuesAreReadInEveryWrittenForm_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("map");
        QTest::newRow("separate") << QStringList{"netvoerder", "--map", "/a b"} << "/a b";
        QTest::newRow("equals") << QStringList{"netvoerder", "--map=/a"} << "/a";
        QTest::newRow("single dash") << QStringList{"netvoerder", "-map", "/a"} << "/a";
        // These are options of Qt itself: -platform takes a value and -reverse does not. Neither
        // may end the search for --map.
        QTest::newRow("after toolkit options") << QStringList{"netvoerder", "-platform", "xcb", "-reverse", "--map", "/a"}
                                               << "/a";
        QTest::newRow("absent") << QStringList{"netvoerder", "--database", "x"} << "";
    }
    void optionValuesAreReadInEveryWrittenForm()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, map);
        QCOMPARE(optionValue(arguments, "map"), map);
        // Whatever the form, the program has to start as usual, so Qt's own options may not be
        // taken for mistakes.
        QCOMPARE(parseCommandLine(arguments).action, CommandLine::Action::Run);
    }

    void helpAndManualNameEveryOptionOnce()
    {
        const QString help = usageText();
        for (const CommandOption &option : commandOptions())
            for (const QString &name : option.names) {
                const QString shown = (name.size() == 1 ? "-" : "--") + name;
                // Counts whole names only: before it a blank, a comma or the start of the text,
                // after it a blank, a comma or a line end. So "--map" is not counted inside a
                // longer name. Without the multiline option ^ matches at the very start of the
                // text only, so a name on a later line needs a blank or comma before it.
                QCOMPARE(help.count(QRegularExpression("(^|[ ,])" + QRegularExpression::escape(shown) + "[ ,\\n]")), 1);
            }
    }

    void webAddressesFileIsWrittenWithDefaultsAndEditable()
    {
        QTemporaryDir folder;
        // The folder is empty, so this first load has to write the file as well as return the
        // built-in addresses.
        const settings::WebAddresses first = settings::loadWebAddresses(folder.path());
        QCOMPARE(first.callPageAddress, settings::WebAddresses().callPageAddress);
        QVERIFY(QFile::exists(QDir(folder.path()).filePath("webadressen")));
        QStringList lines = settings::readSettingsLines(QDir(folder.path()).filePath("webadressen"));
        // Changes in place the one line that starts with this name; the other lines go back as
        // they were read. That is why mapPageAddress must still have its default at the end.
        lines.replaceInStrings(QRegularExpression("^CallPageAddress=.*"), "CallPageAddress=https://example.org/call/");
        QVERIFY(settings::writeSettingsLines(QDir(folder.path()).filePath("webadressen"), lines));
        QCOMPARE(settings::loadWebAddresses(folder.path()).callPageAddress, QStringLiteral("https://example.org/call/"));
        QCOMPARE(settings::loadWebAddresses(folder.path()).mapPageAddress, settings::WebAddresses().mapPageAddress);
    }

    // An address with "ë" as a UTF-8 editor saves it, and as an old
    // Windows file holds it; the program writes UTF-8.
    void webAddressesReadUtf8AndWindows1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8") << QByteArray("MeetingRoomAddress=https://meet.jit.si/Radiocaf\xc3\xa9Zo\xc3\xabn\n");
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xef\xbb\xbfMeetingRoomAddress=https://meet.jit.si/Radiocaf\xc3\xa9Zo\xc3\xabn\r\n");
        // A lone E9 followed by "Z" is not valid UTF-8, which is how such a file can be told from
        // the two rows above.
        QTest::newRow("Windows-1252") << QByteArray("MeetingRoomAddress=https://meet.jit.si/Radiocaf\xe9Zo\xebn\r\n");
    }
    void webAddressesReadUtf8AndWindows1252()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        QFile file(QDir(folder.path()).filePath("webadressen"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const settings::WebAddresses read = settings::loadWebAddresses(folder.path());
        QCOMPARE(read.meetingRoomAddress, QStringLiteral("https://meet.jit.si/Radiocaf\u00e9Zo\u00ebn"));

        // Writing gives UTF-8 with CR LF for all three rows, also for the one that came in with a
        // bare LF and the one in Windows-1252.
        QVERIFY(settings::writeWebAddresses(folder.path(), read));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("MeetingRoomAddress=https://meet.jit.si/Radiocaf\xc3\xa9Zo\xc3\xabn\r\n"));
        file.close();
        QCOMPARE(settings::loadWebAddresses(folder.path()).meetingRoomAddress, read.meetingRoomAddress);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(AppRulesTest)
#include "test_app_rules.moc"
