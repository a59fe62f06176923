/*
 * Turns stored rounds into export records and writes those as CSV or ADIF text. exportRound joins
 * a round with its check-in times, radio facts and turn rows, all looked up by the round's id, and
 * the writing code needs nothing but that result. writeExport sends header, rounds and footer
 * through one ChunkedWriter in that order, asking between rounds whether to go on. The two
 * usualStartTime functions stand apart: they work on check-in times and find the commonest local
 * start minute.
 */
#include "history/roundexport.h"

#include "history/chunkedwriter.h"
#include "history/csv.h"
#include "history/rounddate.h"

#include <QRegularExpression>

namespace history {

// Looks at every participant, because they stand in slot order and not in order of check-in. The
// result is null when no participant has a valid time.
QDateTime ExportRound::start() const
{
    QDateTime first;
    for (const ExportSlot &s : participants)
        if (s.checkIn.isValid() && (!first.isValid() || s.checkIn < first))
            first = s.checkIn;
    return first;
}

ExportRound exportRound(const store::StoredRound &stored, const QHash<qint64, QVector<store::CheckInTime>> &times,
                        const QHash<qint64, store::RoundFacts> &facts, const QHash<qint64, QVector<store::SlotTurns>> &turns)
{
    ExportRound round;
    round.number = stored.number;
    round.rondecall = stored.rondecall;
    round.netvoerder = stored.netvoerder;
    round.datum = stored.datum;
    // Text that cannot be read leaves date empty. The raw text stays in datum, which roundCsvLines
    // then falls back on.
    round.date = readRoundDate(stored.datum);
    const auto own = facts.constFind(stored.id);
    // Kept as a flag of its own, so a round without stored facts differs from one whose facts hold
    // default values.
    round.hasFacts = own != facts.cend();
    if (round.hasFacts)
        round.facts = *own;
    const QVector<store::CheckInTime> roundTimes = times.value(stored.id);
    // A round recorded since turns are kept has them, if only its marker
    // row; one from before keeps its cells empty.
    const auto ownTurns = turns.constFind(stored.id);
    const bool keepsTurns = ownTurns != turns.cend();
    for (int i = 0; i < store::RoundSlots; ++i) {
        const store::RoundSlot &s = stored.places[i];
        // A slot of spaces only counts as empty and is skipped. Participants can therefore be
        // fewer than RoundSlots, and a place in the list does not tell the slot: each record
        // carries its own number.
        const QString call = s.call.trimmed();
        if (call.isEmpty())
            continue;
        // Filled by position, so this list must follow the member order of ExportSlot: weg lands
        // in km, on in remark and luis in listening. Swapping two text members of the struct would
        // still compile and would put values under the wrong column.
        ExportSlot slot{i + 1, call, s.naam, s.qth, s.weg, s.on, QString(), QString(), s.luis, QDateTime()};
        // Slot and call must both match, so a time left by an earlier call in this slot is not
        // given to the present one. If several times match, the last one stays.
        for (const store::CheckInTime &t : roundTimes)
            if (t.slotIndex == i && t.call == call)
                slot.checkIn = t.utc;
        if (keepsTurns) {
            // Set before the search, so a slot without a row of its own still reads "nee" in a
            // round that keeps turns. An empty cell then means only that nothing was kept.
            slot.away = QStringLiteral("nee");
            for (const store::SlotTurns &t : *ownTurns) {
                if (t.slotIndex != i)
                    continue;
                // A count of 0 becomes an empty cell, a count of 3 becomes "3".
                slot.turns = t.turns > 0 ? QString::number(t.turns) : QString();
                slot.away = t.away ? QStringLiteral("ja") : QStringLiteral("nee");
            }
        }
        round.participants.append(slot);
    }
    return round;
}

QVector<ExportRound> exportRounds(const QVector<store::StoredRound> &rounds,
                                  const QHash<qint64, QVector<store::CheckInTime>> &times,
                                  const QHash<qint64, store::RoundFacts> &facts,
                                  const QHash<qint64, QVector<store::SlotTurns>> &turns)
{
    QVector<ExportRound> result;
    result.reserve(rounds.size());
    for (const store::StoredRound &stored : rounds)
        result.append(exportRound(stored, times, facts, turns));
    return result;
}

QString roundsCsvHeader(QChar separator)
{
    // These twelve names must stay in step with the order in which roundCsvLines adds its cells.
    return guardedCsvLine({QStringLiteral("Ronde"), QStringLiteral("Datum"), QStringLiteral("Plek"), QStringLiteral("Call"),
                           QStringLiteral("Naam"), QStringLiteral("QTH"), QStringLiteral("Km"), QStringLiteral("Opmerking"),
                           QStringLiteral("Beurten"), QStringLiteral("Weg"), QStringLiteral("Luisteren"),
                           QStringLiteral("Aanmeldtijd (UTC)")},
                          separator);
}

namespace {

// "yyyy-MM-dd HH:mm:ss" of a UTC time, written digit by digit: a locale's
// formatting of a hundred thousand times costs more than the rest of a line.
// It holds nothing a spreadsheet or a quote could take amiss; a year
// outside 1000..9999 goes the long way, guarded like any cell.
void appendUtcStamp(QString &line, const QDateTime &time, QChar separator)
{
    const QDateTime utc = time.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    if (d.year() < 1000 || d.year() > 9999) {
        appendGuardedCsvCell(line, utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), separator);
        return;
    }
    // The dashes, space and colons are already in place. Only the digit pairs at 0, 2, 5, 8, 11,
    // 14 and 17 are overwritten.
    char16_t stamp[19] = {u'0', u'0', u'0', u'0', u'-', u'0', u'0', u'-', u'0', u'0',
                          u' ', u'0', u'0', u':', u'0', u'0', u':', u'0', u'0'};
    // Writes exactly two digits, so n must lie in 0..99: 7 gives "07".
    const auto two = [&](int at, int n) {
        stamp[at] = char16_t(u'0' + n / 10);
        stamp[at + 1] = char16_t(u'0' + n % 10);
    };
    // The year goes in as two pairs, 2026 as 20 and 26. This works because years without exactly
    // four digits have already returned above.
    two(0, d.year() / 100);
    two(2, d.year() % 100);
    two(5, d.month());
    two(8, d.day());
    two(11, t.hour());
    two(14, t.minute());
    two(17, t.second());
    line += QStringView(stamp, 19);
}

} // namespace

