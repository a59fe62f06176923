/*
 * Turns a net script with "{name}" placeholders into a list of parts that keeps plain text, filled
 * values and unknown names apart. scriptValues() gathers the values from the round, the clock
 * times and the station fields, fillNetScript() cuts the script up with them, and joinedText() or
 * unknownPlaceholders() reads the parts. The placeholder list, the value table and the default
 * script must spell the names alike.
 */
#include "round/netscript.h"

#include "round/calendar.h"


namespace ronde {

const QVector<ScriptPlaceholder> &scriptPlaceholders()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. A name added here needs a value in scriptValues() too, or a script shows it as
    // unknown.
    static const QVector<ScriptPlaceholder> placeholders = {
        {QStringLiteral("datum"), QStringLiteral("datum van de ronde")},
        {QStringLiteral("tijd"), QStringLiteral("tijd nu")},
        {QStringLiteral("utc"), QStringLiteral("UTC-tijd nu")},
        {QStringLiteral("week"), QStringLiteral("weeknummer")},
        {QStringLiteral("ronde"), QStringLiteral("nummer van de ronde")},
        {QStringLiteral("netvoerder"), QStringLiteral("call van de netvoerder")},
        {QStringLiteral("naam"), QStringLiteral("voornaam van de netvoerder")},
        {QStringLiteral("zendercall"), QStringLiteral("call van de zender")},
        {QStringLiteral("locatie"), QStringLiteral("locatie van de zender")},
        {QStringLiteral("frequentie"), QStringLiteral("frequentie")},
        {QStringLiteral("band"), QStringLiteral("band")},
        {QStringLiteral("aantal"), QStringLiteral("aantal deelnemers tot nu")},
        {QStringLiteral("deelnemers"), QStringLiteral("calls van de deelnemers")},
        {QStringLiteral("nieuw"), QStringLiteral("voor het eerst in de ronde")},
    };
    return placeholders;
}

namespace {

bool isNameCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Empty text adds no part, so the values of "{band}{utc}" follow each other directly.
void appendText(QVector<ScriptPart> &parts, const QString &text)
{
    if (text.isEmpty())
        return;
    if (!parts.isEmpty() && parts.last().kind == ScriptPart::Kind::Text)
        parts.last().text += text;
    else
        parts.append({ScriptPart::Kind::Text, text});
}

QString listOrNone(const QStringList &calls)
{
    return calls.isEmpty() ? QStringLiteral("geen") : calls.join(QStringLiteral(", "));
}

} // namespace

// With naam = Jan, "Hoi {naam}, {x" becomes the text "Hoi ", the filled "Jan" and the text ", {x".
// Values are not scanned again, so braces inside a value come out as they are.
QVector<ScriptPart> fillNetScript(const QString &script, const QHash<QString, QString> &values)
{
    QVector<ScriptPart> parts;
    int textFrom = 0;
    for (int at = 0; at < script.size(); ++at) {
        if (script.at(at) != QLatin1Char('{'))
            continue;
        int end = at + 1;
        while (end < script.size() && isNameCharacter(script.at(end)))
            ++end;
        // Only this brace is given up and the scan moves one character on: in "{{naam}" the first
        // brace stays text and the second still opens a placeholder.
        if (end == at + 1 || end >= script.size() || script.at(end) != QLatin1Char('}'))
            continue;
        appendText(parts, script.mid(textFrom, at - textFrom));
        const QString written = script.mid(at, end - at + 1);
        // A known name with an empty value is still found and gives a Filled part without text;
        // only a missing key makes it Unknown.
        const auto value = values.constFind(written.mid(1, written.size() - 2).toLower());
        if (value == values.constEnd())
            parts.append({ScriptPart::Kind::Unknown, written});
        else
            parts.append({ScriptPart::Kind::Filled, *value});
        // The loop steps past the closing brace by itself; for "{naam}" at 0, end is 5 and the
        // text resumes at 6.
        at = end;
        textFrom = end + 1;
    }
    appendText(parts, script.mid(textFrom));
    return parts;
}

QString joinedText(const QVector<ScriptPart> &parts)
{
    QString text;
    for (const ScriptPart &part : parts)
        text += part.text;
    return text;
}

QStringList unknownPlaceholders(const QVector<ScriptPart> &parts)
{
    QStringList unknown;
    for (const ScriptPart &part : parts) {
        // Compared as written, so "{Foo}" and "{foo}" are listed as two.
        if (part.kind == ScriptPart::Kind::Unknown && !unknown.contains(part.text))
            unknown.append(part.text);
    }
    return unknown;
}

QHash<QString, QString> scriptValues(const ScriptSources &sources)
{
    QStringList calls;
    for (const Slot &slot : sources.round.rows) {
        if (!slot.isFree())
            calls.append(slot.call);
    }
    const QDateTime utc = sources.utcNow.isNull() ? sources.now.toUTC() : sources.utcNow;
    // Keys are in lower case because fillNetScript() lowers a name before looking it up. The date
    // is the round's own text, while week and times follow the clock values in sources.
    return {
        {QStringLiteral("datum"), sources.round.date},
        {QStringLiteral("tijd"), sources.now.toString(QStringLiteral("HH:mm"))},
        {QStringLiteral("utc"), utc.toString(QStringLiteral("HH:mm"))},
        {QStringLiteral("week"), QString::number(weekNumber(sources.now.date()))},
        {QStringLiteral("ronde"), QString::number(sources.roundNumber)},
        {QStringLiteral("netvoerder"), sources.round.controllerCall},
        {QStringLiteral("naam"), sources.round.controllerName},
        {QStringLiteral("zendercall"), sources.stationCall},
        {QStringLiteral("locatie"), sources.location},
        {QStringLiteral("frequentie"), sources.frequency},
        {QStringLiteral("band"), sources.band},
        {QStringLiteral("aantal"), QString::number(calls.size())},
        {QStringLiteral("deelnemers"), listOrNone(calls)},
        {QStringLiteral("nieuw"), listOrNone(sources.firstTimers)},
    };
}

QString defaultNetScript()
{
    return QStringLiteral(
        "Goedenavond, hier is {zendercall} vanaf {locatie} met de ronde van {datum}, week {week}.\n"
        "De netvoerder is {netvoerder}, {naam}.\n"
        "Wij werken op {frequentie} in de {band} band; het is nu {tijd} lokale tijd, {utc} UTC.\n"
        "\n"
        "Stations die zich willen aanmelden kunnen nu hun call geven.\n"
        "\n"
        "Ronde {ronde}: {aantal} deelnemers tot nu: {deelnemers}.\n"
        "Voor het eerst in de ronde: {nieuw}. Van harte welkom!\n");
}

} // namespace ronde
