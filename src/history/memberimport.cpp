#include "history/memberimport.h"

#include "directory/normalforms.h"
#include "history/csv.h"
#include "store/schema.h"

#include <QSaveFile>

namespace history {

namespace {

QString headerKey(const QString &header)
{
    QString key;
    for (QChar c : header.toLower())
        if (c.isLetterOrNumber())
            key += c;
    return key;
}

QString normalForm(const QString &column, const QString &value)
{
    const QString t = value.trimmed();
    if (t.isEmpty())
        return t;
    if (column == QLatin1String("call") || column == QLatin1String("naam") || column == QLatin1String("qth")
        || column == QLatin1String("land"))
        return directory::upperTrimmed(t);
    if (column == QLatin1String("postcode"))
        return directory::postcodeForm(t);
    if (column == QLatin1String("grid"))
        return directory::gridForm(t);
    if (column == QLatin1String("email"))
        return directory::emailForm(t);
    if (column == QLatin1String("byzonderheden"))
        return value;
    return t;
}

} // namespace

QString memberColumn(const QString &header)
{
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

MemberImportPlan planMemberImport(const QByteArray &bytes, const QVector<store::StationRow> &stations)
{
    MemberImportPlan plan;
    const QString text = decodeCsvBytes(bytes, &plan.utf8);
    plan.separator = detectSeparator(text);
    const QVector<CsvRecord> records = parseCsv(text, plan.separator);
    if (records.isEmpty()) {
        plan.error = QStringLiteral("Het bestand is leeg.");
        return plan;
    }
    const CsvRecord &header = records.first();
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

    QHash<QString, qint64> existingIds;   // the first station of each call
    const int callIndex = store::qrzColumns().indexOf(QStringLiteral("call"));
    for (const store::StationRow &station : stations) {
        const QString call = station.values.value(callIndex).trimmed().toUpper();
        if (!call.isEmpty() && !existingIds.contains(call))
            existingIds.insert(call, station.id);
    }

    QHash<QString, int> seenOnLine;
    for (int r = 1; r < records.size(); ++r) {
        const CsvRecord &record = records.at(r);
        if (!record.problem.isEmpty()) {
            plan.bad.append({record.line, record.problem});
            continue;
        }
        if (record.fields.size() != columnOf.size()) {
            plan.bad.append({record.line, QStringLiteral("%1 velden in plaats van %2")
                                              .arg(record.fields.size()).arg(columnOf.size())});
            continue;
        }
        MemberLine member;
        member.line = record.line;
        for (int f = 0; f < columnOf.size(); ++f)
            if (!columnOf.at(f).isEmpty())
                member.values.insert(columnOf.at(f), normalForm(columnOf.at(f), record.fields.at(f)));
        const QString call = member.call();
        if (call.isEmpty()) {
            plan.bad.append({record.line, QStringLiteral("geen call")});
            continue;
        }
        if (seenOnLine.contains(call)) {
            plan.bad.append({record.line, QStringLiteral("%1 staat al op regel %2").arg(call).arg(seenOnLine.value(call))});
            continue;
        }
        seenOnLine.insert(call, record.line);
        member.existingId = existingIds.value(call, 0);
        if (member.existingId == 0) {
            if (member.values.value(QStringLiteral("land")).isEmpty())
                member.values.insert(QStringLiteral("land"), directory::DefaultCountry);
            plan.added.append(member);
        } else {
            plan.existing.append(member);
        }
    }
    return plan;
}

QVector<store::StationChange> memberChanges(const MemberImportPlan &plan, bool updateExisting)
{
    QVector<store::StationChange> changes;
    for (const MemberLine &member : plan.added)
        changes.append({0, member.values});
    if (updateExisting) {
        for (const MemberLine &member : plan.existing) {
            store::StationChange change{member.existingId, {}};
            for (auto it = member.values.cbegin(); it != member.values.cend(); ++it)
                if (it.key() != QLatin1String("call") && !it.value().isEmpty())
                    change.values.insert(it.key(), it.value());
            if (!change.values.isEmpty())
                changes.append(change);
        }
    }
    return changes;
}

QString directoryCsv(const QVector<store::StationRow> &stations)
{
    QString text = csvLine(store::qrzColumns());
    for (const store::StationRow &station : stations)
        text += csvLine(station.values);
    return text;
}

WriteResult writeDirectoryCsv(const QString &path, const QVector<store::StationRow> &stations,
                              const std::function<bool(int, int)> &progress, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return WriteResult::Failed;
    }
    QString text = csvLine(store::qrzColumns());
    for (int i = 0; i < stations.size(); ++i) {
        text += csvLine(stations.at(i).values);
        if (progress && !progress(i + 1, stations.size())) {
            file.cancelWriting();
            return WriteResult::Cancelled;
        }
    }
    const QByteArray bytes = utf8WithMark(text);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

} // namespace history
