#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

namespace history {

// RFC 4180: a field holding a comma, a semicolon, a TAB, a quote, a line
// break or a blank at either end goes between quotes, quotes doubled, whatever
// the separator (a spreadsheet asked to split on both must not split it);
// lines end in CR LF.
QString csvField(const QString &text, QChar separator = QLatin1Char(','));
QString csvLine(const QStringList &fields, QChar separator = QLatin1Char(','));

// A spreadsheet takes a cell starting with = + - @ TAB or CR for a formula:
// such a cell gets the common leading apostrophe. A cell that already starts
// with apostrophes before one of those gets one more, so that dropping one
// (unguardedCell) always gives back the exact text.
QString guardedCell(const QString &text);
QString unguardedCell(const QString &text);
// A line of cells, each guarded, then quoted where needed.
QString guardedCsvLine(const QStringList &fields, QChar separator);
// One cell of such a line appended to it (no separator, no line end).
void appendGuardedCsvCell(QString &line, QStringView text, QChar separator);

// UTF-8 with a byte order mark, as spreadsheet programs expect.
QByteArray utf8WithMark(const QString &text);

// A file's text: UTF-16 when it starts with a UTF-16 byte order mark or
// has a zero byte in every second place (UTF-16 without a mark); UTF-8
// (a byte order mark is skipped) when its bytes are UTF-8, a byte that is not
// coming out as U+FFFD; otherwise Windows code page 1252, whose undefined
// bytes come out as C1 control characters (U+0080..U+009F). The caller names
// both with their line.
enum class CsvEncoding { Utf8, Utf16, Windows1252 };
QString decodeCsvBytes(const QByteArray &bytes, CsvEncoding *encoding = nullptr);

// ';' when the header line has more semicolons than commas outside quotes.
QChar detectSeparator(const QString &text);

struct CsvRecord {
    int line = 0;          // 1-based line where the record starts
    int lastLine = 0;      // the line where it ends (later than line when a quoted field held a line break)
    QStringList fields;
    QString problem;       // empty when the record reads well
};

// Reads records one by one; quoted fields may hold separators, quotes
// (doubled) and line breaks. Empty lines are skipped. A caller that finds a
// record spanning lines wrong (a stray quote) can read on from the line after
// its first one, so that quote costs only its own line.
class CsvReader {
public:
    CsvReader(const QString &text, QChar separator);
    bool atEnd();
    CsvRecord next();
    // Goes on reading at the start of the given 1-based line.
    void restartAt(int line);
    int lineCount() const { return int(lineStarts_.size()); }

private:
    const QString &text_;
    QChar separator_;
    QVector<qsizetype> lineStarts_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

// All records of the text. A quote left open makes the record from its line
// to the end unreadable.
QVector<CsvRecord> parseCsv(const QString &text, QChar separator);

} // namespace history
