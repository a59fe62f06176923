/*
 * Turns recorded rounds into ADIF contacts of the net controller and writes them as ADI or ADX
 * text. roundContacts() settles time, band and mode for each participant and stores every field in
 * ASCII, keeping the original text beside it where the two differ. adiRecords() writes only the
 * ASCII fields, while adxRecords() writes the originals too. A file is put together as header,
 * then records, and for ADX the footer last; locators pass through gridSquares() before the
 * contacts are made.
 */
#include "history/adifexport.h"

#include "history/roundexport.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <utility>

namespace history {

namespace {

// A frequency range in MHz, both edges included, with the band's name as ADIF spells it.
struct Band {
    double low, high;
    const char *name;
};

// The ranges do not overlap, so the first match is the only one. The names are also the list
// isAdifBand() accepts, so their spelling ends up in the exported file.
const Band bands[] = {
    {0.1357, 0.1378, "2190m"}, {0.472, 0.479, "630m"},      {1.8, 2.0, "160m"},         {3.5, 4.0, "80m"},
    {5.06, 5.45, "60m"},       {7.0, 7.3, "40m"},           {10.1, 10.15, "30m"},       {14.0, 14.35, "20m"},
    {18.068, 18.168, "17m"},   {21.0, 21.45, "15m"},        {24.89, 24.99, "12m"},      {28.0, 29.7, "10m"},
    {50.0, 54.0, "6m"},        {70.0, 71.0, "4m"},          {144.0, 148.0, "2m"},       {222.0, 225.0, "1.25m"},
    {420.0, 450.0, "70cm"},    {902.0, 928.0, "33cm"},      {1240.0, 1300.0, "23cm"},   {2300.0, 2450.0, "13cm"},
    {3300.0, 3500.0, "9cm"},   {5650.0, 5925.0, "6cm"},     {10000.0, 10500.0, "3cm"},  {24000.0, 24250.0, "1.25cm"},
    {47000.0, 47200.0, "6mm"}, {75500.0, 81000.0, "4mm"},   {119980.0, 123000.0, "2.5mm"},
    {134000.0, 149000.0, "2mm"}, {241000.0, 250000.0, "1mm"},
};

bool isAdifBand(const QString &name)
{
    // The comparison is case-sensitive; readRadioFields() puts the name in lower case beforehand.
    for (const Band &b : bands)
        if (name == QLatin1String(b.name))
            return true;
    return false;
}

QString mhzText(double mhz)
{
    // Six decimals reach down to one hertz and guarantee a decimal point, so the loop cannot eat
    // the zeros of a whole number: 50 becomes "50.000000", then "50.", then "50".
    QString text = QString::number(mhz, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

QString bandOfMhz(double mhz)
{
    for (const Band &b : bands)
        if (mhz >= b.low && mhz <= b.high)
            return QString::fromLatin1(b.name);
    // A frequency between bands has no name: 145.5 gives "2m", 148.5 gives an empty text.
    return QString();
}

RadioFields readRadioFields(const QString &frequency, const QString &band)
{
    RadioFields radio;
    // Lower case without blanks lets one pattern read the usual spellings: "2 Meter" becomes
    // "2meter" and gives "2m", "1,25 m" gives "1.25m".
    const QString bandText = band.trimmed().toLower().remove(QLatin1Char(' '));
    static const QRegularExpression bandName(QStringLiteral("^(\\d+(?:[.,]\\d+)?)(m|cm|mm)(eter|tr)?$"));
    const QRegularExpressionMatch named = bandName.match(bandText);
    if (named.hasMatch()) {
        radio.band = named.captured(1).replace(QLatin1Char(','), QLatin1Char('.')) + named.captured(2);
        // The pattern accepts any number, so "3m" gets this far; it is dropped because ADIF has no
        // such band.
        if (!isAdifBand(radio.band))
            radio.band.clear();
    }

    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*([kmg]?hz)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = number.match(frequency);
    // Text that is not one plain number with an optional unit leaves just the band read from the
    // band field.
    if (!m.hasMatch())
        return radio;
    const double value = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    QString unit = m.captured(2).toLower();
    // The band field may hold a unit instead of a band. It then applies to a number without one; a
    // unit written with the frequency itself goes first.
    if (unit.isEmpty() && (bandText == QLatin1String("khz") || bandText == QLatin1String("mhz")
                           || bandText == QLatin1String("ghz")))
        unit = bandText;
    // Worked out without a unit: "7050" lies in no band as MHz, so it becomes 7.05 and gives
    // "40m", while "1296" is already in the 23cm band and stays as it is.
    double mhz = value;
    if (unit == QLatin1String("khz"))
        mhz = value / 1000.0;
    else if (unit == QLatin1String("ghz"))
        mhz = value * 1000.0;
    else if (unit.isEmpty() && value >= 1000 && bandOfMhz(value).isEmpty())
        mhz = value / 1000.0;   // without a unit a large number is taken for kHz unless it is a band in MHz
    const QString derived = bandOfMhz(mhz);
    // A frequency outside every band is not exported, and the band read from the band field, if
    // there is one, stays.
    if (!derived.isEmpty()) {
        radio.freqMhz = mhzText(mhz);
        // The frequency decides when the two disagree.
        radio.band = derived;
    }
    return radio;
}

const QVector<NetMode> &netModes()
{
    // Each entry holds the name shown, the ADIF mode and the submode, which is empty where the
    // mode says enough. The first entry is also what netMode() falls back on, so the order
    // matters.
    static const QVector<NetMode> modes = {
        {QStringLiteral("FM"), QStringLiteral("FM"), QString()},
        {QStringLiteral("SSB"), QStringLiteral("SSB"), QString()},
        {QStringLiteral("LSB"), QStringLiteral("SSB"), QStringLiteral("LSB")},
        {QStringLiteral("USB"), QStringLiteral("SSB"), QStringLiteral("USB")},
        {QStringLiteral("AM"), QStringLiteral("AM"), QString()},
        {QStringLiteral("CW"), QStringLiteral("CW"), QString()},
        {QStringLiteral("DMR"), QStringLiteral("DIGITALVOICE"), QStringLiteral("DMR")},
        {QStringLiteral("DSTAR"), QStringLiteral("DIGITALVOICE"), QStringLiteral("DSTAR")},
        {QStringLiteral("C4FM"), QStringLiteral("DIGITALVOICE"), QStringLiteral("C4FM")},
        {QStringLiteral("M17"), QStringLiteral("DIGITALVOICE"), QStringLiteral("M17")},
        {QStringLiteral("RTTY"), QStringLiteral("RTTY"), QString()},
    };
    return modes;
}

NetMode netMode(const QString &shown)
{
    // "D-STAR" as often written, for the shown "DSTAR".
    const QString name = shown.trimmed().remove(QLatin1Char('-'));
    for (const NetMode &mode : netModes())
        if (mode.shown.compare(name, Qt::CaseInsensitive) == 0)
            return mode;
    // An empty or unknown name counts as FM, so a contact always gets a mode.
    return netModes().first();
}

namespace {

// The ASCII left of a character once its accents are taken apart from it
// ("Ü" gives "U"), "?" when nothing is left; worked out once per character.
QString decomposedAscii(QChar c)
{
    static QHash<QChar, QString> known;
    auto it = known.constFind(c);
    if (it != known.cend())
        return *it;
    QString plain;
    // Compatibility decomposition splits "é" into "e" and a combining accent, and turns a
    // superscript two into "2"; the filter then keeps just the printable ASCII.
    for (QChar p : QString(c).normalized(QString::NormalizationForm_KD))
        if (p.unicode() >= 32 && p.unicode() < 127)
            plain += p;
    if (plain.isEmpty())
        plain = QStringLiteral("?");
    known.insert(c, plain);
    return plain;
}

} // namespace

QString asciiText(const QString &text)
{
    // Plain ASCII text, the usual case, is returned without building a new one.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 32 && c.unicode() < 127; }))
        return text;
    // Letters that do not fall apart into a plain letter and an accent.
    static const QHash<QChar, QString> own = {
        {QChar(0x00DF), QStringLiteral("ss")}, {QChar(0x00D8), QStringLiteral("O")},  {QChar(0x00F8), QStringLiteral("o")},
        {QChar(0x00C6), QStringLiteral("AE")}, {QChar(0x00E6), QStringLiteral("ae")}, {QChar(0x0152), QStringLiteral("OE")},
        {QChar(0x0153), QStringLiteral("oe")}, {QChar(0x0141), QStringLiteral("L")},  {QChar(0x0142), QStringLiteral("l")},
        {QChar(0x0110), QStringLiteral("D")},  {QChar(0x0111), QStringLiteral("d")},  {QChar(0x00D0), QStringLiteral("D")},
        {QChar(0x00F0), QStringLiteral("d")},  {QChar(0x00DE), QStringLiteral("TH")}, {QChar(0x00FE), QStringLiteral("th")},
        {QChar(0x0131), QStringLiteral("i")},  {QChar(0x20AC), QStringLiteral("EUR")}, {QChar(0x2018), QStringLiteral("'")},
        {QChar(0x2019), QStringLiteral("'")},  {QChar(0x201C), QStringLiteral("\"")}, {QChar(0x201D), QStringLiteral("\"")},
        {QChar(0x2013), QStringLiteral("-")},  {QChar(0x2014), QStringLiteral("-")},  {QChar(0x00A0), QStringLiteral(" ")},
    };
    QString result;
    // A starting size only: the result can grow longer than the text, since one "ß" becomes "ss"
    // and a euro sign "EUR".
    result.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= 32 && c.unicode() < 127) {
            result += c;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
            result += QLatin1Char(' ');
            continue;
        }
        // The table goes before the decomposition, which would turn a letter such as "ø" into "?".
        // "Jørgen Groß" becomes "Jorgen Gross".
        const auto mapped = own.constFind(c);
        if (mapped != own.cend()) {
            result += *mapped;
            continue;
        }
        result += decomposedAscii(c);
    }
    return result;
}

QString gridSquare(const QString &text)
{
    // Four, six or eight characters are accepted: "jo32", "jo32CD" and "JO32CD15" pass, while a
    // half-typed "JO32c" gives an empty text.
    static const QRegularExpression locator(QStringLiteral("^[A-R]{2}[0-9]{2}(?:[A-X]{2}(?:[0-9]{2})?)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString t = text.trimmed();
    if (!locator.match(t).hasMatch())
        return QString();
    // Field letters in upper case, subsquare letters in lower case, as logbooks show them.
    return t.left(4).toUpper() + t.mid(4, 2).toLower() + t.mid(6);
}

QString adifField(const QString &name, const QString &value)
{
    // The length counts UTF-8 bytes, so "José" counts as 5. The value is filled in last, so a "%1"
    // inside it is not taken for a placeholder.
    return QStringLiteral("<%1:%2>%3").arg(name).arg(value.toUtf8().size()).arg(value);
}

namespace {

// One line of text, trimmed: ADIF fields of a contact hold no line breaks
// or other control characters (nor could an XML file); a run of them becomes
// one blank.
QString oneLine(const QString &text)
{
    auto isControl = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text.trimmed();
    QString line;
    line.reserve(text.size());
    for (QChar c : text) {
        if (!isControl(c))
            line += c;
        else if (!line.endsWith(QLatin1Char(' ')))
            line += QLatin1Char(' ');
    }
    return line.trimmed();
}

// The moment of a contact without a check-in time of its own.
QDateTime roundStart(const ExportRound &round)
{
    // The result is invalid when the round has neither a check-in nor a stored start;
    // roundContacts() then turns to the usual start.
    const QDateTime firstCheckIn = round.start();
    return firstCheckIn.isValid() ? firstCheckIn : round.facts.startUtc;
}

} // namespace

QHash<QString, QString> gridSquares(const QHash<QString, QString> &grids)
{
    QHash<QString, QString> squares;
    for (auto it = grids.cbegin(); it != grids.cend(); ++it) {
        // Keys are kept unchanged and must be upper-case callsigns, because roundContacts() looks
        // them up that way. An invalid locator is left out, so its contact simply gets no
        // GRIDSQUARE.
        const QString square = gridSquare(it.value());
        if (!square.isEmpty())
            squares.insert(it.key(), square);
    }
    return squares;
}

namespace {

// Numbers written one after another with leading zeros, each to its width:
// {{2026, 4}, {12, 2}, {16, 2}} gives "20261216".
QString fixedDigits(std::initializer_list<std::pair<int, int>> numbers)
{
    // The widths together may not exceed these 16 places, and values must not be negative.
    QChar digits[16];
    int length = 0;
    for (auto [value, width] : numbers) {
        // Digits are filled from the right: 12 in width 2 writes "2", then "1". A number too large
        // for its width loses its leading digits.
        for (int i = width - 1; i >= 0; --i, value /= 10)
            digits[length + i] = QLatin1Char(char('0' + value % 10));
        length += width;
    }
    return QString(digits, length);
}

QString adifDate(const QDate &date)
{
    return fixedDigits({{date.year(), 4}, {date.month(), 2}, {date.day(), 2}});
}

QString adifTime(const QTime &time)
{
    return fixedDigits({{time.hour(), 2}, {time.minute(), 2}, {time.second(), 2}});
}

} // namespace

QVector<AdifContact> roundContacts(const ExportRound &round, const QHash<QString, QString> &squares,
                                   const ContactContext &context, ContactCount *count)
{
    const QString controller = round.rondecall.trimmed().toUpper();
    // Everything is reckoned in UTC, so a contact's date can differ by a day from the round's
    // local date.
    const QDateTime start = roundStart(round).toUTC();
    // Contacts of a round without any stored time get the usual start on its date.
    const QDateTime usualStart = round.date && context.usualStart.isValid()
                                     ? QDateTime(*round.date, context.usualStart, Qt::LocalTime).toUTC()
                                     : QDateTime();
    RadioFields radio = context.radio;
    QString modeName = context.mode;
    if (round.hasFacts) {
        // A round with facts of its own does not use the context's radio at all, even if its
        // frequency cannot be read; its stored band then fills the gap. The context's mode still
        // serves when the round has none.
        radio = readRadioFields(round.facts.frequency, round.facts.unit);
        if (radio.band.isEmpty())
            radio.band = round.facts.band;
        if (!round.facts.mode.isEmpty())
            modeName = round.facts.mode;
    }
    const NetMode mode = netMode(modeName);
    QVector<AdifContact> contacts;
    contacts.reserve(round.participants.size());
    for (const ExportSlot &s : round.participants) {
        const QString call = s.call.toUpper();
        // The controller also stands among the participants but makes no contact with himself.
        if (call == controller)
            continue;
        // The contact's own check-in goes first, then the round's start, then the usual start,
        // which is counted separately so that the user can be told.
        QDateTime on = s.checkIn.isValid() ? s.checkIn.toUTC() : start;
        const bool usual = !on.isValid() && usualStart.isValid();
        if (usual)
            on = usualStart;
        if (!on.isValid()) {
            // The counters are added to and not reset here, so one count can run over several
            // rounds; count must not be null. An undated contact is not counted as written.
            ++count->undated;
            continue;
        }
        count->usualStart += usual ? 1 : 0;
        // A missing band is only counted; the contact is still written, without a BAND field.
        count->withoutBand += radio.band.isEmpty() ? 1 : 0;
        ++count->written;

        AdifContact contact;
        contact.fields.reserve(13);
        // Cleans one value and stores it under an ADIF name; an empty value gives no field at all.
        // The name is kept as a view on the characters passed, so it must be a string literal or
        // something else that outlives the contact.
        auto add = [&contact](const char *name, const QString &value) {
            const QString line = oneLine(value);
            if (line.isEmpty())
                return;
            const QString ascii = asciiText(line);
            contact.fields.append({QLatin1String(name), ascii});
            // The original is kept only where ASCII lost something: "José" gives NAME "Jose" and
            // NAME_INTL "José".
            if (ascii != line)
                contact.international.append({QByteArray(name) + "_INTL", line});
        };
        add("CALL", call);
        add("QSO_DATE", adifDate(on.date()));
        add("TIME_ON", adifTime(on.time()));
        add("BAND", radio.band);
        add("FREQ", radio.freqMhz);
        add("MODE", mode.mode);
        add("SUBMODE", mode.submode);
        add("NAME", s.naam);
        add("QTH", s.qth);
        add("GRIDSQUARE", squares.value(call));
        add("STATION_CALLSIGN", controller);
        add("OPERATOR", controller);
        add("COMMENT", s.remark);
        // The round's turns and away mark, as the program's own fields; a
        // round recorded before they were kept has none.
        add("APP_NETVOERDER_BEURTEN", s.turns);
        // Any other text gives an empty value, which add() leaves out, so an unknown mark is not
        // exported as "N".
        add("APP_NETVOERDER_WEG", s.away == QLatin1String("ja") ? QStringLiteral("Y")
                                  : s.away == QLatin1String("nee") ? QStringLiteral("N") : QString());
        contacts.append(contact);
    }
    return contacts;
}

QString adiHeader(const QDateTime &createdUtc, const QString &programVersion)
{
    // The line of free text must come first: an ADI file that begins with "<" is read as having no
    // header.
    return QStringLiteral("Netvoerder: de rondes als verbindingen van de netvoerder\r\n")
           + adifField(QStringLiteral("ADIF_VER"), QStringLiteral("3.1.4")) + QStringLiteral("\r\n")
           + adifField(QStringLiteral("CREATED_TIMESTAMP"), createdUtc.toUTC().toString(QStringLiteral("yyyyMMdd HHmmss")))
           + QStringLiteral("\r\n") + adifField(QStringLiteral("PROGRAMID"), QStringLiteral("Netvoerder"))
           + QStringLiteral("\r\n") + adifField(QStringLiteral("PROGRAMVERSION"), asciiText(programVersion))
           + QStringLiteral("\r\n<EOH>\r\n");
}

namespace {

// ADI values are ASCII: one byte a character.
void appendAscii(QByteArray &out, const QString &text)
{
    const qsizetype from = out.size();
    // The buffer grows once and is then filled in place. The text must have been through
    // asciiText(), since the cast keeps only the low byte of each character.
    out.resize(from + text.size());
    char *to = out.data() + from;
    for (QChar c : text)
        *to++ = char(c.unicode());
}

void appendEscaped(QByteArray &out, const QString &text)
{
    // Looking at single bytes is enough, because these three characters never occur inside a
    // longer UTF-8 sequence. Quotes are not escaped, so this serves element content and not
    // attribute values.
    const QByteArray bytes = text.toUtf8();
    for (char c : bytes) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
}

void appendElement(QByteArray &out, const char *name, qsizetype nameLength, const QString &value)
{
    out += '<';
    // nameLength must be the exact length of name, since no closing zero is looked for; the name
    // itself is written without escaping.
    out.append(name, nameLength);
    out += '>';
    appendEscaped(out, value);
    out += "</";
    out.append(name, nameLength);
    out += '>';
}

} // namespace

QByteArray adiRecords(const QVector<AdifContact> &contacts)
{
    QByteArray out;
    // A rough size per contact that saves repeated growing; longer records still fit.
    out.reserve(contacts.size() * 260);
    for (const AdifContact &contact : contacts) {
        for (const AdifField &field : contact.fields) {
            out += '<';
            out.append(field.name.data(), field.name.size());
            out += ':';
            char digits[12];
            // to_chars writes no closing zero but returns the end of the digits, and the
            // difference is their number. A callsign "PA3ABC" comes out as "<CALL:6>PA3ABC"; the
            // blank after it lies outside the counted length.
            out.append(digits, std::to_chars(digits, digits + sizeof digits, field.value.size()).ptr - digits);
            out += '>';
            appendAscii(out, field.value);
            out += ' ';
        }
        out += "<EOR>\r\n";
    }
    return out;
}

QString adxHeader(const QDateTime &createdUtc, const QString &programVersion)
{
    // ADX and RECORDS are left open here for the records to follow; adxFooter() closes them.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ADX>\r\n<HEADER>";
    appendElement(out, "ADIF_VER", 8, QStringLiteral("3.1.4"));
    appendElement(out, "CREATED_TIMESTAMP", 17, createdUtc.toUTC().toString(QStringLiteral("yyyyMMdd HHmmss")));
    appendElement(out, "PROGRAMID", 9, QStringLiteral("Netvoerder"));
    appendElement(out, "PROGRAMVERSION", 14, asciiText(programVersion));
    out += "</HEADER>\r\n<RECORDS>\r\n";
    // Returned as text, which has to be stored as UTF-8 to agree with the XML declaration.
    return QString::fromUtf8(out);
}

QByteArray adxRecords(const QVector<AdifContact> &contacts)
{
    QByteArray out;
    out.reserve(contacts.size() * 420);
    for (const AdifContact &contact : contacts) {
        out += "<RECORD>";
        for (const AdifField &field : contact.fields) {
            // ADX names a program's own field in an APP element.
            static const QLatin1String AppPrefix("APP_NETVOERDER_");
            if (field.name.startsWith(AppPrefix)) {
                out += "<APP PROGRAMID=\"NETVOERDER\" FIELDNAME=\"";
                // The prefix is cut off because PROGRAMID already names the program:
                // "APP_NETVOERDER_WEG" becomes FIELDNAME "WEG".
                out += field.name.mid(AppPrefix.size()).toString().toLatin1();
                out += "\" TYPE=\"S\">";
                appendEscaped(out, field.value);
                out += "</APP>";
                continue;
            }
            appendElement(out, field.name.data(), field.name.size(), field.value);
        }
        // The texts with their accents follow as UTF-8 after the ASCII fields, so a reader can
        // choose either form.
        for (const auto &field : contact.international)
            appendElement(out, field.first.constData(), field.first.size(), field.second);
        out += "</RECORD>\r\n";
    }
    return out;
}

QString adxFooter()
{
    // Closes what adxHeader() opened, so it is written once, after the last record, and also when
    // there are no records.
    return QStringLiteral("</RECORDS>\r\n</ADX>\r\n");
}

} // namespace history
