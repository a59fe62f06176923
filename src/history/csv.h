#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

namespace history {

// RFC 4180: a field holding a comma, a quote, a line break or a blank at
// either end goes between quotes, quotes doubled; lines end in CR LF.
QString csvField(const QString &text, QChar separator = QLatin1Char(','));
QString csvLine(const QStringList &fields, QChar separator = QLatin1Char(','));

// UTF-8 with a byte order mark, as spreadsheet programs expect.
QByteArray utf8WithMark(const QString &text);

// A file's text: UTF-8 (a byte order mark is skipped) when its bytes are
// valid UTF-8, otherwise Windows code page 1252.
QString decodeCsvBytes(const QByteArray &bytes, bool *wasUtf8 = nullptr);

// ';' when the header line has more semicolons than commas outside quotes.
QChar detectSeparator(const QString &text);

struct CsvRecord {
    int line = 0;          // 1-based line where the record starts
    QStringList fields;
    QString problem;       // empty when the record reads well
};

// Splits the text into records; quoted fields may hold separators, quotes
// (doubled) and line breaks. Empty lines are skipped. A quote left open
// makes the record from its line to the end unreadable.
QVector<CsvRecord> parseCsv(const QString &text, QChar separator);

} // namespace history
