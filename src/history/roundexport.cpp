#include "history/roundexport.h"

#include "geo/locator.h"
#include "history/csv.h"
#include "history/rounddate.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

namespace history {

QDateTime ExportRound::start() const
{
    QDateTime first;
    for (const ExportSlot &s : participants)
        if (s.checkIn.isValid() && (!first.isValid() || s.checkIn < first))
            first = s.checkIn;
    return first;
}

QVector<ExportRound> exportRounds(const QVector<store::StoredRound> &rounds,
                                  const QHash<qint64, QVector<store::CheckInTime>> &times)
{
    QVector<ExportRound> result;
    result.reserve(rounds.size());
    for (const store::StoredRound &stored : rounds) {
        ExportRound round;
        round.number = stored.number;
        round.rondecall = stored.rondecall;
        round.netvoerder = stored.netvoerder;
        round.datum = stored.datum;
        round.date = readRoundDate(stored.datum);
        const QVector<store::CheckInTime> roundTimes = times.value(stored.id);
        for (int i = 0; i < store::RoundSlots; ++i) {
            const store::RoundSlot &s = stored.places[i];
            const QString call = s.call.trimmed();
            if (call.isEmpty())
                continue;
            ExportSlot slot{i + 1, call, s.naam, s.qth, s.weg, s.on, QString(), s.luis, QDateTime()};
            for (const store::CheckInTime &t : roundTimes)
                if (t.slotIndex == i && t.call == call)
                    slot.checkIn = t.utc;
            round.participants.append(slot);
        }
        result.append(round);
    }
    return result;
}

QString roundsCsvHeader()
{
    return csvLine({QStringLiteral("Ronde"), QStringLiteral("Datum"), QStringLiteral("Plek"), QStringLiteral("Call"),
                    QStringLiteral("Naam"), QStringLiteral("QTH"), QStringLiteral("Km"), QStringLiteral("Opmerking"),
                    QStringLiteral("Beurten"), QStringLiteral("Luisteren"), QStringLiteral("Aanmeldtijd (UTC)")});
}

QString roundCsvLines(const ExportRound &round)
{
    // Readable dates as ISO dates, so spreadsheets take them as dates.
    const QString date = round.date ? round.date->toString(Qt::ISODate) : round.datum;
    QString lines;
    for (const ExportSlot &s : round.participants)
        lines += csvLine({QString::number(round.number), date, QString::number(s.slot), s.call, s.naam, s.qth, s.km,
                          s.remark, s.turns, s.listening ? QStringLiteral("ja") : QStringLiteral("nee"),
                          s.checkIn.isValid() ? s.checkIn.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                              : QString()});
    return lines;
}

namespace {

struct Band {
    double low, high;
    const char *name;
};

const Band bands[] = {
        {0.1357, 0.1378, "2190m"}, {0.472, 0.479, "630m"}, {1.8, 2.0, "160m"},   {3.5, 4.0, "80m"},
        {5.06, 5.45, "60m"},       {7.0, 7.3, "40m"},      {10.1, 10.15, "30m"}, {14.0, 14.35, "20m"},
        {18.068, 18.168, "17m"},   {21.0, 21.45, "15m"},   {24.89, 24.99, "12m"}, {28.0, 29.7, "10m"},
        {50.0, 54.0, "6m"},        {70.0, 71.0, "4m"},     {144.0, 148.0, "2m"}, {222.0, 225.0, "1.25m"},
        {420.0, 450.0, "70cm"},    {902.0, 928.0, "33cm"}, {1240.0, 1300.0, "23cm"}, {2300.0, 2450.0, "13cm"},
};

bool isAdifBand(const QString &name)
{
    for (const Band &b : bands)
        if (name == QLatin1String(b.name))
            return true;
    return false;
}

} // namespace

QString bandOfMhz(double mhz)
{
    for (const Band &b : bands)
        if (mhz >= b.low && mhz <= b.high)
            return QString::fromLatin1(b.name);
    return QString();
}

RadioFields readRadioFields(const QString &frequency, const QString &band)
{
    RadioFields radio;
    const QString bandText = band.trimmed().toLower().remove(QLatin1Char(' '));
    static const QRegularExpression bandName(QStringLiteral("^(\\d+(?:[.,]\\d+)?)(m|cm|mm)(eter|tr)?$"));
    const QRegularExpressionMatch named = bandName.match(bandText);
    if (named.hasMatch()) {
        radio.band = named.captured(1).replace(QLatin1Char(','), QLatin1Char('.')) + named.captured(2);
        if (!isAdifBand(radio.band))
            radio.band.clear();
    }

    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*([kmg]?hz)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = number.match(frequency);
    if (m.hasMatch()) {
        double value = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        QString unit = m.captured(2).toLower();
        if (unit.isEmpty() && (bandText == QLatin1String("khz") || bandText == QLatin1String("mhz")
                               || bandText == QLatin1String("ghz")))
            unit = bandText;
        if (unit == QLatin1String("khz") || (unit.isEmpty() && value >= 1000))
            value /= 1000.0;
        else if (unit == QLatin1String("ghz"))
            value *= 1000.0;
        const QString derived = bandOfMhz(value);
        if (!derived.isEmpty()) {
            radio.freqMhz = QString::number(value, 'f', 6);
            while (radio.freqMhz.endsWith(QLatin1Char('0')))
                radio.freqMhz.chop(1);
            if (radio.freqMhz.endsWith(QLatin1Char('.')))
                radio.freqMhz.chop(1);
            // The frequency decides when the two disagree.
            radio.band = derived;
        }
    }
    return radio;
}

QString adifField(const QString &name, const QString &value)
{
    return QStringLiteral("<%1:%2>%3").arg(name).arg(value.toUtf8().size()).arg(value);
}

QString adifHeader(const QDateTime &createdUtc, const QString &programVersion)
{
    return QStringLiteral("Netvoerder: de rondes als verbindingen van de netvoerder\r\n")
           + adifField(QStringLiteral("ADIF_VER"), QStringLiteral("3.1.4")) + QStringLiteral("\r\n")
           + adifField(QStringLiteral("CREATED_TIMESTAMP"), createdUtc.toUTC().toString(QStringLiteral("yyyyMMdd HHmmss")))
           + QStringLiteral("\r\n") + adifField(QStringLiteral("PROGRAMID"), QStringLiteral("Netvoerder"))
           + QStringLiteral("\r\n") + adifField(QStringLiteral("PROGRAMVERSION"), programVersion)
           + QStringLiteral("\r\n<EOH>\r\n");
}

namespace {

// ADIF text fields hold one line.
QString oneLine(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    return QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
}

void add(QString &record, const char *name, const QString &value)
{
    const QString v = oneLine(value);
    if (!v.isEmpty())
        record += adifField(QLatin1String(name), v) + QLatin1Char(' ');
}

} // namespace

QString roundAdifRecords(const ExportRound &round, const QHash<QString, QString> &grids, const RadioFields &radio)
{
    const QString controller = round.rondecall.trimmed().toUpper();
    const QDateTime start = round.start();
    QString records;
    for (const ExportSlot &s : round.participants) {
        if (s.call.toUpper() == controller)
            continue;
        const QDateTime on = s.checkIn.isValid() ? s.checkIn.toUTC() : start.toUTC();
        QString date;
        if (on.isValid())
            date = on.toString(QStringLiteral("yyyyMMdd"));
        else if (round.date)
            date = round.date->toString(QStringLiteral("yyyyMMdd"));
        QString grid = grids.value(s.call.toUpper());
        if (!geo::IsValidLocator(grid))
            grid.clear();
        QString record;
        add(record, "CALL", s.call);
        add(record, "NAME", s.naam);
        add(record, "QTH", s.qth);
        add(record, "GRIDSQUARE", grid);
        add(record, "QSO_DATE", date);
        if (on.isValid())
            add(record, "TIME_ON", on.toString(QStringLiteral("HHmmss")));
        add(record, "BAND", radio.band);
        add(record, "FREQ", radio.freqMhz);
        add(record, "STATION_CALLSIGN", controller);
        add(record, "OPERATOR", controller);
        add(record, "COMMENT", s.remark);
        records += record + QStringLiteral("<EOR>\r\n");
    }
    return records;
}

WriteResult writeExport(const QString &path, ExportFormat format, const ExportInput &input,
                        const std::function<bool(int, int)> &progress, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return WriteResult::Failed;
    }
    const int total = input.rounds.size();
    QByteArray bytes = format == ExportFormat::Csv
                           ? utf8WithMark(roundsCsvHeader())
                           : adifHeader(input.createdUtc, input.programVersion).toUtf8();
    for (int i = 0; i < total; ++i) {
        const ExportRound &round = input.rounds.at(i);
        bytes += (format == ExportFormat::Csv ? roundCsvLines(round)
                                              : roundAdifRecords(round, input.grids, input.radio))
                     .toUtf8();
        if (progress && !progress(i + 1, total)) {
            file.cancelWriting();
            return WriteResult::Cancelled;
        }
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

} // namespace history