QString roundCsvLines(const ExportRound &round, QChar separator)
{
    // Readable dates as ISO dates, so spreadsheets take them as dates.
    const QString date = round.date ? round.date->toString(Qt::ISODate) : round.datum;
    const QString number = QString::number(round.number);
    QString lines;
    // A guess at the characters per line that saves repeated growing; longer lines still fit.
    lines.reserve(round.participants.size() * 96);
    // Puts a separator after every cell. The check-in time, the last column, is added without this
    // helper, so a line does not end in a separator.
    const auto cell = [&](QStringView text) {
        appendGuardedCsvCell(lines, text, separator);
        lines += separator;
    };
    for (const ExportSlot &s : round.participants) {
        cell(number);
        cell(date);
        cell(QString::number(s.slot));
        cell(s.call);
        cell(s.naam);
        cell(s.qth);
        cell(s.km);
        cell(s.remark);
        cell(s.turns);
        cell(s.away);
        cell(s.listening ? QStringView(u"ja") : QStringView(u"nee"));
        // Without a time the line ends right after the separator of the listening cell, which
        // leaves the twelfth column empty but present.
        if (s.checkIn.isValid())
            appendUtcStamp(lines, s.checkIn, separator);
        lines += QLatin1String("\r\n");
    }
    return lines;
}

// Reduces each round to its earliest valid time and leaves the counting to the other overload. A
// round without a valid time is left out.
QTime usualStartTime(const QHash<qint64, QVector<store::CheckInTime>> &times)
{
    QHash<qint64, QDateTime> firsts;
    for (auto round = times.cbegin(); round != times.cend(); ++round) {
        QDateTime first;
        for (const store::CheckInTime &t : *round)
            if (t.utc.isValid() && (!first.isValid() || t.utc < first))
                first = t.utc;
        if (first.isValid())
            firsts.insert(round.key(), first);
    }
    return usualStartTime(firsts);
}

QTime usualStartTime(const QHash<qint64, QDateTime> &firstOfEachRound)
{
    QHash<int, int> roundsAt;   // minute of the day -> rounds that began then
    for (const QDateTime &first : firstOfEachRound) {
        if (!first.isValid())
            continue;
        // Converted per date, so summer time is taken into account. In a zone at UTC+1 in winter
        // and UTC+2 in summer, starts at 19:00 UTC in January and 18:00 UTC in July both count for
        // minute 1200, 20:00.
        const QTime local = first.toLocalTime().time();
        ++roundsAt[local.hour() * 60 + local.minute()];
    }
    int best = -1, most = 0;
    // A QHash has no fixed order, so a tie needs a rule to give the same answer each time: the
    // earlier minute wins. With five rounds each at 1200 and 1215 the result is 1200, that is
    // 20:00.
    for (auto it = roundsAt.cbegin(); it != roundsAt.cend(); ++it)
        if (it.value() > most || (it.value() == most && it.key() < best)) {
            best = it.key();
            most = it.value();
        }
    // best is still -1 when no valid time was counted, which gives the null time.
    return best < 0 ? QTime() : QTime(best / 60, best % 60);
}

WriteResult writeExport(const QString &path, ExportFormat format, const ExportInput &input,
                        const std::function<bool(int, int)> &progress, QString *error, ContactCount *count)
{
    ChunkedWriter out(path);
    ContactCount contacts;
    const int total = input.rounds.size();
    // Only the ADIF formats use the grid squares, so a CSV export skips working them out.
    const QHash<QString, QString> squares = format == ExportFormat::Csv ? QHash<QString, QString>()
                                                                        : gridSquares(input.grids);
    switch (format) {
    case ExportFormat::Csv:
        // Only the header goes through utf8WithMark. The rounds are added as plain UTF-8, so the
        // mark stands once, at the start.
        out.add(utf8WithMark(roundsCsvHeader(input.separator)));
        break;
    case ExportFormat::Adi:
        out.add(adiHeader(input.createdUtc, input.programVersion).toUtf8());
        break;
    case ExportFormat::Adx:
        out.add(adxHeader(input.createdUtc, input.programVersion).toUtf8());
        break;
    }
    for (int i = 0; i < total; ++i) {
        const ExportRound &round = input.rounds.at(i);
        if (format == ExportFormat::Csv) {
            out.add(roundCsvLines(round, input.separator).toUtf8());
        } else {
            const QVector<AdifContact> records = roundContacts(round, squares, input.contacts, &contacts);
            out.add(format == ExportFormat::Adi ? adiRecords(records) : adxRecords(records));
        }
        // Asked after the round is added, so done runs from 1 to total. An export without rounds
        // never asks and still writes its header. Cancelling returns before count is filled, which
        // leaves the caller's value untouched.
        if (progress && !progress(i + 1, total))
            return out.cancel();
    }
    if (format == ExportFormat::Adx)
        out.add(adxFooter().toUtf8());
    // Filled before finish, so it is set even when finishing fails. For CSV it holds a default
    // ContactCount.
    if (count)
        *count = contacts;
    return out.finish(error);
}

} // namespace history
