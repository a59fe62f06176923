#include "history/roundexport.h"
#include "store/checkinstore.h"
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
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QJsonDocument::fromJson(process.readAllStandardOutput());
}

const char *PythonCsvReader = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    print(json.dumps(list(csv.reader(f, strict=True))))
)";

} // namespace

class HistoryExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<store::Database> db;
    history::ExportInput input;

private slots:
    void initTestCase()
    {
        QString error;
        db = store::Database::open(dir.filePath(store::DatabaseFileName), &error);
        QVERIFY2(db, qPrintable(error));
        store::RecordSet rounds(*db, store::RondeTable, store::rondeColumns());
        rounds.open();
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
        slot(2, "PA1ZOE", "Zoë", "DÜSSELDORF", "zegt \"hallo\", en meer", "12");
        QVERIFY(rounds.update());
        // A round with times; the station in slot 3 only listens.
        rounds.addNew();
        rounds.setValue("rondecall", "PA0NET");
        rounds.setValue("netvoerder", "Kees");
        rounds.setValue("datum", "woensdag 16 december 2026");
        slot(1, "PA0NET", "KEES", "ENSCHEDE", "Netvoerder", "");
        slot(3, "ON4OBR", "O'Brien", "GENT", "twee\nregels", "250", true);
        slot(4, "PD1XYZ", "PIET", "ARNHEM", "", "");
        QVERIFY(rounds.update());
        const qint64 id = rounds.currentId();
        store::CheckInStore times(*db);
        const QDateTime start(QDate(2026, 12, 16), QTime(19, 30, 2), Qt::UTC);
        QVERIFY(times.record(id, 0, "PA0NET", start));
        QVERIFY(times.record(id, 2, "ON4OBR", start.addSecs(65)));
        // A time whose call is no longer in the slot is left out.
        QVERIFY(times.record(id, 3, "PA9OLD", start.addSecs(90)));

        QSqlQuery q(db->sql());
        QVERIFY(q.exec("INSERT INTO qrz (\"call\", naam, grid) VALUES ('ON4OBR', 'O''BRIEN', 'JO11ab'), "
                       "('PD1XYZ', 'PIET', 'onzin')"));

        input.rounds = history::exportRounds(store::readRounds(*db, {}), times.all());
        input.rounds[1].participants[0].turns = "3";
        input.grids = store::gridsByCall(*db);
        input.radio = history::readRadioFields("3,630", "Mhz");
        input.createdUtc = QDateTime(QDate(2026, 12, 16), QTime(21, 0, 0), Qt::UTC);
        input.programVersion = "1.0.1";
    }

    void csvReadsBackWithPythonsCsvModule()
    {
        const QString path = dir.filePath("rondes.csv");
        QString error;
        QCOMPARE(history::writeExport(path, history::ExportFormat::Csv, input, {}, &error), history::WriteResult::Written);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "Ronde,Datum,"));
        QVERIFY(bytes.contains("\r\n"));

        const QJsonArray rows = readBack("python3", {"-c", PythonCsvReader, path}).array();
        QStringList lines;
        for (const QJsonValue &row : rows) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray())
                cells << cell.toString();
            lines << cells.join('|');
        }
        QCOMPARE(lines, (QStringList{
                            "Ronde|Datum|Plek|Call|Naam|QTH|Km|Opmerking|Beurten|Luisteren|Aanmeldtijd (UTC)",
                            "1|2025-02-03|1|PA3NCS|HENK|||Netvoerder||nee|",
                            "1|2025-02-03|2|PA1ZOE|Zoë|DÜSSELDORF|12|zegt \"hallo\", en meer||nee|",
                            "2|2026-12-16|1|PA0NET|KEES|ENSCHEDE||Netvoerder|3|nee|2026-12-16 19:30:02",
                            "2|2026-12-16|3|ON4OBR|O'Brien|GENT|250|twee\nregels||ja|2026-12-16 19:31:07",
                            "2|2026-12-16|4|PD1XYZ|PIET|ARNHEM||||nee|",
                        }));
    }

    void adifReadsBackWithAnIndependentReader()
    {
        const QString path = dir.filePath("rondes.adi");
        QString error;
        QCOMPARE(history::writeExport(path, history::ExportFormat::Adif, input, {}, &error), history::WriteResult::Written);
        const QJsonObject parsed = readBack("node", {NETVOERDER_ADIF_READER, path}).object();
        const QJsonObject header = parsed.value("header").toObject();
        QCOMPARE(header.value("ADIF_VER").toString(), QStringLiteral("3.1.4"));
        QCOMPARE(header.value("PROGRAMID").toString(), QStringLiteral("Netvoerder"));
        QCOMPARE(header.value("PROGRAMVERSION").toString(), QStringLiteral("1.0.1"));
        QCOMPARE(header.value("CREATED_TIMESTAMP").toString(), QStringLiteral("20261216 210000"));

        QStringList records;
        for (const QJsonValue &value : parsed.value("records").toArray()) {
            const QJsonObject r = value.toObject();
            QStringList fields;
            for (const QString &key : r.keys())
                fields << key + '=' + r.value(key).toString();
            records << fields.join(' ');
        }
        // The controller is not his own contact; an older round falls back on its date only.
        QCOMPARE(records, (QStringList{
                              "BAND=80m CALL=PA1ZOE COMMENT=zegt \"hallo\", en meer FREQ=3.63 NAME=Zoë OPERATOR=PA3NCS "
                              "QSO_DATE=20250203 QTH=DÜSSELDORF STATION_CALLSIGN=PA3NCS",
                              "BAND=80m CALL=ON4OBR COMMENT=twee regels FREQ=3.63 GRIDSQUARE=JO11ab NAME=O'Brien "
                              "OPERATOR=PA0NET QSO_DATE=20261216 QTH=GENT STATION_CALLSIGN=PA0NET TIME_ON=193107",
                              "BAND=80m CALL=PD1XYZ FREQ=3.63 NAME=PIET OPERATOR=PA0NET QSO_DATE=20261216 QTH=ARNHEM "
                              "STATION_CALLSIGN=PA0NET TIME_ON=193002",
                          }));
    }

    void adifLengthsCountUtf8Bytes()
    {
        QCOMPARE(history::adifField("NAME", "Zoë"), QStringLiteral("<NAME:4>Zoë"));
        QCOMPARE(history::adifField("QTH", "DÜSSELDORF"), QStringLiteral("<QTH:11>DÜSSELDORF"));
    }

    void radioFieldsAreRead_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("freq");
        QTest::addColumn<QString>("adifBand");
        QTest::newRow("dutch decimal comma, Mhz") << "3,630" << "Mhz" << "3.63" << "80m";
        QTest::newRow("two metres") << "145.375" << "Mhz" << "145.375" << "2m";
        QTest::newRow("kHz in the band field") << "3630" << "kHz" << "3.63" << "80m";
        QTest::newRow("unit in the frequency") << "7070 kHz" << "" << "7.07" << "40m";
        QTest::newRow("band name only") << "" << "80 m" << "" << "80m";
        QTest::newRow("frequency decides") << "145.375" << "80m" << "145.375" << "2m";
        QTest::newRow("unreadable") << "ergens" << "Mhz" << "" << "";
        QTest::newRow("outside the bands") << "100.1" << "Mhz" << "" << "";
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
        QCOMPARE(history::writeExport(path, history::ExportFormat::Csv, input, [](int done, int) { return done < 1; },
                                      &error),
                 history::WriteResult::Cancelled);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(HistoryExportTest)
#include "test_historyexport.moc"
