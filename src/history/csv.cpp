#include "history/csv.h"

#include "app/codepage.h"

#include <QStringDecoder>

namespace history {

QString csvField(const QString &text, QChar separator)
{
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
                       || text.contains(QLatin1Char('\r'))
                       || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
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

QByteArray utf8WithMark(const QString &text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString decodeCsvBytes(const QByteArray &bytes, bool *wasUtf8)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    const bool ok = !utf8.hasError();
    if (wasUtf8)
        *wasUtf8 = ok;
    return ok ? text : app::decodeWindows1252(body);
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
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

QVector<CsvRecord> parseCsv(const QString &text, QChar separator)
{
    QVector<CsvRecord> records;
    int line = 1;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        CsvRecord record;
        record.line = line;
        QString field;
        bool anything = false;
        bool ended = false;
        while (i < n && !ended) {
            const QChar c = text.at(i);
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
                    if (q == QLatin1Char('\n'))
                        ++line;
                    field += q;
                    ++i;
                }
                anything = true;
                if (!closed) {
                    record.problem = QStringLiteral("aanhalingsteken niet gesloten");
                    record.fields << field;
                    records.append(record);
                    return records;
                }
                continue;
            }
            if (c == separator) {
                record.fields << field;
                field.clear();
                anything = true;
                ++i;
                continue;
            }
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                ++i;
                ++line;
                ended = true;
                continue;
            }
            field += c;
            anything = true;
            ++i;
        }
        if (!anything)
            continue;   // an empty line
        record.fields << field;
        records.append(record);
    }
    return records;
}

} // namespace history
