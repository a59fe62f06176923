#include "history/memberimport.h"

#include "directory/callcountry.h"
#include "directory/callrule.h"
#include "directory/emailrule.h"
#include "directory/normalforms.h"
#include "history/dutchcount.h"
#include "history/chunkedwriter.h"
#include "history/csv.h"
#include "store/schema.h"

#include <QRegularExpression>


namespace history {

namespace {

// Reduces a header to lower-case letters and digits, so that spelling variants meet: "E-mail"
// becomes "email" and "Straat en huisnummer" becomes "straatenhuisnummer".
QString headerKey(const QString &header)
{
    QString key;
    for (QChar c : header.toLower())
        if (c.isLetterOrNumber())
            key += c;
    return key;
}

// The window takes a locator of six characters or more in its form and
// refuses a shorter one with its message. An import cannot ask again, so a
// locator the window would refuse, or one that is no locator at all, is not
// taken (the station comes in without it, the note says why); one of 8
// characters keeps its first 6, the precision the directory holds.
QString importedGrid(const QString &text, QStringList &notes)
{
    static const QRegularExpression locator(QStringLiteral("^[A-R]{2}[0-9]{2}(?:[A-X]{2}(?:[0-9]{2})?)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (directory::gridTooShort(text) && locator.match(text).hasMatch()) {
        notes << QStringLiteral("locator \"%1\" niet overgenomen: Grid locatie moet uit 6 tekens bestaan").arg(text);
        return QString();
    }
    if (!locator.match(text).hasMatch()) {
        notes << QStringLiteral("locator \"%1\" is geen geldige locator en is niet overgenomen").arg(text);
        return QString();
    }
    if (text.size() == 8)
        notes << QStringLiteral("locator ingekort tot 6 tekens");
    return directory::gridForm(text.left(6));
}

QString normalForm(const QString &column, const QString &value, QStringList &notes)
{
    const QString t = value.trimmed();
    if (t.isEmpty())
        return t;
    if (column == QLatin1String("call") || column == QLatin1String("naam") || column == QLatin1String("qth")
        || column == QLatin1String("land"))
        return directory::upperTrimmed(t);
    if (column == QLatin1String("postcode"))   // a foreign postcode stays as it is written
        return directory::isDutchPostcode(t) ? directory::postcodeForm(t) : directory::upperTrimmed(t);
    if (column == QLatin1String("grid"))
        return importedGrid(t, notes);
    if (column == QLatin1String("email")) {
        const QString address = directory::emailForm(t);
        // The window keeps a wrong address after its message; so does the import, with a note.
        if (!directory::isEmailValid(address))
            notes << QStringLiteral("e-mailadres \"%1\" onjuist (wel overgenomen)").arg(address);
        return address;
    }
    if (column == QLatin1String("byzonderheden"))
        return value;
    return t;
}

// Characters that turn the writing direction (a right-to-left override makes
// "PA3ABC" show as "CBA3AP") or take no room at all: a list from elsewhere
// may carry them unseen, and shown in a field they mislead.
QString invisibleName(ushort u)
{
    if (u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
        return QStringLiteral("schrijfrichtingsteken U+%1").arg(QString::number(u, 16).toUpper());
    if ((u >= 0x200B && u <= 0x200D) || u == 0x2060 || u == 0xFEFF)
        return QStringLiteral("onzichtbaar teken U+%1").arg(QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return QString();
}

// What the directory window would not let in: control characters (line
// breaks only in the remarks, which hold several lines), direction and
// invisible characters. Each removal is named.
QString cleanValue(const QString &column, const QString &value, QStringList &notes)
{
    const bool lines = column == QLatin1String("byzonderheden");
    QString clean;
    clean.reserve(value.size());
    QStringList removed;
    auto name = [&removed](const QString &what) {
        if (!removed.contains(what))
            removed << what;
    };
    for (QChar c : value) {
        const ushort u = c.unicode();
        if (u == 0xFFFD) {
            name(QStringLiteral("onleesbaar teken"));
            continue;
        }
        if (const QString invisible = invisibleName(u); !invisible.isEmpty()) {
            name(invisible);
            continue;
        }
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        if (!control || (lines && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))) {
            clean += c;
            continue;
        }
        const bool lineBreak = c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
        if (lineBreak) {
            if (!clean.endsWith(QLatin1Char(' ')))
                clean += QLatin1Char(' ');
            name(QStringLiteral("regelovergang"));
            continue;
        }
        // Bytes the Windows code page leaves undefined arrive as C1 controls.
        const QString code = QStringLiteral("0x%1").arg(QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0')));
        name((u >= 0x80 ? QStringLiteral("onleesbaar teken ") : QStringLiteral("stuurteken ")) + code);
    }
    if (!removed.isEmpty())
        notes << QStringLiteral("%1: %2 weggelaten").arg(column, removed.join(QStringLiteral(", ")));
    return clean;
}

// The field's limit, applied to the value in its form: upper case can make
// a text longer ("ß" becomes "SS"), and the window counts what it shows.
QString limitedValue(const QString &column, QString value, QStringList &notes)
{
    const int limit = memberColumnLimit(column);
    if (value.size() <= limit)
        return value;
    int kept = limit;
    if (value.at(kept - 1).isHighSurrogate())   // never half a character
        --kept;
    value.truncate(kept);
    notes << QStringLiteral("%1 ingekort tot %2 tekens").arg(column).arg(limit);
    return value;
}

} // namespace

// The result is a number of QString characters; cleanValue cuts the text to it and mentions the
// cut in the notes.
int memberColumnLimit(const QString &column)
{
    // The window's input limits; where it sets none, a width no real value comes near.
    if (column == QLatin1String("adres") || column == QLatin1String("postcode") || column == QLatin1String("email")
        || column == QLatin1String("byzonderheden"))
        return 255;
    return 50;
}

QString memberColumn(const QString &header)
{
    // Built once, on first use, and turned round from one column with many aliases to one entry
    // per alias. Aliases must be written as headerKey produces them, in lower case without blanks
    // or punctuation; an alias "e-mail" would never be found.
    static const QHash<QString, QString> aliases = [] {
        const QList<QPair<QString, QStringList>> table = {
            {"call", {"call", "callsign", "roepletters", "roepteken", "zendcode"}},
            {"naam", {"naam", "name", "voornaam", "roepnaam"}},
            {"adres", {"adres", "address", "straat", "straatenhuisnummer"}},
            {"postcode", {"postcode", "zip", "zipcode", "postalcode"}},
            {"qth", {"qth", "plaats", "woonplaats", "city", "place"}},
            {"grid", {"grid", "locator", "gridlocator", "gridsquare", "qthlocator"}},
            {"land", {"land", "country"}},
            {"telefoon", {"telefoon", "tel", "telefoonnummer", "phone", "mobiel"}},
            {"email", {"email", "emailadres", "mail", "mailadres"}},
            {"byzonderheden", {"byzonderheden", "bijzonderheden", "opmerking", "opmerkingen", "remarks", "notes"}},
        };
        QHash<QString, QString> h;
        for (const auto &entry : table)
            for (const QString &alias : entry.second)
                h.insert(alias, entry.first);
        return h;
    }();
    return aliases.value(headerKey(header));
}

MemberImportPlan planMemberImport(QByteArray bytes, const QVector<store::StationRow> &stations)
{
    MemberImportPlan plan;
    const QString text = decodeCsvBytes(bytes, &plan.encoding);
    bytes = QByteArray();
    plan.utf8 = plan.encoding == CsvEncoding::Utf8;
    plan.separator = detectSeparator(text);
    CsvReader reader(text, plan.separator);
    if (reader.atEnd()) {
        plan.error = QStringLiteral("Het bestand is leeg.");
        return plan;
    }
    const CsvRecord header = reader.next();
    QVector<QString> columnOf;   // per field: the directory column, or empty
    for (const QString &name : header.fields) {
        QString column = memberColumn(name);
        if (!column.isEmpty() && plan.columns.contains(column))
            column.clear();   // a second column of the same kind is not read
        columnOf << column;
        if (column.isEmpty())
            plan.ignoredHeaders << name.trimmed();
        else
            plan.columns << column;
    }
    if (!plan.columns.contains(QStringLiteral("call"))) {
        plan.error = QStringLiteral("De eerste regel noemt geen kolom met de call (bijvoorbeeld \"Call\").");
        return plan;
    }

    const QStringList known = store::qrzColumns();
    QHash<QString, const store::StationRow *> existing;   // the first station of each call
    const int callIndex = known.indexOf(QStringLiteral("call"));
    for (const store::StationRow &station : stations) {
        const QString call = station.values.value(callIndex).trimmed().toUpper();
        if (!call.isEmpty() && !existing.contains(call))
            existing.insert(call, &station);
    }

    // Room for every line at once: growing by doubling would leave half again unused.
    plan.added.reserve(reader.lineCount());
    QHash<QString, int> seenOnLine;
    while (!reader.atEnd()) {
        const CsvRecord record = reader.next();
        const bool wrongCount = record.fields.size() != columnOf.size();
        if (record.lastLine > record.line && (!record.problem.isEmpty() || wrongCount)) {
            // A stray quote swallowed the lines after it: only its own line is lost.
            plan.bad.append({record.line, record.line,
                             QStringLiteral("aanhalingsteken op regel %1 niet gesloten").arg(record.line)});
            reader.restartAt(record.line + 1);
            continue;
        }
        if (!record.problem.isEmpty()) {
            plan.bad.append({record.line, record.lastLine, record.problem});
            continue;
        }
        if (wrongCount) {
            plan.bad.append({record.line, record.lastLine,
                             QStringLiteral("%1 in plaats van %2")
                                 .arg(countText(int(record.fields.size()), QStringLiteral("veld"), QStringLiteral("velden")))
                                 .arg(columnOf.size())});
            continue;
        }
        MemberLine member;
        member.line = record.line;
        for (int f = 0; f < columnOf.size(); ++f) {
            const QString &column = columnOf.at(f);
            if (column.isEmpty())
                continue;
            const QString raw = unguardedCell(record.fields.at(f));
            const QString formed = normalForm(column, cleanValue(column, raw, member.notes), member.notes);
            member.values.insert(column, limitedValue(column, formed, member.notes));
        }
        const QString call = member.call();
        if (const QString problem = directory::callProblem(call); !problem.isEmpty()) {
            plan.bad.append({record.line, record.lastLine, problem});
            continue;
        }
        if (seenOnLine.contains(call)) {
            plan.bad.append({record.line, record.lastLine,
                             QStringLiteral("%1 staat al op regel %2").arg(call).arg(seenOnLine.value(call))});
            continue;
        }
        seenOnLine.insert(call, record.line);
        const store::StationRow *station = existing.value(call, nullptr);
        if (!station) {
            // Where the file names no country, the call's prefix does.
            if (member.values.value(QStringLiteral("land")).isEmpty()) {
                const QString country = directory::callCountry(call);
                if (country.isEmpty())
                    member.notes << QStringLiteral("land niet uit de call af te leiden; leeg gelaten");
                member.values.insert(QStringLiteral("land"), country);
            }
            member.values.squeeze();
            plan.added.append(member);
            continue;
        }
        member.values.squeeze();
        member.existingId = station->id;
        for (int c = 0; c < known.size(); ++c) {
            const QString &column = known.at(c);
            const QString now = member.values.value(column);
            const QString before = station->values.value(c);
            if (column != QLatin1String("call") && !now.isEmpty() && now != before)
                member.updates << QStringLiteral("%1: %2 → %3").arg(column, before.isEmpty() ? QStringLiteral("(leeg)") : before, now);
        }
        plan.existing.append(member);
    }
    // Copying every line to give back a little room would raise the peak.
    if (plan.added.capacity() - plan.added.size() > plan.added.size() / 8)
        plan.added.squeeze();
    return plan;
}

// An id of 0 marks a station to be added, any other id the station to change. Added lines come
// first, in file order.
QVector<store::StationChange> memberChanges(const MemberImportPlan &plan, bool updateExisting)
{
    QVector<store::StationChange> changes;
    changes.reserve(plan.added.size() + (updateExisting ? plan.existing.size() : 0));
    for (const MemberLine &member : plan.added)
        changes.append({0, member.values});
    if (updateExisting) {
        const QStringList columns = store::qrzColumns();
        for (const MemberLine &member : plan.existing) {
            store::StationChange change{member.existingId, {}};
            // The index c is the position in qrzColumns(), which is also how the values are
            // addressed. The call is left out because it identified the station, and empty values
            // are left out so that they do not wipe stored ones. Values equal to the stored ones
            // are still included.
            for (int c = 0; c < columns.size(); ++c)
                if (columns.at(c) != QLatin1String("call") && member.values.has(c) && !member.values.at(c).isEmpty())
                    change.values.insert(columns.at(c), member.values.at(c));
            // A line that holds nothing but a call would give a change without values, so it is
            // dropped.
            if (!change.values.isEmpty())
                changes.append(change);
        }
    }
    return changes;
}

// Builds the whole text in memory and without a byte order mark, unlike writeDirectoryCsv, which
// encodes line by line.
QString directoryCsv(const QVector<store::StationRow> &stations, QChar separator)
{
    QString text = guardedCsvLine(store::qrzColumns(), separator);
    for (const store::StationRow &station : stations)
        text += guardedCsvLine(station.values, separator);
    return text;
}

WriteResult writeDirectoryCsv(const QString &path, const QVector<store::StationRow> &stations,
                              const std::function<bool(int, int)> &progress, QString *error, QChar separator)
{
    ChunkedWriter out(path);
    // The mark goes with the header only, since it may stand just once, at the start of the file.
    // An empty directory still gives a file with this header.
    out.add(utf8WithMark(guardedCsvLine(store::qrzColumns(), separator)));
    for (int i = 0; i < stations.size(); ++i) {
        out.add(guardedCsvLine(stations.at(i).values, separator).toUtf8());
        // Progress is reported after the line is added, as i + 1, so the last call has done equal
        // to total. An answer of false abandons the file through cancel() and finish() is not
        // reached.
        if (progress && !progress(i + 1, stations.size()))
            return out.cancel();
    }
    return out.finish(error);
}

} // namespace history
