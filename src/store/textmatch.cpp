/*
 * Matches a text against parts that must occur in order, and offers this to SQLite as the function
 * nv_match. One template holds the rule and runs over two kinds of view: Qt's string views, and
 * plain bytes when text and parts are all ASCII, which saves decoding each row. nvMatch decodes
 * the parts of a statement, leaves them with SQLite for later rows and picks the route per row;
 * partsMatch is the Qt route and can be called directly too.
 */
#include "store/textmatch.h"

#include "store/sqliteconnection.h"

#include <QVarLengthArray>
#include <sqlite3.h>

#include <algorithm>

namespace store {

namespace {

// The one rule, over any kind of string view Qt compares without case.
template <typename View>
bool matchParts(View text, const View *parts, qsizetype count)
{
    if (count <= 0)
        return false;   // no pattern matches nothing, as with no parts at all
    const View first = parts[0];
    const View last = parts[count - 1];
    if (count == 1)
        return text.compare(first, Qt::CaseInsensitive) == 0;
    // The length test keeps first and last from sharing characters: "aba" starts with "ab" and
    // ends with "ba", but is shorter than the four characters needed, so it does not match. Empty
    // outer parts fit any text, so "", "x", "" means "contains x".
    if (text.size() < first.size() + last.size() || !text.startsWith(first, Qt::CaseInsensitive)
        || !text.endsWith(last, Qt::CaseInsensitive))
        return false;
    qsizetype from = first.size();
    const qsizetype end = text.size() - last.size();
    for (qsizetype i = 1; i + 1 < count; ++i) {
        // Taking the earliest place for each middle part leaves the most room for those after it,
        // so no other places need to be tried.
        const qsizetype at = text.indexOf(parts[i], from, Qt::CaseInsensitive);
        // A middle part may not run into the last one: in "abb" with parts "a", "bb", "b", the
        // "bb" is found at 1 and ends at 3, past end, which is 2.
        if (at < 0 || at + parts[i].size() > end)
            return false;
        from = at + parts[i].size();
    }
    return true;
}

// ASCII text compared without case: for these characters Qt folds exactly
// the letters A to Z, so this gives the same answers without decoding.
struct AsciiView {
    // The view does not own these bytes; they must outlive it.
    const char *data = "";
    qsizetype length = 0;

    qsizetype size() const { return length; }
    static char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
    static bool same(const char *a, const char *b, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i) {
            if (fold(a[i]) != fold(b[i]))
                return false;
        }
        return true;
    }
    // Gives 0 for equal and 1 for different, with no ordering, which is enough for matchParts. The
    // case argument is there only so that the template can call both kinds of view alike; case is
    // always ignored.
    int compare(AsciiView other, Qt::CaseSensitivity) const
    {
        return length == other.length && same(data, other.data, length) ? 0 : 1;
    }
    bool startsWith(AsciiView start, Qt::CaseSensitivity) const
    {
        return start.length <= length && same(data, start.data, start.length);
    }
    bool endsWith(AsciiView end, Qt::CaseSensitivity) const
    {
        return end.length <= length && same(data + length - end.length, end.data, end.length);
    }
    qsizetype indexOf(AsciiView part, qsizetype from, Qt::CaseSensitivity) const
    {
        for (qsizetype at = from; at + part.length <= length; ++at) {
            if (same(data + at, part.data, part.length))
                return at;
        }
        return -1;
    }
};

bool isAscii(const char *text, int size)
{
    // In UTF-8 each byte of a character outside ASCII has its high bit set, so one such byte
    // settles it. An empty range counts as ASCII, even with a null pointer.
    return std::all_of(text, text + size, [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

// The parts of one statement, decoded once and kept by SQLite with the statement.
struct DecodedParts {
    QStringList parts;
    QList<QByteArray> asciiParts;   // filled only when every part is ASCII
};

void deleteDecoded(void *decoded) { delete static_cast<DecodedParts *>(decoded); }

void nvMatch(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc < 2) {
        sqlite3_result_error(context, "nv_match needs a text and at least one part", -1);
        return;
    }
    // Null on the first row, and whenever SQLite has dropped the stored parts, so this is asked
    // for each row.
    auto *decoded = static_cast<DecodedParts *>(sqlite3_get_auxdata(context, 1));
    if (!decoded) {
        decoded = new DecodedParts;
        bool ascii = true;
        for (int i = 1; i < argc; ++i) {
            // The text is asked for before the size, because that call may convert the value and
            // the size must be that of the converted text. A NULL part has size 0 and acts as an
            // empty part.
            const char *part = reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
            const int size = sqlite3_value_bytes(argv[i]);
            decoded->parts << QString::fromUtf8(part, size);
            decoded->asciiParts << QByteArray(part ? part : "", size);
            ascii = ascii && isAscii(part, size);
        }
        // There is at least one part, so an empty asciiParts can only mean that some part is not
        // ASCII.
        if (!ascii)
            decoded->asciiParts.clear();
        // SQLite keeps it for the following rows (or deletes it at once).
        sqlite3_set_auxdata(context, 1, decoded, &deleteDecoded);
        // Ownership has passed to SQLite, which may already have deleted the object, so the old
        // pointer is not used again. Null here means it could not be kept.
        decoded = static_cast<DecodedParts *>(sqlite3_get_auxdata(context, 1));
        if (!decoded) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    bool matched;
    // Both sides must be ASCII. With only ASCII parts, a text such as "Zoë" still goes through the
    // decoding route, for that row alone.
    if (!decoded->asciiParts.isEmpty() && isAscii(text, size)) {
        QVarLengthArray<AsciiView, 4> parts;
        for (const QByteArray &part : decoded->asciiParts)
            parts.append(AsciiView{part.constData(), part.size()});
        matched = matchParts(AsciiView{text ? text : "", size}, parts.constData(), parts.size());
    } else {
        matched = partsMatch(QString::fromUtf8(text, size), decoded->parts);
    }
    sqlite3_result_int(context, matched ? 1 : 0);
}

} // namespace

bool partsMatch(QStringView text, const QStringList &parts)
{
    if (parts.isEmpty())
        return false;
    QVarLengthArray<QStringView, 4> views;
    for (const QString &part : parts)
        views.append(part);
    return matchParts(text, views.constData(), views.size());
}

bool registerTextMatch(QSqlDatabase &db)
{
    return registerTextMatch(sqliteConnection(db));
}

bool registerTextMatch(sqlite3 *connection)
{
    if (!connection)
        return false;
    // The -1 admits any number of arguments, so nvMatch checks for the minimum itself.
    // SQLITE_DETERMINISTIC promises SQLite that the same arguments give the same answer, so
    // nvMatch must not come to depend on anything else.
    return sqlite3_create_function_v2(connection, "nv_match", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      &nvMatch, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

} // namespace store
