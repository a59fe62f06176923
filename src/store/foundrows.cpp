#include "store/foundrows.h"

#include "store/textmatch.h"

#include <QFile>
#include <QVarLengthArray>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace store {

namespace {

constexpr int StreamProbeCap = 4000;

struct StatementFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

QString errorOf(sqlite3 *connection)
{
    return QString::fromUtf8(sqlite3_errmsg(connection));
}

Statement prepare(sqlite3 *connection, const QByteArray &sql)
{
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK)
        return Statement();
    return Statement(prepared);
}

QString quoted(const QStringList &columns)
{
    QStringList parts;
    for (const QString &column : columns)
        parts << QLatin1Char('"') + column + QLatin1Char('"');
    return parts.join(QStringLiteral(", "));
}

// The longest part the trigram index can look up (three characters or more).
QString indexedPart(const QStringList &parts)
{
    QString longest;
    for (const QString &part : parts) {
        if (part.toUcs4().size() >= 3 && part.size() > longest.size())
            longest = part;
    }
    return longest;
}

// A full-text query for the text as one phrase in one column: the text is
// quoted, so nothing in it acts as query syntax.
QString phraseQuery(const QString &column, const QString &text)
{
    QString phrase = text;
    phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("{%1} : \"%2\"").arg(column, phrase);
}

// A text found in many rows is read faster by one pass over the table than
// through the index; a look-up that stops early tells which case this is,
// and for a rare text it already holds the keys of every candidate row, as
// a JSON array of numbers. False when the text is common.
bool indexCandidates(sqlite3 *connection, const QString &searchIndex, qint64 rowsHint, int probeCap,
                     const QString &phrase, QByteArray *keys)
{
    const Statement statement =
        prepare(connection, QStringLiteral("SELECT rowid FROM \"%1\" WHERE \"%1\" MATCH ? LIMIT ?")
                                .arg(searchIndex)
                                .toUtf8());
    if (!statement)
        return false;
    int limit = int(std::max<qint64>(1000, rowsHint / 20));
    if (probeCap > 0)
        limit = std::min(limit, probeCap);
    const QByteArray text = phrase.toUtf8();
    sqlite3_bind_text(statement.get(), 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement.get(), 2, limit);
    keys->clear();
    keys->append('[');
    int count = 0;
    int step;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (count++ > 0)
            keys->append(',');
        keys->append(QByteArray::number(sqlite3_column_int64(statement.get(), 0)));
    }
    keys->append(']');
    return step == SQLITE_DONE && count < limit;
}

} // namespace

QString searchIndexOf(sqlite3 *connection, const QString &table)
{
    const Statement statement = prepare(connection, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?");
    if (!statement)
        return QString();
    const QByteArray name = (table + QStringLiteral("_search")).toUtf8();
    sqlite3_bind_text(statement.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)));
}

QString readFoundInFile(sqlite3 *connection, const QString &table, const QString &searchIndex, qint64 rowsHint,
                        const FindCriterion &criterion, const QStringList &columns, const FoundInFileVisitor &visit,
                        int probeCap)
{
    if (!connection)
        return QStringLiteral("Geen toegang tot het databasebestand");
    // The index narrows the rows down; nv_match keeps the rule exact.
    const QString indexed = searchIndex.isEmpty() ? QString() : indexedPart(criterion.parts);
    QByteArray candidates;
    const bool narrowed = !indexed.isEmpty()
                          && indexCandidates(connection, searchIndex, rowsHint, probeCap,
                                             phraseQuery(criterion.column, indexed), &candidates);
    QString where;
    if (narrowed)
        where = QStringLiteral("id IN (SELECT value FROM json_each(?)) AND ");
    where += QStringLiteral("nv_match(\"%1\"%2)")
                 .arg(criterion.column, QStringLiteral(", ?").repeated(criterion.parts.size()));
    const Statement statement = prepare(
        connection,
        QStringLiteral("SELECT id, %1 FROM \"%2\" WHERE %3 ORDER BY id").arg(quoted(columns), table, where).toUtf8());
    if (!statement)
        return errorOf(connection);
    sqlite3_stmt *prepared = statement.get();
    int bound = 0;
    bool ok = !narrowed
              || sqlite3_bind_text(prepared, ++bound, candidates.constData(), int(candidates.size()), SQLITE_STATIC)
                     == SQLITE_OK;
    for (const QString &part : criterion.parts) {
        const QByteArray utf8 = part.toUtf8();
        ok = ok && sqlite3_bind_text(prepared, ++bound, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    if (!ok)
        return errorOf(connection);
    QVarLengthArray<QAnyStringView, 8> values(columns.size());
    int step;
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
        for (int i = 0; i < columns.size(); ++i) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(prepared, i + 1));
            values[i] = QUtf8StringView(text, sqlite3_column_bytes(prepared, i + 1));
        }
        if (!visit(sqlite3_column_int64(prepared, 0), values.constData()))
            return QString();
    }
    if (step != SQLITE_DONE)
        return errorOf(connection);
    return QString();
}

FileSearch::FileSearch(QString path) : path_(std::move(path)) {}

FileSearch::~FileSearch() = default;

void FileSearch::interrupt()
{
    interrupted_ = true;
    if (sqlite3 *connection = connection_.load())
        sqlite3_interrupt(connection);
}

QString FileSearch::run(const QString &table, const FindCriterion &criterion, const QStringList &columns,
                        const Visitor &visit)
{
    sqlite3 *opened = nullptr;
    const QByteArray file = QFile::encodeName(path_);
    if (sqlite3_open_v2(file.constData(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const QString error = opened ? errorOf(opened) : QStringLiteral("het bestand kan niet geopend worden");
        sqlite3_close(opened);
        return error;
    }
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> connection(opened, &sqlite3_close);
    connection_ = opened;
    const auto done = [this](const QString &error) {
        connection_ = nullptr;
        return interrupted_ ? QString() : error;
    };
    if (interrupted_)
        return done(QString());
    sqlite3_busy_timeout(opened, 1000);
    if (!registerTextMatch(opened))
        return done(errorOf(opened));
    // One read transaction, so the positions and the rows found agree.
    if (sqlite3_exec(opened, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return done(errorOf(opened));
    // The keys of all rows in stored order, walked beside the rows found: a
    // row's position is how many keys come before it.
    const Statement keys = prepare(opened, QStringLiteral("SELECT id FROM \"%1\" ORDER BY id").arg(table).toUtf8());
    const Statement last = prepare(opened, QStringLiteral("SELECT max(id) FROM \"%1\"").arg(table).toUtf8());
    if (!keys || !last)
        return done(errorOf(opened));
    const qint64 rowsHint = sqlite3_step(last.get()) == SQLITE_ROW ? sqlite3_column_int64(last.get(), 0) : 0;
    int position = -1;
    qint64 key = -1;
    QString keyError;
    const QString error = readFoundInFile(
        opened, table, searchIndexOf(opened, table), rowsHint, criterion, columns,
        [&](qint64 id, const QAnyStringView *values) {
            while (key < id) {
                if (sqlite3_step(keys.get()) != SQLITE_ROW) {
                    keyError = errorOf(opened);
                    return false;
                }
                key = sqlite3_column_int64(keys.get(), 0);
                ++position;
            }
            return key != id || visit(position, values);
        },
        // A text in more rows than this is read by a pass, whose first hits come at once.
        StreamProbeCap);
    sqlite3_exec(opened, "COMMIT", nullptr, nullptr, nullptr);
    return done(error.isEmpty() ? keyError : error);
}

} // namespace store
