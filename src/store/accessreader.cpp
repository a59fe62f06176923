/*
 * Reads the asked tables of an Access file with mdbtools in a forked child, so that a crash or an
 * endless loop on a damaged file ends the child and not the program. In the child, ChildReader
 * checks the structure, reads and sorts the rows and sends them through a pipe as tagged messages.
 * In the program, readAccessTables() puts the messages together until it sees a done or failure
 * message, the pipe ends, or the child stays silent too long. The total comes first; each table
 * then sends progress, its columns and its rows. A result is whole or empty: any failure clears
 * all tables and leaves a Dutch reason.
 */
#include "store/accessreader.h"

// mdbtools.h uses glib types without including glib.h in C++ builds.
#include <glib.h>
#include <mdbtools.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace store {

namespace {

// The longest silence allowed, not the longest duration: every chunk received from the child
// starts the count again.
int stallTimeoutMs = 60000;

// The child sends tagged messages: a tag byte, a 32-bit little-endian length, the payload.
enum Tag : char {
    TotalTag = 'T',     // u32 rows the file declares for the asked tables
    ProgressTag = 'P',  // u32 rows read so far
    ColumnsTag = 'C',   // u32 table, strings
    RowTag = 'R',       // u32 table, strings
    FailureTag = 'E',   // u32 reason, strings
    // Has no payload. A pipe that ends without this message counts as a broken-off read.
    DoneTag = 'D',
};

// The number crosses the pipe between two copies of the same program, so the order may change
// freely. A new value needs its own case in reasonText(), with arguments in the order passed to
// fail().
enum Reason : uint32_t {
    NotOpenable,
    Truncated,
    CatalogUnreadable,
    TableUnreadable,
    UnknownColumnType,
    RowsMissing,
    RowsExtra,
    TextUnreadable,
    TextTooLong,
    RowInconsistent,
    KeyMissing,
    KeyDuplicate,
};

// ---------------------------------------------------------------------------
// Child side: plain C++ only, it runs in a forked copy of the program.

void putU32(std::string &out, uint32_t value)
{
    // Lowest byte first: 300 is 0x12c and becomes 2c 01 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

// A count, then each string as its length in bytes and its bytes. With no terminator, a value may
// contain any byte. "ab" and "c" become 2, 2, ab, 1, c.
void putStrings(std::string &out, const std::vector<std::string> &strings)
{
    putU32(out, uint32_t(strings.size()));
    for (const std::string &s : strings) {
        putU32(out, uint32_t(s.size()));
        out += s;
    }
}

// The child's end of the pipe. A write blocks while the pipe is full, so the child never runs far
// ahead of the program.
class Channel {
public:
    explicit Channel(int fd) : fd_(fd) {}

    void send(char tag, const std::string &payload) const
    {
        std::string message(1, tag);
        putU32(message, uint32_t(payload.size()));
        message += payload;
        const char *data = message.data();
        size_t left = message.size();
        while (left > 0) {
            // write() may accept only part of the message, so the loop continues with the
            // remainder. An interrupting signal is not an error.
            const ssize_t written = ::write(fd_, data, left);
            if (written < 0 && errno == EINTR)
                continue;
            // _exit() rather than exit(): the forked copy must not run the program's exit handlers
            // or flush its inherited buffers a second time.
            if (written <= 0)
                _exit(3);   // the program is gone
            data += written;
            left -= size_t(written);
        }
    }

    void sendNumber(char tag, uint32_t value) const
    {
        std::string payload;
        putU32(payload, value);
        send(tag, payload);
    }

    // Never returns, so callers can use a pointer right after checking it. The exit code carries
    // nothing, since the program ignores it; the message is the whole report.
    [[noreturn]] void fail(Reason reason, const std::vector<std::string> &args = {}) const
    {
        std::string payload;
        putU32(payload, reason);
        putStrings(payload, args);
        send(FailureTag, payload);
        _exit(0);
    }

private:
    int fd_;
};

// Only these types serve as a sort key, because sortByKey() parses the value as a whole number.
bool isIntegerType(int type)
{
    return type == MDB_BYTE || type == MDB_INT || type == MDB_LONGINT;
}

// A type outside this list makes chooseColumns() refuse the file instead of guessing how to read
// the values.
bool isKnownType(int type)
{
    switch (type) {
    case MDB_BOOL: case MDB_BYTE: case MDB_INT: case MDB_LONGINT: case MDB_MONEY:
    case MDB_FLOAT: case MDB_DOUBLE: case MDB_DATETIME: case MDB_BINARY: case MDB_TEXT:
    case MDB_OLE: case MDB_MEMO: case MDB_REPID: case MDB_NUMERIC: case MDB_COMPLEX:
        return true;
    default:
        return false;
    }
}

MdbColumn *columnAt(MdbTableDef *table, unsigned index)
{
    return static_cast<MdbColumn *>(g_ptr_array_index(table->columns, index));
}

// What the child knows of one asked table that was found. The definition belongs to mdbtools and
// is not freed, as the process ends soon after.
struct ChildTable {
    // Sent with every column and row message, so the program can file them even when an earlier
    // table is absent.
    uint32_t index = 0;        // position among the asked tables
    std::string name;
    MdbTableDef *def = nullptr;
    std::vector<unsigned> columns;   // the columns that are read (no binary or OLE data)
    // Stays -1 when the table has no usable key; the rows then keep their stored order.
    int keyColumn = -1;              // position in `columns`
    // Decides how strict sortByKey() is: a missing or repeated value is a failure only in a
    // primary key.
    bool keyIsPrimary = false;
};

// The values stand in the order of ChildTable::columns; the key is filled in by sortByKey().
struct ChildRow {
    long long key;
    std::vector<std::string> values;
};

class ChildReader {
public:
    explicit ChildReader(int fd) : out_(fd) {}

    // Leaves only through _exit(), either here or in fail(), so the child never returns into the
    // program's own code.
    [[noreturn]] void run(const char *path, const std::vector<std::string> &names)
    {
        mdb_ = mdb_open(path, MDB_NOFLAGS);
        if (!mdb_)
            out_.fail(NotOpenable);
        // Makes yes/no values come out as numbers rather than words.
        mdb_set_boolean_fmt_numbers(mdb_);

        // Jet files consist of whole pages; a shorter last page means a cut-off copy.
        struct stat info;
        // With pages of 4096 bytes, a file of 10000 bytes has 1808 left over after two pages and
        // is refused.
        if (::stat(path, &info) != 0 || mdb_->fmt->pg_size <= 0 || info.st_size % mdb_->fmt->pg_size != 0)
            out_.fail(Truncated);
        if (!mdb_read_catalog(mdb_, MDB_TABLE) || !catalogReadsCompletely())
            out_.fail(CatalogUnreadable);

        std::vector<ChildTable> tables;
        uint32_t declared = 0;
        for (uint32_t i = 0; i < names.size(); ++i) {
            MdbCatalogEntry *entry = findTable(names[i]);
            // An absent table is not an error here. No columns message is sent for it, so its
            // present flag stays false.
            if (!entry)
                continue;
            ChildTable table;
            table.index = i;
            table.name = names[i];
            table.def = mdb_read_table(entry);
            if (!table.def || !mdb_read_columns(table.def))
                out_.fail(TableUnreadable, {names[i]});
            // Every table's structure is checked before the first row of any table is read.
            chooseColumns(table);
            declared += table.def->num_rows;
            tables.push_back(table);
        }
        // Sent before any row, so that progress has a total from the start. It is what the file
        // declares; readTable() verifies it.
        out_.sendNumber(TotalTag, declared);

        for (ChildTable &table : tables)
            readTable(table);
        out_.send(DoneTag, std::string());
        _exit(0);
    }

private:
    // Ignores the case of ASCII letters and returns the first table that matches.
    MdbCatalogEntry *findTable(const std::string &name) const
    {
        for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb_->catalog, i));
            if (entry->object_type == MDB_TABLE && g_ascii_strcasecmp(entry->object_name, name.c_str()) == 0)
                return entry;
        }
        return nullptr;
    }

    // The list of tables is itself a table; rows lost from it would make
    // whole tables seem absent.
    bool catalogReadsCompletely() const
    {
        MdbCatalogEntry *entry = findTable("MSysObjects");
        MdbTableDef *def = entry ? mdb_read_table(entry) : nullptr;
        if (!def || !mdb_read_columns(def))
            return false;
        mdb_rewind_table(def);
        unsigned count = 0;
        // The condition allows one row more than declared, so a surplus shows up as a mismatch
        // while a runaway read still stops. With 12 declared rows it ends at 13 at the latest.
        while (count <= def->num_rows && mdb_fetch_row(def))
            ++count;
        return count == def->num_rows;
    }

    // A Jet 4 text stored uncompressed holds two bytes per character; fewer
    // characters read means overwritten bytes cut it short.
    bool textIsWhole(const MdbColumn *column, const char *text, size_t length) const
    {
        // Jet 3 stores one byte per character, so the two-byte rule does not apply there; a value
        // without length has nothing to compare.
        if (column->col_type != MDB_TEXT || IS_JET3(mdb_) || column->cur_value_len <= 0)
            return true;
        // Looks at the raw bytes in the page buffer, so it must run while the row just fetched is
        // still in there.
        const unsigned char *raw = mdb_->pg_buf + column->cur_value_start;
        if (column->cur_value_len >= 2 && raw[0] == 0xff && raw[1] == 0xfe)
            return true;   // compressed: the library's business
        size_t characters = 0;
        // Counts characters in the UTF-8 text by skipping continuation bytes. "café" is 5 bytes
        // but 4 characters, which matches 8 stored bytes.
        for (size_t i = 0; i < length; ++i)
            characters += (static_cast<unsigned char>(text[i]) & 0xc0) != 0x80;
        return column->cur_value_len % 2 == 0 && characters == size_t(column->cur_value_len / 2);
    }

    // What the row's own bookkeeping says must agree with itself: the null
    // mask with the lengths in the offset table, every value within the row,
    // and no text longer than its column allows. One overwritten byte there
    // would otherwise empty or shift values without a word.
    bool rowIsConsistent(MdbTableDef *def) const
    {
        int start = 0;
        size_t size = 0;
        // After a fetch cur_row already points at the next row, hence the minus one.
        if (def->cur_row == 0 || mdb_find_row(mdb_, int(def->cur_row) - 1, &start, &size) != 0)
            return false;
        std::vector<MdbField> fields(def->num_cols + 1);
        const int count = mdb_crack_row(def, start, size, fields.data());
        if (count != int(def->num_cols))
            return false;
        for (int i = 0; i < count; ++i) {
            const MdbField &field = fields[size_t(i)];
            // Fixed-size values are skipped; the checks below concern stored lengths and offsets.
            if (field.is_fixed)
                continue;
            // The first two tests rule out negative numbers before the casts. In a row of 50
            // bytes, a value at offset 40 with length 12 ends at 52 and is refused.
            if (field.siz < 0 || field.start < start || size_t(field.start - start) + size_t(field.siz) > size)
                return false;
            // A value marked null must not take up space in the row.
            if (field.is_null && field.siz > 0)
                return false;
            const MdbColumn *column = columnAt(def, unsigned(field.colnum));
            if (column->col_type == MDB_TEXT && column->col_size > 0 && field.siz > column->col_size)
                return false;
        }
        return true;
    }

    // The table's own description of its columns must hold together: every
    // column a place of its own in the row (no two variable columns sharing
    // a slot, no slot past the count the table states), a text size Jet can
    // have, a name. One overwritten byte there makes a whole column read empty
    // or take its neighbour's values.
    bool columnsAreConsistent(MdbTableDef *def) const
    {
        // Both lists mark the places already taken, so that a second claim on one is noticed.
        std::vector<bool> varSlots(def->num_var_cols, false);
        std::vector<bool> rowColumns(def->num_cols, false);
        unsigned varColumns = 0;
        for (unsigned i = 0; i < def->num_cols; ++i) {
            const MdbColumn *column = columnAt(def, i);
            if (column->name[0] == '\0')
                return false;
            // Every number must be in range and unused, so together the columns fill each place
            // from 0 to num_cols - 1 exactly once.
            if (column->row_col_num < 0 || unsigned(column->row_col_num) >= def->num_cols
                || rowColumns[unsigned(column->row_col_num)])
                return false;
            rowColumns[unsigned(column->row_col_num)] = true;
            if (!column->is_fixed) {
                ++varColumns;
                if (column->var_col_num >= def->num_var_cols || varSlots[column->var_col_num])
                    return false;
                varSlots[column->var_col_num] = true;
            }
            // The size is in bytes: 255 characters of two bytes make 510.
            if (column->col_type == MDB_TEXT && (column->col_size <= 0 || column->col_size > 510))
                return false;
        }
        // The slots are already known to be distinct and in range, so equal counts mean that none
        // is left unclaimed.
        return varColumns == def->num_var_cols;
    }

    void chooseColumns(ChildTable &table) const
    {
        MdbTableDef *def = table.def;
        // This must come first: the steps below rely on the definition being sound.
        if (!columnsAreConsistent(def))
            out_.fail(TableUnreadable, {table.name});
        for (unsigned i = 0; i < def->num_cols; ++i) {
            MdbColumn *column = columnAt(def, i);
            if (!isKnownType(column->col_type))
                out_.fail(UnknownColumnType, {table.name, column->name});
            // Binary and OLE columns are left out without an error.
            if (column->col_type != MDB_OLE && column->col_type != MDB_BINARY)
                table.columns.push_back(i);
        }

        // The stored order is the order of a one-column integer primary key,
        // else of an integer column "ID"; without either it is the row order.
        int keyDefColumn = -1;
        if (GPtrArray *indices = mdb_read_indices(def)) {
            for (unsigned i = 0; i < indices->len; ++i) {
                auto *index = static_cast<MdbIndex *>(g_ptr_array_index(indices, i));
                // Key columns are numbered from 1 in the index. The range test below comes before
                // the lookup because this number is read from the file.
                const int col = index->key_col_num[0] - 1;
                if (index->index_type == 1 && index->num_keys == 1 && col >= 0 && unsigned(col) < def->num_cols
                    && isIntegerType(columnAt(def, unsigned(col))->col_type)) {
                    keyDefColumn = col;
                    table.keyIsPrimary = true;
                    break;
                }
            }
        }
        // Here keyIsPrimary stays false, so an "ID" column with gaps or repeated values only
        // guides the sorting.
        if (keyDefColumn < 0) {
            for (unsigned i = 0; i < def->num_cols; ++i) {
                MdbColumn *column = columnAt(def, i);
                if (g_ascii_strcasecmp(column->name, "ID") == 0 && isIntegerType(column->col_type))
                    keyDefColumn = int(i);
            }
        }
        // Translates a position in the table definition to one among the columns read. If column 1
        // of 0, 1 and 2 is an OLE column, the list is 0, 2, and key column 2 becomes position 1.
        for (size_t i = 0; i < table.columns.size(); ++i)
            if (int(table.columns[i]) == keyDefColumn)
                table.keyColumn = int(i);
    }

    void readTable(ChildTable &table)
    {
        MdbTableDef *def = table.def;
        const size_t columnCount = table.columns.size();
        bool hasMemo = false;
        for (unsigned c : table.columns)
            hasMemo = hasMemo || columnAt(def, c)->col_type == MDB_MEMO;

        // Values longer than the bind size are cut off by the library; a
        // value that fills the buffer makes the table be read again with
        // room to spare.
        size_t bindSize = hasMemo ? size_t(64) * 1024 : size_t(MDB_BIND_SIZE);
        // The size grows fourfold per attempt: a table with memos goes from 64 KB through 256 KB,
        // 1, 4 and 16 MB to 64 MB. A value that does not fit even then ends the import.
        const size_t largestBindSize = size_t(64) * 1024 * 1024;
        std::vector<ChildRow> rows;
        for (;;) {
            mdb_set_bind_size(mdb_, bindSize);
            // The library writes straight into these buffers, so they must not be resized while
            // bound. They vanish at the end of each attempt, so no row may be fetched after that
            // without binding again.
            std::vector<std::vector<char>> buffers(columnCount, std::vector<char>(bindSize + 1, '\0'));
            std::vector<int> lengths(columnCount, 0);
            // The library numbers columns from 1 when binding.
            for (size_t i = 0; i < columnCount; ++i)
                mdb_bind_column(def, int(table.columns[i]) + 1, buffers[i].data(), &lengths[i]);
            // A further attempt starts again at the first row, so the rows collected earlier are
            // dropped too.
            mdb_rewind_table(def);
            rows.clear();
            const char *tooLongIn = nullptr;
            unsigned count = 0;
            while (!tooLongIn && mdb_fetch_row(def)) {
                // Tested inside the loop, so that damage which keeps producing rows stops at the
                // first one too many.
                if (++count > def->num_rows)
                    out_.fail(RowsExtra, {table.name, std::to_string(def->num_rows)});
                // Compares the stored lengths before any value of this row is accepted.
                if (!rowIsConsistent(def))
                    out_.fail(RowInconsistent, {table.name, std::to_string(count)});
                ChildRow row{LLONG_MAX, {}};
                row.values.reserve(columnCount);
                for (size_t i = 0; i < columnCount; ++i) {
                    MdbColumn *column = columnAt(def, table.columns[i]);
                    const char *text = buffers[i].data();
                    const size_t length = std::strlen(text);
                    // A length within 8 bytes of the buffer size counts as cut off: with 65536
                    // bytes, anything from 65528 up causes another attempt.
                    if (length + 8 >= bindSize) {
                        tooLongIn = column->name;
                        break;
                    }
                    // The row has a memo header whose number, apart from its top two bits, is not
                    // zero, yet the text came out empty: there was content that could not be
                    // fetched.
                    const bool memoLost = column->col_type == MDB_MEMO && length == 0
                        && column->cur_value_len >= MDB_MEMO_OVERHEAD
                        && (mdb_get_int32(mdb_->pg_buf, column->cur_value_start) & 0x3fffffff) != 0;
                    if (memoLost || !textIsWhole(column, text, length))
                        out_.fail(TextUnreadable, {table.name, column->name});
                    row.values.emplace_back(text, length);
                }
                rows.push_back(std::move(row));
                // Besides the count, this message keeps the program's stall timer from running out
                // during a long table. When a table is read again, the number drops back, because
                // done_ includes finished tables only.
                out_.sendNumber(ProgressTag, done_ + count);
            }
            if (!tooLongIn)
                break;
            if (bindSize >= largestBindSize)
                out_.fail(TextTooLong, {table.name, tooLongIn});
            bindSize *= 4;
        }
        // A surplus was caught in the loop, so only a shortage is left to detect here.
        if (rows.size() < def->num_rows)
            out_.fail(RowsMissing, {table.name, std::to_string(rows.size()), std::to_string(def->num_rows)});
        done_ += uint32_t(rows.size());

        // Sorting needs the complete table, which is why rows are kept in memory and sent only
        // after this.
        if (table.keyColumn >= 0)
            sortByKey(table, rows);

        // Sent even for a table without rows, because this message is what marks the table as
        // present.
        std::string columns;
        putU32(columns, table.index);
        std::vector<std::string> names;
        for (unsigned c : table.columns)
            names.emplace_back(columnAt(def, c)->name);
        putStrings(columns, names);
        out_.send(ColumnsTag, columns);
        for (const ChildRow &row : rows) {
            std::string payload;
            putU32(payload, table.index);
            putStrings(payload, row.values);
            out_.send(RowTag, payload);
        }
    }

    void sortByKey(const ChildTable &table, std::vector<ChildRow> &rows) const
    {
        for (ChildRow &row : rows) {
            const std::string &text = row.values[size_t(table.keyColumn)];
            char *end = nullptr;
            // strtoll() sets errno on overflow but does not clear it on success, so an old error
            // must be wiped first.
            errno = 0;
            const long long key = std::strtoll(text.c_str(), &end, 10);
            // The whole text must be a number: "12" is valid, while "12x", empty text and a number
            // too large for the type are not.
            const bool valid = !text.empty() && end && *end == '\0' && errno == 0;
            if (!valid && table.keyIsPrimary)
                out_.fail(KeyMissing, {table.name});
            // Rows without a key value keep their row order behind the others.
            row.key = valid ? key : LLONG_MAX;
        }
        // A stable sort keeps equal keys in row order, which the rows without a key depend on.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const ChildRow &a, const ChildRow &b) { return a.key < b.key; });
        if (table.keyIsPrimary) {
            // After sorting, equal keys are neighbours, so 7, 9, 9 is found by comparing each row
            // with the one before it.
            for (size_t i = 1; i < rows.size(); ++i)
                if (rows[i].key == rows[i - 1].key)
                    out_.fail(KeyDuplicate, {table.name, std::to_string(rows[i].key)});
        }
    }

    Channel out_;
    MdbHandle *mdb_ = nullptr;
    // Rows of the tables completed so far, the base for the progress count of the next one.
    uint32_t done_ = 0;
};

