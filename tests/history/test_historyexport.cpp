/*
 * Exports two sample rounds as CSV, ADI and ADX and checks the files by handing them to separate
 * programs that parse them from scratch. The setup fills a temporary database through the stores
 * and turns it into one export input that the file tests share; a test that needs other settings
 * changes a copy. Each file that is read back goes through a node or python3 process that prints
 * JSON, which is flattened to lines of text and compared. Both programs are started by bare name,
 * so they must be on the search path. The text, locator, length and radio conversions are tested
 * by direct calls, without a file.
 */
#include "history/roundexport.h"
#include "store/checkinstore.h"
#include "store/roundturnsstore.h"
#include "store/database.h"
#include "store/historystore.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs a reader and gives its JSON output.
QJsonDocument readBack(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A failure is only logged here, with what the reader wrote to standard error. The test itself
    // fails later, when the missing or incomplete output doesn't match the expected lines. The
    // wait is in milliseconds, so a reader gets one minute.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    // Output that isn't valid JSON gives a null document, whose object() and array() are empty, so
    // callers need no separate check.
    return QJsonDocument::fromJson(process.readAllStandardOutput());
}

// With -c, argv[1] is the first argument after the script: here the path, then the separator. The
// empty newline setting leaves line breaks inside quoted cells to the csv module, and strict makes
// it raise an error on malformed quoting instead of guessing.
const char *PythonCsvReader = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2], strict=True))))
)";

// A second ADI reader, written apart from the one above: it walks the raw
// bytes, takes each field's length as a count of bytes and refuses any byte
// outside ASCII.
const char *PythonAdiReader = R"(
import json, re, sys
data = open(sys.argv[1], 'rb').read()
if any(b > 126 or (b < 32 and b not in (10, 13)) for b in data):
    sys.exit('a byte outside ASCII')
pos = data.index(b'<EOH>') + 5
records, fields = [], {}
tag = re.compile(rb'<([A-Za-z0-9_]+)(?::(\d+)(?::[A-Za-z])?)?>')
while True:
    m = tag.search(data, pos)
    if not m:
        break
    name = m.group(1).decode().upper()
    if name == 'EOR':
        records.append(fields); fields = {}; pos = m.end(); continue
    n = int(m.group(2))
    fields[name] = data[m.end():m.end() + n].decode('ascii')
    pos = m.end() + n
print(json.dumps({'records': records}))
)";

// ADX read as XML: every field of each record, the international ones too.
const char *PythonAdxReader = R"(
import json, sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == 'ADX'
header = {e.tag: e.text for e in root.find('HEADER')}
records = [{e.tag: e.text for e in r} for r in root.find('RECORDS')]
print(json.dumps({'header': header, 'records': records}))
)";

// Flattens each record to one line of KEY=value pairs. QJsonObject::keys() is sorted, so the order
// of fields in the exported file doesn't matter, while the order of the records does. A value that
// isn't a string, such as the null of an empty XML element, shows as nothing after the equals
// sign.
QStringList recordLines(const QJsonArray &records)
{
    QStringList lines;
    for (const QJsonValue &value : records) {
        const QJsonObject r = value.toObject();
        QStringList fields;
        for (const QString &key : r.keys())
            fields << key + '=' + r.value(key).toString();
        lines << fields.join(' ');
    }
    return lines;
}

} // namespace

// Qt Test runs initTestCase before the other slots, and runs a test once for each row of the slot
// with the same name plus _data.
class HistoryExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after the folder, so it is destroyed first and the database object is gone before
    // its folder is removed.
    std::unique_ptr<store::Database> db;
    // Built once in initTestCase. Tests must leave it unchanged, as later ones expect the same
    // rounds, radio fields and default separator.
    history::ExportInput input;

