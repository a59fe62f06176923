/*
 * Stores and reads back the moment a call took a slot in a round, as rows of table aanmelding.
 * Slots are 0-based in memory and 1-based in the table, so writing adds 1 and reading subtracts
 * it. Times go in as UTC text through utcText() and come back through utcFromText(). The reads
 * over all rounds use FileRows when there is an SQLite connection and QSqlQuery otherwise.
 * Failures leave their text in lastError_.
 */
#include "store/checkinstore.h"

#include "store/database.h"
#include "store/filerows.h"
#include "store/sqliteconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store {

namespace {

// Gives the 20 characters, ending in Z and without milliseconds, that the quick path of
// utcFromText() expects.
QString utcText(const QDateTime &utc)
{
    return utc.toUTC().toString(Qt::ISODate);
}

// The stored text back as a UTC time. The program writes
// "yyyy-MM-ddTHH:mm:ssZ", read here digit by digit (the general ISO reader
// costs more than the rest of reading a time); anything else goes the general way.
QDateTime utcFromText(const QString &text)
{
    const auto digits = [&](int from, int count, int *value) {
        *value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            *value = *value * 10 + (c - u'0');
        }
        return true;
    };
    int year, month, day, hour, minute, second;
    // The length is tested first, so the at() calls stay within the text. A fitting text with an
    // impossible value, such as month 13 or hour 25, fails isValid() and goes on to the general
    // reader.
    if (text.size() == 20 && text.at(4) == u'-' && text.at(7) == u'-' && text.at(10) == u'T' && text.at(13) == u':'
        && text.at(16) == u':' && text.at(19) == u'Z' && digits(0, 4, &year) && digits(5, 2, &month)
        && digits(8, 2, &day) && digits(11, 2, &hour) && digits(14, 2, &minute) && digits(17, 2, &second)) {
        const QDate date(year, month, day);
        const QTime time(hour, minute, second);
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    QDateTime utc = QDateTime::fromString(text, Qt::ISODate);
    // setTimeSpec() relabels and does not convert: text without a zone keeps its digits and is
    // taken as UTC.
    utc.setTimeSpec(Qt::UTC);
    return utc;
}

// first is the column where slot stands: 0 in forRound(), 1 in all(), where ronde_id comes before
// it.
CheckInTime fromQuery(const QSqlQuery &query, int first)
{
    return {query.value(first).toInt() - 1, query.value(first + 1).toString(),
            utcFromText(query.value(first + 2).toString())};
}

} // namespace

bool CheckInStore::record(qint64 roundId, int slotIndex, const QString &call, const QDateTime &utc)
{
    // A slot holds one time: the old one goes first (the same on both stores).
    if (!forget(roundId, slotIndex))
        return false;
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("INSERT INTO aanmelding (ronde_id, slot, \"call\", utc) VALUES (?, ?, ?, ?)"));
    query.addBindValue(roundId);
    query.addBindValue(slotIndex + 1);
    query.addBindValue(call);
    query.addBindValue(utcText(utc));
    if (query.exec())
        return true;
    lastError_ = query.lastError().text();
    return false;
}

// Deleting a slot that holds nothing also succeeds, which record() relies on for a first check-in.
bool CheckInStore::forget(qint64 roundId, int slotIndex)
{
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("DELETE FROM aanmelding WHERE ronde_id = ? AND slot = ?"));
    query.addBindValue(roundId);
    query.addBindValue(slotIndex + 1);
    if (query.exec())
        return true;
    lastError_ = query.lastError().text();
    return false;
}

QVector<CheckInTime> CheckInStore::forRound(qint64 roundId) const
{
    QVector<CheckInTime> times;
    // Cleared first, so an empty result with an empty lastError_ means that the round has no
    // times.
    lastError_.clear();
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT slot, \"call\", utc FROM aanmelding WHERE ronde_id = ? ORDER BY slot"));
    query.addBindValue(roundId);
    if (!query.exec()) {
        lastError_ = query.lastError().text();
        return times;
    }
    while (query.next())
        times.append(fromQuery(query, 0));
    return times;
}

QHash<qint64, QVector<CheckInTime>> CheckInStore::all() const
{
    QHash<qint64, QVector<CheckInTime>> times;
    const QString sql = QStringLiteral("SELECT ronde_id, slot, \"call\", utc FROM aanmelding ORDER BY ronde_id, slot");
    // Every round's times are many rows: the file is read through SQLite itself.
    if (sqlite3 *file = sqliteConnection(database_.sql())) {
        FileRows rows(file, sql);
        // The order by ronde_id keeps a round's rows together, so the hash is looked up only when
        // the id changes. The pointer stays usable in between because nothing is inserted into the
        // hash until then.
        QVector<CheckInTime> *round = nullptr;
        qint64 roundId = -1;
        while (rows.next()) {
            if (!round || rows.integer(0) != roundId) {
                roundId = rows.integer(0);
                round = &times[roundId];
            }
            round->append({rows.wholeNumber(1) - 1, rows.text(2), utcFromText(rows.text(3))});
        }
        lastError_ = rows.error();
        return times;
    }
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        lastError_ = query.lastError().text();
        return times;
    }
    while (query.next())
        times[query.value(0).toLongLong()].append(fromQuery(query, 1));
    return times;
}

QHash<qint64, QDateTime> CheckInStore::firstOfEachRound() const
{
    QHash<qint64, QDateTime> first;
    const auto note = [&](qint64 roundId, const QDateTime &utc) {
        // Invalid times are left out before the lookup, because first[roundId] creates an entry; a
        // round with only unreadable times thus stays absent.
        if (!utc.isValid())
            return;
        QDateTime &earliest = first[roundId];
        // A new entry starts out invalid and takes the first time; later ones replace it only when
        // earlier, so 19:32 and then 19:30 leaves 19:30.
        if (!earliest.isValid() || utc < earliest)
            earliest = utc;
    };
    const QString sql = QStringLiteral("SELECT ronde_id, utc FROM aanmelding");
    if (sqlite3 *file = sqliteConnection(database_.sql())) {
        FileRows rows(file, sql);
        while (rows.next())
            note(rows.integer(0), utcFromText(rows.text(1)));
        lastError_ = rows.error();
    } else {
        QSqlQuery query(database_.sql());
        query.setForwardOnly(true);
        if (!query.exec(sql))
            lastError_ = query.lastError().text();
        while (query.next())
            note(query.value(0).toLongLong(), utcFromText(query.value(1).toString()));
    }
    return first;
}

} // namespace store