// ---------------------------------------------------------------------------
// Program side.

class PayloadReader {
public:
    // Keeps only a reference, so the payload must outlive the reader. Running past the end sets
    // broken() for good, so the caller needs to check just once, after taking everything out.
    explicit PayloadReader(const QByteArray &payload) : data_(payload) {}

    uint32_t number()
    {
        if (pos_ + 4 > data_.size()) {
            broken_ = true;
            return 0;
        }
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(uchar(data_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return value;
    }

    // Reads what putStrings() wrote. A count that is too high does no harm, because the loop stops
    // at the first string that is not completely there.
    QStringList strings()
    {
        QStringList result;
        const uint32_t count = number();
        for (uint32_t i = 0; i < count && !broken_; ++i) {
            const uint32_t length = number();
            if (broken_ || pos_ + qsizetype(length) > data_.size()) {
                broken_ = true;
                break;
            }
            result << QString::fromUtf8(data_.constData() + pos_, qsizetype(length));
            pos_ += qsizetype(length);
        }
        return result;
    }

    bool broken() const { return broken_; }

private:
    const QByteArray &data_;
    qsizetype pos_ = 0;
    bool broken_ = false;
};

// A message with too few arguments gives an empty word in the text instead of an index out of
// range.
QString arg(const QStringList &args, int i)
{
    return i < args.size() ? args.at(i) : QString();
}

// Gives a part of a sentence, without capital or full stop, because refusal() puts it after a
// colon and ends the sentence itself. Arguments always start with the table name, also where the
// text mentions the column or row first.
QString reasonText(uint32_t reason, const QStringList &a)
{
    switch (reason) {
    case NotOpenable:
        return QStringLiteral("het is geen leesbare Access-database");
    case Truncated:
        return QStringLiteral("het bestand is onvolledig: het houdt midden in een blok op");
    case CatalogUnreadable:
        return QStringLiteral("de lijst met tabellen in het bestand is onleesbaar");
    case TableUnreadable:
        return QStringLiteral("de opbouw van tabel %1 is onleesbaar").arg(arg(a, 0));
    case UnknownColumnType:
        return QStringLiteral("kolom %2 van tabel %1 heeft een onbekende soort gegevens").arg(arg(a, 0), arg(a, 1));
    case RowsMissing:
        return QStringLiteral("van tabel %1 zijn maar %2 van de %3 rijen leesbaar").arg(arg(a, 0), arg(a, 1), arg(a, 2));
    case RowsExtra:
        return QStringLiteral("tabel %1 levert meer rijen op dan de %2 die het bestand opgeeft").arg(arg(a, 0), arg(a, 1));
    case TextUnreadable:
        return QStringLiteral("een tekst in kolom %2 van tabel %1 is onleesbaar").arg(arg(a, 0), arg(a, 1));
    case TextTooLong:
        return QStringLiteral("een tekst in kolom %2 van tabel %1 is te lang").arg(arg(a, 0), arg(a, 1));
    case RowInconsistent:
        return QStringLiteral("rij %2 van tabel %1 klopt niet met zichzelf (lengtes en lege velden)").arg(arg(a, 0), arg(a, 1));
    case KeyMissing:
        return QStringLiteral("in tabel %1 heeft een rij geen sleutel").arg(arg(a, 0));
    case KeyDuplicate:
        return QStringLiteral("in tabel %1 komt sleutel %2 meer dan eens voor").arg(arg(a, 0), arg(a, 1));
    default:
        return QStringLiteral("het bestand is onleesbaar");
    }
}

// The texts of these tables were typed in a Windows-1252 program, so every
// character is one of that code page. Others come from overwritten bytes,
// as do control characters other than tab and line ends.
bool isWindows1252Character(char16_t u)
{
    // The characters that the code page keeps in its range 0x80 to 0x9f, listed by their Unicode
    // values.
    static const char16_t beyondLatin1[] = {0x20ac, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030,
                                            0x0160, 0x2039, 0x0152, 0x017d, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
                                            0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x017e, 0x0178};
    // 0x7f is a control character; it matches none of the tests and is refused. An é (0xe9) passes
    // the Latin-1 range, while a Polish ł (0x0142) passes none.
    if (u < 0x7f)
        return u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r';
    if (u >= 0xa0 && u <= 0xff)
        return true;
    return std::find(std::begin(beyondLatin1), std::end(beyondLatin1), u) != std::end(beyondLatin1);
}

bool isImplausibleText(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !isWindows1252Character(c.unicode()); });
}