private slots:
    void initTestCase()
    {
        QString error;
        db = store::Database::open(dir.filePath(store::DatabaseFileName), &error);
        QVERIFY2(db, qPrintable(error));
        store::RecordSet rounds(*db, store::RondeTable, store::rondeColumns());
        rounds.open();
        // Fills the numbered columns of one slot in the current record; i counts from 1. Columns
        // that aren't set here stay out of the round, as slot 2 does in the newer one.
        auto slot = [&](int i, const QString &call, const QString &naam, const QString &qth, const QString &on,
                        const QString &weg, bool luis = false) {
            rounds.setValue(QStringLiteral("call%1").arg(i), call);
            rounds.setValue(QStringLiteral("naam%1").arg(i), naam);
            rounds.setValue(QStringLiteral("qth%1").arg(i), qth);
            rounds.setValue(QStringLiteral("on%1").arg(i), on);
            rounds.setValue(QStringLiteral("weg%1").arg(i), weg);
            rounds.setValue(QStringLiteral("luis%1").arg(i), luis);
        };
        // An older round without check-in times.
        rounds.addNew();
        rounds.setValue("rondecall", "PA3NCS");
        rounds.setValue("netvoerder", "Henk");
        rounds.setValue("datum", "maandag 03 februari 2025");
        slot(1, "PA3NCS", "HENK", "", "Netvoerder", "");
        // This entry carries the awkward text: accents for the ASCII conversion, and quotes and a
        // comma that the CSV must escape.
        slot(2, "PA1ZOE", "Zoë", "DÜSSELDORF", "zegt \"hallo\", en meer", "12");
        QVERIFY(rounds.update());
        // A round with times; the station in slot 3 only listens.
        rounds.addNew();
        rounds.setValue("rondecall", "PA0NET");
        rounds.setValue("netvoerder", "Kees");
        rounds.setValue("datum", "woensdag 16 december 2026");
        slot(1, "PA0NET", "KEES", "ENSCHEDE", "Netvoerder", "");
        // The apostrophe, the line break inside the remark and the listening mark each have to
        // survive the export.
        slot(3, "ON4OBR", "O'Brien", "GENT", "twee\nregels", "250", true);
        slot(4, "PD1XYZ", "PIET", "ARNHEM", "", "");
        QVERIFY(rounds.update());
        // Taken right after the second update, so it names the newer round, the one that gets
        // times and turns.
        const qint64 id = rounds.currentId();
        store::CheckInStore times(*db);
        const QDateTime start(QDate(2026, 12, 16), QTime(19, 30, 2), Qt::UTC);
        // The time store counts slots from 0 where the columns count from 1: index 0 belongs to
        // call1 and index 2 to call3.
        QVERIFY(times.record(id, 0, "PA0NET", start));
        QVERIFY(times.record(id, 2, "ON4OBR", start.addSecs(65)));
        // A time whose call is no longer in the slot is left out.
        QVERIFY(times.record(id, 3, "PA9OLD", start.addSecs(90)));

        QSqlQuery q(db->sql());
        // The second locator is not a valid one, so PD1XYZ must come out without GRIDSQUARE while
        // ON4OBR gets JO11ab.
        QVERIFY(q.exec("INSERT INTO qrz (\"call\", naam, grid) VALUES ('ON4OBR', 'O''BRIEN', 'JO11ab'), "
                       "('PD1XYZ', 'PIET', 'onzin')"));

        // The newer round keeps its turns and marks (its round-level row
        // first); the older one was recorded before they were kept.
        store::RoundTurnsStore turns(*db);
        QVERIFY(turns.record(id, {{-1, 0, false, false}, {0, 3, false, true}, {2, 0, true, false}}));
        // The result holds the 2025 round at index 0 and the 2026 round at index 1. The expected
        // rows and the test with separate radio facts depend on that order.
        input.rounds = history::exportRounds(store::readRounds(*db, {}), times.all(), {}, turns.all());
        input.grids = store::gridsByCall(*db);
        input.contacts.radio = history::readRadioFields("3,630", "Mhz");
        // Local time, used for a round that has no times of its own. The expected UTC value
        // therefore depends on the date, through summer and winter time.
        input.contacts.usualStart = QTime(20, 0);
        input.createdUtc = QDateTime(QDate(2026, 12, 16), QTime(21, 0, 0), Qt::UTC);
        input.programVersion = "1.0.1";
    }

    void csvReadsBackStrictlyWithEachSeparator_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("semicolon") << ";";
        QTest::newRow("comma") << ",";
    }
    void csvReadsBackStrictlyWithEachSeparator()
    {
        QFETCH(QString, separator);
        // Both rows write to the same path, so the second run also shows that an existing file is
        // replaced.
        const QString path = dir.filePath("rondes.csv");
        QString error;
        history::ExportInput in = input;
        in.separator = separator.at(0);
        QCOMPARE(history::writeExport(path, history::ExportFormat::Csv, in, {}, &error), history::WriteResult::Written);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The raw bytes are checked because the Python reader accepts a file with or without the
        // byte order mark and would hide its absence.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "Ronde" + separator.toUtf8() + "Datum" + separator.toUtf8()));
        // Also checked on the bytes, since the csv module takes other line ends just as well.
        QVERIFY(bytes.contains("\r\n"));

        const QJsonArray rows = readBack("python3", {"-c", PythonCsvReader, path, separator}).array();
        QStringList lines;
        for (const QJsonValue &row : rows) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray())
                cells << cell.toString();
            lines << cells.join('|');
        }
        // Place numbers keep their gap: the newer round goes from 1 to 3. Its stations without an
        // away mark say "nee", while the older round, which has no turns data, leaves both cells
        // empty. PD1XYZ has no time, because the one stored for its slot belongs to PA9OLD.
        QCOMPARE(lines, (QStringList{
                            "Ronde|Datum|Plek|Call|Naam|QTH|Km|Opmerking|Beurten|Weg|Luisteren|Aanmeldtijd (UTC)",
                            "1|2025-02-03|1|PA3NCS|HENK|||Netvoerder|||nee|",
                            "1|2025-02-03|2|PA1ZOE|Zoë|DÜSSELDORF|12|zegt \"hallo\", en meer|||nee|",
                            "2|2026-12-16|1|PA0NET|KEES|ENSCHEDE||Netvoerder|3|nee|nee|2026-12-16 19:30:02",
                            "2|2026-12-16|3|ON4OBR|O'Brien|GENT|250|twee\nregels||ja|ja|2026-12-16 19:31:07",
                            "2|2026-12-16|4|PD1XYZ|PIET|ARNHEM||||nee|nee|",
                        }));
    }

    // What the database holds, as both readers must give it back: ASCII in
    // the ADI file, every contact with the fields a logbook requires.
    void adiReadsBackWithTwoIndependentReaders()
    {
        const QString path = dir.filePath("rondes.adi");
        QString error;
        history::ContactCount count;
        QCOMPARE(history::writeExport(path, history::ExportFormat::Adi, input, {}, &error, &count),
                 history::WriteResult::Written);
        // Five slots are filled and two of them are the controllers' own, which leaves three
        // contacts. One of these, PA1ZOE, is in the round without times and is counted as using
        // the usual start.
        QCOMPARE(count.written, 3);
        QCOMPARE(count.usualStart, 1);
        const QJsonObject parsed = readBack("node", {NETVOERDER_ADIF_READER, path}).object();
        const QJsonObject header = parsed.value("header").toObject();
        QCOMPARE(header.value("ADIF_VER").toString(), QStringLiteral("3.1.4"));
        QCOMPARE(header.value("PROGRAMID").toString(), QStringLiteral("Netvoerder"));
        QCOMPARE(header.value("PROGRAMVERSION").toString(), QStringLiteral("1.0.1"));
        QCOMPARE(header.value("CREATED_TIMESTAMP").toString(), QStringLiteral("20261216 210000"));

        // The controller is not his own contact; the round without times gets
        // the usual start, 20:00 in Amsterdam.
        const QStringList expected = {
            "BAND=80m CALL=PA1ZOE COMMENT=zegt \"hallo\", en meer FREQ=3.63 MODE=FM NAME=Zoe OPERATOR=PA3NCS "
            "QSO_DATE=20250203 QTH=DUSSELDORF STATION_CALLSIGN=PA3NCS TIME_ON=190000",
            "APP_NETVOERDER_WEG=Y BAND=80m CALL=ON4OBR COMMENT=twee regels FREQ=3.63 GRIDSQUARE=JO11ab MODE=FM "
            "NAME=O'Brien OPERATOR=PA0NET QSO_DATE=20261216 QTH=GENT STATION_CALLSIGN=PA0NET TIME_ON=193107",
            "APP_NETVOERDER_WEG=N BAND=80m CALL=PD1XYZ FREQ=3.63 MODE=FM NAME=PIET OPERATOR=PA0NET QSO_DATE=20261216 QTH=ARNHEM "
            "STATION_CALLSIGN=PA0NET TIME_ON=193002",
        };
        // 20:00 in Amsterdam in February is one hour ahead of UTC, hence 190000. PD1XYZ has no
        // time of its own and gets 193002, the earliest time kept for its round, where the CSV
        // leaves the cell empty. The line break in the remark has become a space, and the name is
        // the one from the round, not the one in the qrz table.
        QCOMPARE(recordLines(parsed.value("records").toArray()), expected);
        // The same expected lines must come from the reader that counts bytes, so a wrong field
        // length or a byte outside ASCII shows up here.
        QCOMPARE(recordLines(readBack("python3", {"-c", PythonAdiReader, path}).object().value("records").toArray()),
                 expected);
    }

    // An _INTL field appears beside the plain one where the ASCII form differs: NAME and QTH have
    // one, but COMMENT, which is plain ASCII already, does not.
    void adxKeepsTheInternationalTextBesideTheAsciiFields()
    {
        const QString path = dir.filePath("rondes.adx");
        QString error;
        QCOMPARE(history::writeExport(path, history::ExportFormat::Adx, input, {}, &error), history::WriteResult::Written);
        const QJsonObject parsed = readBack("python3", {"-c", PythonAdxReader, path}).object();
        QCOMPARE(parsed.value("header").toObject().value("ADIF_VER").toString(), QStringLiteral("3.1.4"));
        const QStringList records = recordLines(parsed.value("records").toArray());
        QCOMPARE(records.size(), 3);
        QCOMPARE(records.first(), QStringLiteral("BAND=80m CALL=PA1ZOE COMMENT=zegt \"hallo\", en meer FREQ=3.63 MODE=FM "
                                                 "NAME=Zoe NAME_INTL=Zoë OPERATOR=PA3NCS QSO_DATE=20250203 QTH=DUSSELDORF "
                                                 "QTH_INTL=DÜSSELDORF STATION_CALLSIGN=PA3NCS TIME_ON=190000"));
    }

    // A round keeps its own frequency and mode: a period export gives each
    // round its own, whatever the station fields say now.
    void eachRoundKeepsItsOwnRadioFacts()
    {
        // A copy, so the facts set below don't reach the other tests.
        history::ExportInput in = input;
        in.rounds[0].hasFacts = true;
        // The band is left empty and must follow from the frequency: 10489.55 MHz gives 3cm. The
        // start time replaces the usual one, so TIME_ON becomes 194500.
        in.rounds[0].facts = {"10489,550", "MHz", "", "DMR", QDateTime(QDate(2025, 2, 3), QTime(19, 45), Qt::UTC)};
        in.rounds[1].hasFacts = true;
        // Without a valid start time the round falls back on its check-in times, 193107 and
        // 193002, as in the shared input.
        in.rounds[1].facts = {"145.375", "Mhz", "2m", "SSB", QDateTime()};
        const QString path = dir.filePath("eigen.adi");
        QString error;
        history::ContactCount count;
        QCOMPARE(history::writeExport(path, history::ExportFormat::Adi, in, {}, &error, &count),
                 history::WriteResult::Written);
        // Both rounds now have a time of their own, so no contact needs the usual start.
        QCOMPARE(count.usualStart, 0);
        QStringList got;
        for (const QJsonValue &value : readBack("node", {NETVOERDER_ADIF_READER, path}).object().value("records").toArray()) {
            const QJsonObject r = value.toObject();
            got << QStringList{r.value("CALL").toString(), r.value("FREQ").toString(), r.value("BAND").toString(),
                               r.value("MODE").toString(), r.value("SUBMODE").toString(), r.value("TIME_ON").toString()}
                       .join(' ');
        }
        // DMR is written as a submode under DIGITALVOICE. SSB has no submode, and that empty value
        // leaves the double space in the last two lines.
        QCOMPARE(got, (QStringList{"PA1ZOE 10489.55 3cm DIGITALVOICE DMR 194500", "ON4OBR 145.375 2m SSB  193107",
                                   "PD1XYZ 145.375 2m SSB  193002"}));
    }

    // One letter may become two, as with ß and Æ, and a character without an ASCII form becomes
    // one question mark.
    void asciiFieldsAndLocators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ascii");
        QTest::newRow("umlaut") << "JÜRGEN" << "JURGEN";
        QTest::newRow("sharp s") << "Straße" << "Strasse";
        QTest::newRow("slashed o") << "ØRJAN" << "ORJAN";
        QTest::newRow("ligature") << "Æbeltoft" << "AEbeltoft";
        QTest::newRow("accents") << "Zoë Hélène" << "Zoe Helene";
        QTest::newRow("no ascii form") << "日本" << "??";
    }
    void asciiFieldsAndLocators()
    {
        QFETCH(QString, text);
        QFETCH(QString, ascii);
        QCOMPARE(history::asciiText(text), ascii);
        // The locator checks don't use the row and simply repeat for each one. Four, six or eight
        // characters are accepted, with the first pair in capitals and the third in small letters;
        // an incomplete pair gives an empty string. ZZ99 fails because the first pair runs from A
        // to R.
        QCOMPARE(history::gridSquare("jo32"), QStringLiteral("JO32"));
        QCOMPARE(history::gridSquare("JO32CD"), QStringLiteral("JO32cd"));
        QCOMPARE(history::gridSquare("jo32cd45"), QStringLiteral("JO32cd45"));
        QCOMPARE(history::gridSquare("JO3"), QString());
        QCOMPARE(history::gridSquare("JO32c"), QString());
        QCOMPARE(history::gridSquare("ZZ99"), QString());
    }

    void adifLengthsCountUtf8Bytes()
    {
        // ë takes two bytes in UTF-8, so three characters give length 4; in the same way the ten
        // characters of DÜSSELDORF give 11.
        QCOMPARE(history::adifField("NAME", "Zoë"), QStringLiteral("<NAME:4>Zoë"));
        QCOMPARE(history::adifField("QTH", "DÜSSELDORF"), QStringLiteral("<QTH:11>DÜSSELDORF"));
    }

    void radioFieldsAreRead_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("freq");
        QTest::addColumn<QString>("adifBand");
        // The band argument may hold a unit or a band name. A frequency that can be read outranks
        // a band name, and trailing zeros are dropped.
        QTest::newRow("dutch decimal comma, Mhz") << "3,630" << "Mhz" << "3.63" << "80m";
        QTest::newRow("two metres") << "145.375" << "Mhz" << "145.375" << "2m";
        QTest::newRow("kHz in the band field") << "3630" << "kHz" << "3.63" << "80m";
        QTest::newRow("unit in the frequency") << "7070 kHz" << "" << "7.07" << "40m";
        QTest::newRow("band name only") << "" << "80 m" << "" << "80m";
        QTest::newRow("frequency decides") << "145.375" << "80m" << "145.375" << "2m";
        // A unit alone names no band, so both results are empty.
        QTest::newRow("unreadable") << "ergens" << "Mhz" << "" << "";
        QTest::newRow("outside the bands") << "100.1" << "Mhz" << "" << "";
        QTest::newRow("QO-100 in GHz") << "10,48955" << "GHz" << "10489.55" << "3cm";
        QTest::newRow("QO-100 in MHz") << "10489.550" << "Mhz" << "10489.55" << "3cm";
        // Without a unit, size alone doesn't settle it: 1296 and 10489.5 are taken as MHz, but
        // 3630, which lies between them, as kHz.
        QTest::newRow("QO-100 without a unit") << "10489.5" << "" << "10489.5" << "3cm";
        QTest::newRow("23 cm without a unit") << "1296" << "" << "1296" << "23cm";
        QTest::newRow("kHz without a unit") << "3630" << "" << "3.63" << "80m";
    }
    void radioFieldsAreRead()
    {
        QFETCH(QString, frequency);
        QFETCH(QString, band);
        QFETCH(QString, freq);
        QFETCH(QString, adifBand);
        const history::RadioFields radio = history::readRadioFields(frequency, band);
        QCOMPARE(radio.freqMhz, freq);
        QCOMPARE(radio.band, adifBand);
    }

    void cancelledExportLeavesNoFile()
    {
        const QString path = dir.filePath("afgebroken.csv");
        QString error;
        // The callback returns true to go on. It allows progress 0 and refuses from 1, so the
        // export is stopped after it has begun.
        QCOMPARE(history::writeExport(path, history::ExportFormat::Csv, input, [](int done, int) { return done < 1; },
                                      &error),
                 history::WriteResult::Cancelled);
        // No other test uses this path, so a file found here could only come from the cancelled
        // export.
        QVERIFY(!QFile::exists(path));
    }
};

// Needs no display, as it sets up a core application without a GUI. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(HistoryExportTest)
#include "test_historyexport.moc"
