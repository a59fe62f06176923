/*
 * Turns cells into separated text and reads such text back. On the way out each cell can be
 * guarded against being taken for a formula, then quoted where needed, and the finished text
 * becomes UTF-8 bytes with a mark. On the way in the bytes are decoded first, the separator is
 * counted from the first line, and a reader walks the text record by record. The reader's position
 * and line number move together, so a caller can name a bad line and restart after it.
 */
#include "history/csv.h"

#include "settings/codepage.h"

#include <QStringDecoder>
#include <algorithm>

namespace history {

QString csvField(const QString &text, QChar separator)
{
    bool quote = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    for (qsizetype i = 0; i < text.size() && !quote; ++i) {
        const QChar c = text.at(i);
        quote = c == separator || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t')
                || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    }
    if (!quote)
        return text;
    // Inner quotes are doubled before the outer pair goes on, or the outer pair would be doubled
    // too: a"b becomes "a""b".
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString csvLine(const QStringList &fields, QChar separator)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted << csvField(field, separator);
    return quoted.join(separator) + QStringLiteral("\r\n");
}

namespace {

bool startsLikeFormula(QStringView text, qsizetype from)
{
    if (from >= text.size())
        return false;
    const QChar c = text.at(from);
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
           || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// The position after the leading apostrophes.
qsizetype afterApostrophes(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('\''))
        ++i;
    return i;
}

// Must list the same characters as the test in csvField, or appendGuardedCsvCell would no longer
// give the same cell.
bool needsQuotes(QChar c, QChar separator)
{
    return c == separator || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t')
           || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

// Looking past the apostrophes already there keeps the guard reversible: =1 becomes '=1 and '=1
// becomes ''=1, while 'abc stays as it is.
QString guardedCell(const QString &text)
{
    return startsLikeFormula(text, afterApostrophes(text)) ? QLatin1Char('\'') + text : text;
}

QString unguardedCell(const QString &text)
{
    // Takes off one apostrophe, and only before a formula character, so ''=1 gives '=1 and a plain
    // 'abc keeps its own.
    const qsizetype after = afterApostrophes(text);
    return after > 0 && startsLikeFormula(text, after) ? text.mid(1) : text;
}

void appendGuardedCsvCell(QString &line, QStringView text, QChar separator)
{
    // The same as csvField(guardedCell(text)), without a text made between.
    const bool guard = startsLikeFormula(text, afterApostrophes(text));
    // With a guard the cell starts with the apostrophe, so a blank at the front of the text is no
    // longer at the cell's end; one at the back still is.
    bool quote = !text.isEmpty() && ((!guard && text.front().isSpace()) || text.back().isSpace());
    for (qsizetype i = 0; i < text.size() && !quote; ++i)
        quote = needsQuotes(text.at(i), separator);
    if (quote)
        line += QLatin1Char('"');
    // The apostrophe goes inside the opening quote, so that it reads back as part of the cell.
    if (guard)
        line += QLatin1Char('\'');
    if (quote) {
        qsizetype from = 0;
        // Each piece is copied up to and including its quote, then a second quote follows: for a"b
        // first a" and ", then the rest b.
        for (qsizetype at = text.indexOf(QLatin1Char('"')); at >= 0; at = text.indexOf(QLatin1Char('"'), from)) {
            line += text.mid(from, at + 1 - from);
            line += QLatin1Char('"');
            from = at + 1;
        }
        line += text.mid(from);
        line += QLatin1Char('"');
    } else {
        line += text;
    }
}

QString guardedCsvLine(const QStringList &fields, QChar separator)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        appendGuardedCsvCell(line, fields.at(i), separator);
    }
    line += QLatin1String("\r\n");
    return line;
}

QByteArray utf8WithMark(const QString &text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

namespace {

// Whether the bytes hold at least one well-formed UTF-8 sequence of two or
// more bytes: a file with such letters and a few bad bytes is damaged UTF-8,
// not Windows text.
bool hasUtf8Letters(QByteArrayView bytes)
{
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        const uchar lead = uchar(bytes.at(i));
        // The lead byte tells the length, 0 meaning it cannot start a longer sequence. The bytes
        // after it must have 10 as their top bits: 0xC3 0xA9 passes, 0xE9 before a comma does not.
        const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > bytes.size())
            continue;
        bool well = true;
        for (int k = 1; k < length; ++k)
            well = well && (uchar(bytes.at(i + k)) & 0xC0) == 0x80;
        if (well)
            return true;
    }
    return false;
}

// UTF-16 without a byte order mark, as some spreadsheets save "Unicode
// text": a list of mostly Latin letters then has a zero byte in every second
// place, at odd offsets for little-endian and at even ones for big-endian,
// and almost none in the other places. 0 when the bytes are no such text.
// Only the start is looked at: a member list's header and first lines.
QStringDecoder::Encoding utf16WithoutMark(QByteArrayView bytes)
{
    const qsizetype pairs = std::min<qsizetype>(bytes.size() / 2, 4096);
    if (pairs < 2)
        return QStringDecoder::System;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenZeros += bytes.at(2 * i) == 0;
        oddZeros += bytes.at(2 * i + 1) == 0;
    }
    // At least 60% zeros on one side and at most 5% on the other: of 100 pairs, 60 or more odd
    // zeros and no more than 5 even ones. System is the answer for "not UTF-16".
    if (oddZeros * 10 >= pairs * 6 && evenZeros * 20 <= pairs)
        return QStringDecoder::Utf16LE;
    if (evenZeros * 10 >= pairs * 6 && oddZeros * 20 <= pairs)
        return QStringDecoder::Utf16BE;
    return QStringDecoder::System;
}

} // namespace