QString findImplausibleText(const QList<AccessTable> &tables)
{
    for (const AccessTable &table : tables) {
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            const QStringList &row = table.rows.at(r);
            for (qsizetype c = 0; c < row.size(); ++c) {
                // Stops at the first hit. The row number counts from 1 in the sorted order, so it
                // can differ from the row's place in the file.
                if (isImplausibleText(row.at(c)))
                    return QStringLiteral("in tabel %1 (rij %2, kolom %3) staan onleesbare tekens")
                        .arg(table.name).arg(r + 1).arg(table.columns.value(c));
            }
        }
    }
    return QString();
}

// Called only in the child, so the program keeps its own standard error. If /dev/null cannot be
// opened, the read goes on with the messages visible.
void quietStandardError()
{
    // The library reports every oddity on standard error, in a loop for some damage.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
}

} // namespace

void setAccessReadStallTimeout(int milliseconds)
{
    stallTimeoutMs = milliseconds;
}

AccessReadResult readAccessTables(const QString &path, const QStringList &tableNames,
                                  const std::function<void(int done, int total)> &progress)
{
    // Every asked table gets an entry in the order of tableNames, present or not; callers and the
    // indexes in the messages rely on that.
    AccessReadResult result;
    for (const QString &name : tableNames) {
        AccessTable table;
        table.name = name;
        result.tables << table;
    }

    // Everything the child needs is prepared before the fork.
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    std::vector<std::string> names;
    for (const QString &name : tableNames)
        names.push_back(name.toStdString());

    int fds[2];
    // Close-on-exec keeps the pipe out of other programs started meanwhile. One that held the
    // write end open would hide the end of the child's data.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.reason = QStringLiteral("er kon geen leesproces gestart worden");
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        result.reason = QStringLiteral("er kon geen leesproces gestart worden");
        return result;
    }
    if (child == 0) {
        ::close(fds[0]);
        quietStandardError();
        // Texts come as UTF-8 whatever the user's environment says.
        ::setenv("MDB_ICONV", "UTF-8", 1);
        // run() does not return, so the code below is executed by the program alone.
        ChildReader(fds[1]).run(file.constData(), names);
    }
    ::close(fds[1]);

    // Holds bytes of messages not yet complete; a message can be spread over several reads.
    QByteArray buffer;
    QElapsedTimer quiet;
    quiet.start();
    bool done = false;
    bool stalled = false;
    QString failure;
    int total = 0;
    int read = 0;
    while (!done && failure.isEmpty()) {
        pollfd watch{fds[0], POLLIN, 0};
        // Waiting at most 100 ms per turn keeps progress called and the stall check running while
        // the child is silent.
        const int ready = ::poll(&watch, 1, 100);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            char chunk[65536];
            const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            // The pipe ended before a done message, for example because the child crashed. This is
            // noticed only because the program closed its own copy of the write end after the
            // fork.
            if (got <= 0)
                break;
            buffer.append(chunk, got);
            quiet.restart();

            qsizetype pos = 0;
            // Five bytes are the tag and the length. One read can hold many messages, so all
            // complete ones are handled here.
            while (buffer.size() - pos >= 5 && !done && failure.isEmpty()) {
                uint32_t length = 0;
                for (int i = 0; i < 4; ++i)
                    length |= uint32_t(uchar(buffer[pos + 1 + i])) << (8 * i);
                // The rest is still on its way: with a length of 20 the message needs 25 bytes,
                // and until they are there it stays in the buffer.
                if (buffer.size() - pos - 5 < qsizetype(length))
                    break;
                const char tag = buffer[pos];
                const QByteArray payload = buffer.mid(pos + 5, qsizetype(length));
                pos += 5 + qsizetype(length);
                PayloadReader in(payload);
                switch (tag) {
                case TotalTag:
                    total = int(in.number());
                    break;
                case ProgressTag:
                    read = int(in.number());
                    break;
                case ColumnsTag: {
                    const uint32_t index = in.number();
                    const QStringList columns = in.strings();
                    // An index outside the asked tables is ignored rather than used.
                    if (index < uint32_t(result.tables.size())) {
                        result.tables[index].present = true;
                        result.tables[index].columns = columns;
                    }
                    break;
                }
                case RowTag: {
                    const uint32_t index = in.number();
                    const QStringList values = in.strings();
                    if (index < uint32_t(result.tables.size()))
                        result.tables[index].rows << values;
                    break;
                }
                case FailureTag: {
                    // The reason must be taken out before the strings, since the reader moves
                    // through the payload in order.
                    const uint32_t reason = in.number();
                    failure = reasonText(reason, in.strings());
                    break;
                }
                case DoneTag:
                    done = true;
                    break;
                default:
                    failure = QStringLiteral("het lezen van het bestand brak af");
                }
                // A payload shorter than it claims outweighs whatever was read from it, including
                // a done message.
                if (in.broken())
                    failure = QStringLiteral("het lezen van het bestand brak af");
            }
            // Removed once per chunk rather than once per message, which saves moving the
            // remaining bytes each time.
            buffer.remove(0, pos);
        } else if (quiet.elapsed() > stallTimeoutMs) {
            stalled = true;
            break;
        }
        if (progress)
            progress(read, total);
    }
    ::close(fds[0]);
    // A stalled child would never end by itself, and the wait below would then hang.
    if (!done)
        ::kill(child, SIGKILL);
    // Collects the ended child so that it does not stay behind as a zombie; a signal during the
    // wait only means waiting again.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }

    // The child's own reason is the most precise, so it goes first. The text check runs only on a
    // complete read.
    if (!failure.isEmpty())
        result.reason = failure;
    else if (stalled)
        result.reason = QStringLiteral("het lezen van het bestand liep vast");
    else if (!done)
        result.reason = QStringLiteral("het lezen van het bestand brak af");
    else
        result.reason = findImplausibleText(result.tables);
    result.ok = result.reason.isEmpty();
    // Rows received before a failure are thrown away, so a caller cannot mistake them for the
    // whole table.
    if (!result.ok)
        result.tables.clear();
    return result;
}

} // namespace store