QString decodeCsvBytes(const QByteArray &bytes, CsvEncoding *encoding)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        if (encoding)
            *encoding = CsvEncoding::Utf16;
        return utf16.decode(bytes.mid(2));
    }
    // Must come before the UTF-8 attempt: a zero byte is valid UTF-8, so Latin text in UTF-16
    // would decode there without an error.
    if (const auto wide = utf16WithoutMark(bytes); wide != QStringDecoder::System) {
        QStringDecoder utf16(wide);
        if (encoding)
            *encoding = CsvEncoding::Utf16;
        return utf16.decode(bytes);
    }
    // A view, not a copy: member lists can be tens of megabytes.
    QByteArrayView body(bytes);
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // waiting for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    // Bytes that are no UTF-8 come out as U+FFFD, for the caller to name.
    const bool ok = !utf8.hasError() || hasUtf8Letters(body);
    if (encoding)
        *encoding = ok ? CsvEncoding::Utf8 : CsvEncoding::Windows1252;
    // A lone 0xE9 in otherwise plain ASCII gives an error and no UTF-8 letter, so the bytes are
    // decoded again as Windows text. With one good 0xC3 0xA9 elsewhere the UTF-8 text stands.
    return ok ? text : settings::decodeWindows1252(body.toByteArray());
}

QChar detectSeparator(const QString &text)
{
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    // A tie, also one of zero each, gives the comma.
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

// The reader keeps a reference to the text, which must outlive it.
CsvReader::CsvReader(const QString &text, QChar separator) : text_(text), separator_(separator)
{
    // Entry n - 1 is where line n starts. CR LF counts once, at its LF, so "a\r\nb" gives 0 and 3;
    // a line end closing the text adds one more, empty line.
    lineStarts_ << 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n'))))
            lineStarts_ << i + 1;
    }
}

void CsvReader::restartAt(int line)
{
    line_ = line;
    // A line outside the text puts the position at the end, so atEnd() answers true.
    pos_ = line >= 1 && line <= lineStarts_.size() ? lineStarts_.at(line - 1) : text_.size();
}

// Not a plain question: it moves the position and the line number past empty lines. Asking again
// changes nothing more.
bool CsvReader::atEnd()
{
    // Empty lines are no records.
    while (pos_ < text_.size() && (text_.at(pos_) == QLatin1Char('\r') || text_.at(pos_) == QLatin1Char('\n'))) {
        if (text_.at(pos_) == QLatin1Char('\r') && pos_ + 1 < text_.size() && text_.at(pos_ + 1) == QLatin1Char('\n'))
            ++pos_;
        ++pos_;
        ++line_;
    }
    return pos_ >= text_.size();
}

CsvRecord CsvReader::next()
{
    CsvRecord record;
    atEnd();
    record.line = line_;
    const QString &text = text_;
    const qsizetype n = text.size();
    qsizetype i = pos_;
    QString field;
    bool ended = false;
    while (i < n && !ended) {
        const QChar c = text.at(i);
        // A quote opens a quoted field only while the field is empty; in a"b it is an ordinary
        // character.
        if (c == QLatin1Char('"') && field.isEmpty()) {
            // A quoted field: up to the closing quote, doubled quotes read as one.
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar q = text.at(i);
                if (q == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        field += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // Counts line breaks by the same rule as lineStarts_, so that record lines and
                // restartAt() agree.
                if (q == QLatin1Char('\n') || (q == QLatin1Char('\r') && (i + 1 >= n || text.at(i + 1) != QLatin1Char('\n'))))
                    ++line_;
                field += q;
                ++i;
            }
            // The quote ran to the end of the text, so this record has swallowed all that
            // followed; restartAt() can get those lines back.
            if (!closed) {
                record.problem = QStringLiteral("aanhalingsteken op regel %1 niet gesloten").arg(record.line);
                break;
            }
            // Text between the closing quote and the next separator is added to the same field:
            // "ab"cd reads as abcd.
            continue;
        }
        if (c == separator_) {
            record.fields << field;
            field.clear();
            ++i;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++i;
            ended = true;
            break;
        }
        field += c;
        ++i;
    }
    // The last field has no separator after it, so it is added here: "a,b," gives three fields,
    // the last empty. At the end of the text this gives one empty field and no problem, so ask
    // atEnd() first.
    record.fields << field;
    record.lastLine = line_;
    if (ended)
        ++line_;
    pos_ = i;
    return record;
}

QVector<CsvRecord> parseCsv(const QString &text, QChar separator)
{
    QVector<CsvRecord> records;
    CsvReader reader(text, separator);
    while (!reader.atEnd()) {
        records.append(reader.next());
        // The unreadable record stays in the list as its last, so the caller finds the problem
        // there.
        if (!records.last().problem.isEmpty())
            break;
    }
    return records;
}

} // namespace history
