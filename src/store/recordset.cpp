/*
 * Walks through one table record by record and holds the current record's values for editing,
 * searching and saving. A move or search first emits aboutToLeave, then lets writePending store or
 * drop what is pending, and only then picks a row; show() loads it and emits currentChanged. The
 * flags adding_ and dirty_ decide what writePending does. The table's keys are read only when a
 * position is needed, so a row can be current while its position is unknown. Where the table has a
 * version column, a save that meets another seat's newer version is refused and stays pending.
 */
#include "store/recordset.h"

#include "store/database.h"
#include "store/dialect.h"
#include "store/foundrows.h"
#include "store/serversession.h"
#include "store/sqliteconnection.h"
#include "store/textmatch.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVarLengthArray>
#include <sqlite3.h>
#include <algorithm>
#include <functional>
#include <memory>

namespace store {

namespace {

// Why a prepare failed. The PostgreSQL driver leaves the text empty when the
// connection is gone; the connection's own error, or libpq's words for it,
// then name the cause.
QString prepareFailure(const QSqlQuery &query, const QSqlDatabase &db)
{
    QString text = query.lastError().text().trimmed();
    if (text.isEmpty())
        text = db.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("no connection to the server") : text;
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQLite would store a null QString as NULL; the columns hold empty text instead.
QVariant textValue(const QString &text)
{
    return QVariant(text.isNull() ? QStringLiteral("") : text);
}

} // namespace

FindCriterion FindCriterion::equals(const QString &column, const QString &value)
{
    FindCriterion criterion;
    criterion.column = column;
    criterion.kind = Kind::Equals;
    criterion.value = value;
    return criterion;
}

// Each star separates two parts: "AB*C" becomes AB and C, and "*C" becomes an empty part and C,
// the same parts endsWith makes.
FindCriterion FindCriterion::pattern(const QString &column, const QString &starPattern)
{
    FindCriterion criterion;
    criterion.column = column;
    criterion.kind = Kind::Pattern;
    criterion.parts = starPattern.split(QLatin1Char('*'));
    return criterion;
}

FindCriterion FindCriterion::endsWith(const QString &column, const QString &text)
{
    FindCriterion criterion;
    criterion.column = column;
    criterion.kind = Kind::Pattern;
    criterion.parts = {QString(), text};
    return criterion;
}

// Builds the parts directly, so a star in the text stays an ordinary character: "A*B" gives three
// parts here, while pattern() would split "*A*B*" into four.
FindCriterion FindCriterion::contains(const QString &column, const QString &text)
{
    FindCriterion criterion;
    criterion.column = column;
    criterion.kind = Kind::Pattern;
    criterion.parts = {QString(), text, QString()};
    return criterion;
}

// Decides in the program whether a text is a hit. The pattern searches on the server use it as the
// last word after a wider SQL filter.
bool FindCriterion::matches(const QString &text) const
{
    if (kind == Kind::Equals)
        return text.compare(value, Qt::CaseInsensitive) == 0;
    return partsMatch(text, parts);
}

RecordSet::RecordSet(Database &database, QString table, QStringList columns, QObject *parent)
    : QObject(parent), database_(database), table_(std::move(table)), columns_(std::move(columns)),
      versionColumn_(Dialect(database.backend()).rowVersionColumn(table_))
{
    clearValues();
    // A load that got no answer in time is tried again when the database reports that it has
    // caught up.
    database_.whenCaughtUp(this, [this] { readAgainIfUnread(); });
}

QString RecordSet::quoted(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << QLatin1Char('"') + column + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

QString RecordSet::quotedColumns() const
{
    return quoted(columns_);
}

// Returns false so that a failing method can end with it. It replaces lastError_ and emits
// errorRaised, so one failure should pass through here once.
bool RecordSet::fail(const QString &message)
{
    // A file found damaged takes no writes; that, not the denial, is the cause.
    lastError_ = database_.writeRefusal().isEmpty() ? message : database_.writeRefusal();
    emit errorRaised(lastError_);
    return false;
}

// Gives each column its empty value: 0 for names starting with luis, empty text for the rest.
// values_ keeps the length and order of columns_, which the index look-ups and the binding in
// update() rely on.
void RecordSet::clearValues()
{
    values_.fill(QVariant(), columns_.size());
    for (int i = 0; i < columns_.size(); ++i)
        values_[i] = columns_.at(i).startsWith(QLatin1String("luis")) ? QVariant(0) : textValue(QString());
}

RecordSet::~RecordSet() = default;

// Shows the row with the lowest key without reading the others, so opening a long table stays
// quick. That row's position is known to be 0. An empty table is a success without a current row.
bool RecordSet::open()
{
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id FROM \"%1\" ORDER BY id LIMIT 1").arg(table_)))
        return fail(query.lastError().text());
    const qint64 first = query.next() ? query.value(0).toLongLong() : -1;
    query.finish();
    ids_.clear();
    idsRead_ = false;
    searchIndex_.clear();
    if (!database_.isServer()) {
        query.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"));
        query.addBindValue(table_ + QStringLiteral("_search"));
        if (query.exec() && query.next())
            searchIndex_ = query.value(0).toString();
    }
    adding_ = false;
    dirty_ = false;
    position_ = NoRow;
    currentId_ = -1;
    clearValues();
    if (first < 0) {
        emit currentChanged();
        return true;
    }
    return show(first, 0);
}

// Reads the keys at the first need and keeps them in ascending order, as the binary searches
// require. On a failed read idsRead_ stays false and the list comes back as it was, so a caller
// that must know checks idsRead_, as addNew does.
const QVector<qint64> &RecordSet::rowIds() const
{
    if (idsRead_)
        return ids_;
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id FROM \"%1\" ORDER BY id").arg(table_))) {
        const_cast<RecordSet *>(this)->fail(query.lastError().text());
        return ids_;
    }
    ids_.clear();
    while (query.next())
        ids_.append(query.value(0).toLongLong());
    idsRead_ = true;
    if (position_ != NoRow) {
        // The current row keeps its place even if another program removed
        // it meanwhile, as it would have had the keys been read before.
        auto it = std::lower_bound(ids_.begin(), ids_.end(), currentId_);
        // With keys 3, 7 and 9 read and 5 current, 5 goes in before 7 and the position becomes 1.
        if (it == ids_.end() || *it != currentId_)
            it = ids_.insert(it, currentId_);
        position_ = int(it - ids_.begin());
    }
    return ids_;
}

int RecordSet::position() const
{
    if (adding_)
        return -1;
    if (position_ == UnknownPosition)
        rowIds();
    return position_ < 0 ? -1 : position_;
}

QVariant RecordSet::value(const QString &column) const
{
    const int index = columns_.indexOf(column);
    return index < 0 ? QVariant() : values_.at(index);
}

// The value is brought to its stored form before the comparison, so true for a luis column that
// holds 1 changes nothing. changed() is emitted only at the first edit since the record was clean,
// valueChanged() at each real change.
void RecordSet::setValue(const QString &column, const QVariant &value)
{
    const int index = columns_.indexOf(column);
    if (index < 0 || !hasCurrent() || readOnly_)
        return;
    QVariant stored = value;
    if (columns_.at(index).startsWith(QLatin1String("luis")))
        stored = QVariant(value.toBool() ? 1 : 0);
    else
        stored = textValue(value.toString());
    if (values_.at(index) == stored)
        return;
    values_[index] = stored;
    if (!dirty_) {
        dirty_ = true;
        emit changed();
    }
    emit valueChanged(column, stored);
}

// Fills in a value on an added record nobody has touched, without marking it dirty or emitting a
// signal, so writePending still drops that record if nothing else is entered. In other cases it
// acts as setValue.
void RecordSet::setProposal(const QString &column, const QVariant &value)
{
    const int index = columns_.indexOf(column);
    if (!adding_ || dirty_ || index < 0 || readOnly_) {
        setValue(column, value);
        return;
    }
    values_[index] = textValue(value.toString());
}

// The reference stays valid until the same Prepared is prepared again. When preparing fails, the
// failed query is returned for its error text and the remembered SQL is cleared, so the next call
// prepares afresh.
QSqlQuery &RecordSet::preparedQuery(Prepared &prepared, const QString &sql, bool *ok)
{
    // The file keeps its statements between uses, so a look-up costs no
    // compiling; a club server's session prepares each one afresh.
    if (database_.isServer() || !prepared.query || prepared.sql != sql) {
        prepared.query = std::make_unique<QSqlQuery>(database_.sql());
        prepared.query->setForwardOnly(true);
        prepared.sql = sql;
        *ok = prepared.query->prepare(sql);
        if (!*ok) {
            QSqlQuery &failed = *prepared.query;
            prepared.sql.clear();
            return failed;
        }
        return *prepared.query;
    }
    *ok = true;
    return *prepared.query;
}

// Clears the values first because takeStored skips NULL, which leaves the column's empty value in
// place. The version, where there is one, is selected after the columns and so stands at index
// columns_.size().
bool RecordSet::load()
{
    clearValues();
    const QString version = versionColumn_.isEmpty() ? QString() : QStringLiteral(", \"%1\"").arg(versionColumn_);
    bool prepared = false;
    QSqlQuery &query = preparedQuery(
        loadQuery_, QStringLiteral("SELECT %1%2 FROM \"%3\" WHERE id = ?").arg(quotedColumns(), version, table_),
        &prepared);
    // A prepare the server refused (a lock or statement time-out) is the
    // failure to report: executing it anyway only adds a syntax error.
    if (!prepared)
        return fail(prepareFailure(query, database_.sql()));
    query.bindValue(0, currentId_);
    if (!query.exec()) {
        // Only a missing timely answer marks the row for readAgainIfUnread; other errors are not
        // retried there.
        unread_ = isNoTimelyAnswer(query.lastError().text());
        const QString error = query.lastError().text();
        query.finish();
        return fail(error);
    }
    unread_ = false;
    if (query.next()) {
        for (int i = 0; i < columns_.size(); ++i)
            takeStored(i, query.value(i));
        if (!versionColumn_.isEmpty())
            loadedVersion_ = query.value(columns_.size()).toLongLong();
    }
    // No read stays open between uses.
    query.finish();
    return true;
}

// Skips a record with pending input, because load() would overwrite what was typed.
void RecordSet::readAgainIfUnread()
{
    if (!unread_ || adding_ || dirty_ || position_ == NoRow)
        return;
    if (load())
        emit currentChanged();
}

// Leaves the current record without saving it, so callers run writePending first. A position
// outside the keys changes nothing.
bool RecordSet::goTo(int position)
{
    const QVector<qint64> &ids = rowIds();
    if (position < 0 || position >= ids.size())
        return false;
    return show(ids.at(position), position);
}

// Makes the stored row with the key current; its position may still be unknown.
bool RecordSet::show(qint64 id, int position)
{
    adding_ = false;
    dirty_ = false;
    lastWriteAdded_ = false;
    currentId_ = id;
    position_ = position;
    const bool ok = load();
    emit currentChanged();
    return ok;
}

// Clears the way before another row is shown. Changed values are saved, by pendingWrite_ when one
// is set; false means they are still pending and the caller must stay on the record. An untouched
// added record is dropped and the earlier row loaded without a signal, so callers emit
// currentChanged themselves where no show() follows.
bool RecordSet::writePending()
{
    if (dirty_)
        return pendingWrite_ ? pendingWrite_() : update();
    if (adding_) {
        // An added record nobody changed is dropped.
        // Records are added only once the keys were read.
        adding_ = false;
        // Kept within the keys; with no rows left the limit is -1, which leads to the branch
        // without a current row.
        position_ = std::min(positionBeforeAdd_, int(ids_.size()) - 1);
        if (position_ >= 0) {
            currentId_ = ids_.at(position_);
            load();
        } else {
            position_ = NoRow;
            currentId_ = -1;
            clearValues();
        }
    }
    return true;
}

bool RecordSet::update()
{
    if (!dirty_)
        return true;
    // A refusal by the guard is left in lastError_ only; errorRaised is not emitted for it.
    if (const QString refused = writeGuard_ ? writeGuard_() : QString(); !refused.isEmpty()) {
        lastError_ = refused;
        return false;
    }
    if (handOver_.write)
        return handOverPending();
    QSqlQuery query(database_.sql());
    bool prepared = false;
    if (adding_) {
        QStringList marks;
        for (int i = 0; i < columns_.size(); ++i)
            marks << QStringLiteral("?");
        prepared = query.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                     .arg(table_, quotedColumns(), marks.join(QStringLiteral(", "))));
    } else {
        if (position_ == NoRow)
            return true;
        QStringList sets;
        for (const QString &column : columns_)
            sets << QStringLiteral("\"%1\" = ?").arg(column);
        QString where = QStringLiteral("id = ?");
        // The update applies only while the stored version is the one loaded. Loaded at 4, the row
        // becomes 5; if another seat already made it 5, no row matches and refuseOverwrite takes
        // over.
        if (!versionColumn_.isEmpty()) {
            sets << QStringLiteral("\"%1\" = \"%1\" + 1").arg(versionColumn_);
            where += QStringLiteral(" AND \"%1\" = ?").arg(versionColumn_);
        }
        prepared = query.prepare(
            QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3").arg(table_, sets.join(QStringLiteral(", ")), where));
    }
    if (!prepared)
        return fail(prepareFailure(query, database_.sql()));
    // The order follows the placeholders: all columns, then the key, then the version.
    for (const QVariant &value : values_)
        query.addBindValue(value);
    if (!adding_) {
        query.addBindValue(currentId_);
        if (!versionColumn_.isEmpty())
            query.addBindValue(loadedVersion_);
    }
    if (!query.exec())
        return fail(query.lastError().text());
    if (adding_) {
        // The insert does not name the version column, and the next update will expect 0 there.
        loadedVersion_ = 0;
        takeAsWritten(query.lastInsertId().toLongLong());
        return true;
    }
    if (!versionColumn_.isEmpty()) {
        if (query.numRowsAffected() == 0)
            return refuseOverwrite();
        ++loadedVersion_;
    }
    takeAsWritten(currentId_);
    return true;
}

// Makes a record that was counted as written pending again, for a write that did not last. A row
// it had just added becomes an added record again, so the next save inserts it; for another row
// the version count goes back one step, undoing the increment in update().
void RecordSet::markUnwritten()
{
    if (!hasCurrent() || adding_)
        return;
    if (lastWriteAdded_ && !ids_.isEmpty() && ids_.last() == currentId_) {
        // Its first write: the row is gone again, so it is an added record
        // once more, and its next write adds it anew.
        ids_.removeLast();
        currentId_ = -1;
        position_ = NoRow;
        adding_ = true;
        lastModifiedId_ = modifiedBeforeAdd_;
        lastWriteAdded_ = false;
    } else if (!versionColumn_.isEmpty()) {
        --loadedVersion_;
    }
    if (!dirty_) {
        dirty_ = true;
        emit changed();
    }
}

// The current record's pending changes are stored (or handed over) under this key.
void RecordSet::takeAsWritten(qint64 id)
{
    const bool added = adding_;
    lastWriteAdded_ = added;
    if (adding_) {
        modifiedBeforeAdd_ = lastModifiedId_;
        currentId_ = id;
        // Appended without a search, so a new key has to be higher than those already read or the
        // list loses its order.
        ids_.append(currentId_);
        position_ = int(ids_.size()) - 1;
        adding_ = false;
    }
    lastModifiedId_ = currentId_;
    dirty_ = false;
    emit written(lastModifiedId_, added);
}

// Passes the values, in the order of columns_, to handOver_.write instead of running SQL here. A
// new record needs a key first; when none can be had, nothing has changed yet and the record stays
// pending. After the hand-over it counts as written without waiting for an outcome.
bool RecordSet::handOverPending()
{
    qint64 id = currentId_;
    if (adding_) {
        id = handOver_.takeKey ? handOver_.takeKey() : -1;
        if (id < 0)
            return fail(QStringLiteral("no connection to the server (the new round has no key yet)"));
    } else if (position_ == NoRow) {
        return true;
    }
    handOver_.write(id, QVariantList(values_.cbegin(), values_.cend()));
    takeAsWritten(id);
    return true;
}

// Another seat wrote or removed the current row after it was read here. The
// own values stay pending, so nothing typed is lost; saving again then
// replaces the other seat's version knowingly (or stores a removed row anew).
bool RecordSet::refuseOverwrite()
{
    const qint64 id = currentId_;
    QSqlQuery query(database_.sql());
    if (!query.prepare(
            QStringLiteral("SELECT %1, \"%2\" FROM \"%3\" WHERE id = ?").arg(quotedColumns(), versionColumn_, table_)))
        return fail(prepareFailure(query, database_.sql()));
    query.addBindValue(id);
    if (!query.exec())
        return fail(query.lastError().text());
    const QString name = values_.value(0).toString();
    if (!query.next()) {
        // The row leaves the keys, which are read now if they were not yet
        // (the current row keeps its place among them meanwhile).
        rowIds();
        ids_.remove(position_);
        positionBeforeAdd_ = std::min(position_, int(ids_.size()) - 1);
        position_ = -1;
        // dirty_ is still set, so with adding_ the next save takes the INSERT path and stores the
        // removed row under a new key.
        adding_ = true;
        return fail(QStringLiteral("%1 is intussen op een andere computer verwijderd. Je wijziging is niet "
                                   "opgeslagen en staat nog in het venster; sla je opnieuw op, dan wordt je "
                                   "versie weer opgeslagen.").arg(name));
    }
    QStringList stored;
    QStringList own;
    for (int i = 0; i < columns_.size(); ++i) {
        const QString theirs = query.value(i).toString();
        if (theirs != values_.at(i).toString()) {
            stored << QStringLiteral("%1: %2").arg(columns_.at(i), theirs);
            own << QStringLiteral("%1: %2").arg(columns_.at(i), values_.at(i).toString());
        }
    }
    // Taking over the stored version is what lets the next save through: loaded at 4 and found at
    // 6, the next update asks for 6.
    loadedVersion_ = query.value(columns_.size()).toLongLong();
    return fail(QStringLiteral("%1 is intussen op een andere computer gewijzigd. Je wijziging is niet opgeslagen "
                               "en staat nog in het venster.\n\nOpgeslagen versie:\n%2\n\nJouw versie:\n%3\n\n"
                               "Sla je opnieuw op, dan vervangt jouw versie de opgeslagen versie.")
                    .arg(name, stored.join(QLatin1Char('\n')), own.join(QLatin1Char('\n'))));
}

// The order matters: listeners of aboutToLeave can still set values, then these are written, then
// the keys are made available, and only then is the target asked for. The result is clamped, so
// moving next from position 2 of three rows asks for 3 and shows 2 again.
bool RecordSet::moveWith(const std::function<int()> &target)
{
    emit aboutToLeave();
    const bool wasAdding = adding_;
    if (!writePending())
        return false;
    const QVector<qint64> &ids = rowIds();
    // The clamp needs at least one row. If an added record was dropped, the emptied values still
    // have to be announced.
    if (ids.isEmpty()) {
        if (wasAdding)
            emit currentChanged();
        return false;
    }
    // The target is worked out after the write, which may have added a row.
    return goTo(std::clamp(target(), 0, int(ids.size()) - 1));
}

bool RecordSet::moveTo(int position) { return moveWith([position] { return position; }); }
bool RecordSet::moveFirst() { return moveWith([] { return 0; }); }
bool RecordSet::moveLast() { return moveWith([this] { return int(ids_.size()) - 1; }); }
// position_ can be used directly, as moveWith has called rowIds() by then and that settles an
// unknown position.
bool RecordSet::movePrevious() { return moveWith([this] { return position_ - 1; }); }
bool RecordSet::moveNext() { return moveWith([this] { return position_ + 1; }); }

bool RecordSet::reshow()
{
    emit aboutToLeave();
    if (!writePending())
        return false;
    if (position_ == NoRow) {
        emit currentChanged();
        return false;
    }
    return show(currentId_, position_);
}

// Reads the stored row again over the edits. An added record has no stored row to return to and is
// left alone; removeCurrent drops it.
void RecordSet::discardChanges()
{
    if (!dirty_ || adding_)
        return;
    dirty_ = false;
    if (position_ != NoRow)
        load();
    emit currentChanged();
}

// NULL leaves the value as it is, so clearValues has to come first; otherwise the previous
// record's value would remain.
void RecordSet::takeStored(int column, const QVariant &stored)
{
    if (!stored.isNull())
        values_[column] = columns_.at(column).startsWith(QLatin1String("luis")) ? QVariant(stored.toInt() != 0 ? 1 : 0)
                                                                              : textValue(stored.toString());
}

// Takes over values that were read elsewhere, in the order of columns_. They are refused when the
// user has moved to another row or has pending input, so a late answer cannot replace either. The
// signal comes only when something differs.
bool RecordSet::showRead(qint64 id, const QVariantList &stored)
{
    if (adding_ || dirty_ || position_ == NoRow || id != currentId_ || stored.size() != columns_.size())
        return false;
    const QVector<QVariant> before = values_;
    clearValues();
    for (int i = 0; i < columns_.size(); ++i)
        takeStored(i, stored.at(i));
    if (values_ != before)
        emit currentChanged();
    return true;
}

bool RecordSet::reload()
{
    if (adding_ || dirty_ || position_ == NoRow)
        return false;
    const QVector<QVariant> before = values_;
    if (!load()) {
        // load() had already cleared the values, so the ones on show are put back when the read
        // fails.
        values_ = before;
        return false;
    }
    if (values_ != before)
        emit currentChanged();
    return true;
}

// Shows the first match with a key above afterId; -1 searches from the start. noMatch_ is set at
// once and lowered only when a row is about to be shown, so it also stays set after an error.
bool RecordSet::findFrom(qint64 afterId, const FindCriterion &criterion)
{
    noMatch_ = true;
    if (!columns_.contains(criterion.column))
        return fail(QStringLiteral("Onbekende kolom: %1").arg(criterion.column));
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    const Dialect dialect(database_.backend());
    qint64 found = -1;
    if (criterion.kind == FindCriterion::Kind::Equals) {
        QVariantList bound;
        const QString condition = dialect.equalsIgnoringCase(criterion.column, criterion.value, &bound);
        bool prepared = false;
        QSqlQuery &equal = preparedQuery(
            findQuery_,
            QStringLiteral("SELECT id FROM \"%1\" WHERE %2 AND id > ? ORDER BY id LIMIT 1").arg(table_, condition),
            &prepared);
        if (!prepared)
            return fail(prepareFailure(equal, database_.sql()));
        int at = 0;
        // The condition's placeholders come before the one for the key, so its values are bound
        // first.
        for (const QVariant &value : bound)
            equal.bindValue(at++, value);
        equal.bindValue(at, afterId);
        if (!equal.exec()) {
            const QString error = equal.lastError().text();
            equal.finish();
            return fail(error);
        }
        if (equal.next())
            found = equal.value(0).toLongLong();
        equal.finish();
    } else {
        // Compared here rather than by SQL LIKE, which folds only ASCII letters.
        QString filter;
        QString filterValue;
        // The filter only narrows the rows that are fetched; matches() decides on each of them,
        // and the first hit in key order ends the reading.
        if (dialect.patternFilter(criterion.column, criterion.parts, &filter, &filterValue)) {
            query.prepare(QStringLiteral("SELECT id, \"%1\" FROM \"%2\" WHERE id > ? AND %3 ORDER BY id")
                              .arg(criterion.column, table_, filter));
            query.addBindValue(afterId);
            query.addBindValue(filterValue);
        } else {
            query.prepare(QStringLiteral("SELECT id, \"%1\" FROM \"%2\" WHERE id > ? ORDER BY id")
                              .arg(criterion.column, table_));
            query.addBindValue(afterId);
        }
        if (!query.exec())
            return fail(query.lastError().text());
        while (query.next()) {
            if (criterion.matches(query.value(1).toString())) {
                found = query.value(0).toLongLong();
                break;
            }
        }
    }
    if (found < 0)
        return false;
    // Found by key before any position was needed: the position waits
    // until someone asks for it.
    if (!idsRead_) {
        noMatch_ = false;
        return show(found, UnknownPosition);
    }
    const auto it = std::lower_bound(ids_.cbegin(), ids_.cend(), found);
    if (it == ids_.cend() || *it != found)
        return false;   // written by someone else after this set was opened
    noMatch_ = false;
    return goTo(int(it - ids_.cbegin()));
}

bool RecordSet::findFirst(const FindCriterion &criterion)
{
    emit aboutToLeave();
    const bool wasAdding = adding_;
    if (!writePending())
        return false;
    const bool found = findFrom(-1, criterion);
    // Dropping an untouched added record loaded the earlier row silently. Without a hit no show()
    // announces that, so it is done here.
    if (!found && wasAdding && !adding_)
        emit currentChanged();
    return found;
}

bool RecordSet::findNext(const FindCriterion &criterion)
{
    emit aboutToLeave();
    const bool wasAdding = adding_;
    if (!writePending())
        return false;
    // Taken after the write, which may have given the current record a new key.
    const qint64 after = position_ != NoRow ? currentId_ : -1;
    const bool found = findFrom(after, criterion);
    if (!found && wasAdding && !adding_)
        emit currentChanged();
    return found;
}

bool RecordSet::findAll(const FindCriterion &criterion, const QStringList &columns, QVector<FoundRow> *rows)
{
    rows->clear();
    // The views are copied into strings because the rows outlive the call in which the views are
    // handed over.
    return findAll(criterion, columns, [rows, &columns](int position, const QAnyStringView *values) {
        FoundRow row;
        row.position = position;
        for (qsizetype i = 0; i < columns.size(); ++i)
            row.values << values[i].toString();
        rows->append(row);
    });
}

bool RecordSet::findAll(const FindCriterion &criterion, const QStringList &columns, const FoundRowVisitor &visit)
{
    noMatch_ = true;
    emit aboutToLeave();
    const bool wasAdding = adding_;
    if (!writePending())
        return false;
    if (wasAdding && !adding_)
        emit currentChanged();
    if (!columns_.contains(criterion.column) || criterion.kind != FindCriterion::Kind::Pattern)
        return fail(QStringLiteral("Onbekende kolom: %1").arg(criterion.column));
    for (const QString &column : columns) {
        if (!columns_.contains(column))
            return fail(QStringLiteral("Onbekende kolom: %1").arg(column));
    }

    // Rows come in stored order, so each one's position is found by walking
    // on through the keys; a row written by someone else after the keys were
    // read has no position and is left out.
    const QVector<qint64> &ids = rowIds();
    auto from = ids.cbegin();
    const auto found = [&](qint64 id, const QAnyStringView *values) {
        // With keys 10, 20, 30 and 40 and hits 20 and 40, the search jumps to index 1, steps on to
        // 30, then jumps to index 3. An unknown 25 would land on 30, be left out, and leave the
        // walk at 30 for the next hit. Searching only from the last place works because hits come
        // in key order.
        if (from == ids.cend() || *from != id)
            from = std::lower_bound(from, ids.cend(), id);
        if (from == ids.cend() || *from != id)
            return;
        noMatch_ = false;
        visit(int(from - ids.cbegin()), values);
        ++from;
    };
    return database_.isServer() ? readFoundOnServer(criterion, columns, found)
                                : readFoundInFile(criterion, columns, found);
}

// The server cannot run the program's comparison: it narrows the rows by a
// filter its trigram index serves, which keeps at least every row the
// comparison keeps, and each row is checked here.
bool RecordSet::readFoundOnServer(const FindCriterion &criterion, const QStringList &columns,
                                  const KeyedRowVisitor &visit)
{
    QString filter;
    QString filterValue;
    const bool filtered =
        Dialect(database_.backend()).patternFilter(criterion.column, criterion.parts, &filter, &filterValue);
    QSqlQuery query(database_.sql());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, %1 FROM \"%2\"%3 ORDER BY id")
                      .arg(quoted(QStringList{criterion.column} + columns), table_,
                           filtered ? QStringLiteral(" WHERE ") + filter : QString()));
    if (filtered)
        query.addBindValue(filterValue);
    if (!query.exec())
        return fail(query.lastError().text());
    // The strings own the text the views point to and are reused for each row, so the views hold
    // only during the visit. Column 0 is the key and 1 the compared column, which puts the
    // requested ones from 2 on.
    QVector<QString> texts(columns.size());
    QVector<QAnyStringView> values(columns.size());
    while (query.next()) {
        if (!criterion.matches(query.value(1).toString()))
            continue;
        for (int i = 0; i < columns.size(); ++i) {
            texts[i] = query.value(i + 2).toString();
            values[i] = texts.at(i);
        }
        visit(query.value(0).toLongLong(), values.constData());
    }
    return true;
}

// In the file nv_match compares, so the statement returns exactly the hits.
bool RecordSet::readFoundInFile(const FindCriterion &criterion, const QStringList &columns,
                                const KeyedRowVisitor &visit)
{
    // The store:: prefix picks the free function instead of this method. The visitor returns true
    // each time, so it does not ask to stop early, and an empty searchIndex_ tells that the file
    // has no search table.
    const QString error = store::readFoundInFile(sqliteConnection(database_.sql()), table_, searchIndex_, ids_.size(),
                                                 criterion, columns, [&visit](qint64 id, const QAnyStringView *values) {
                                                     visit(id, values);
                                                     return true;
                                                 });
    return error.isEmpty() || fail(error);
}

bool RecordSet::addNew(const QHash<QString, QVariant> &defaults)
{
    emit aboutToLeave();
    if (!writePending())
        return false;
    // The added record gets its place after the rows read.
    rowIds();
    if (!idsRead_)
        return false;
    positionBeforeAdd_ = position_;
    adding_ = true;
    // The key is asked for now so that it can be ready when handOverPending takes it.
    if (handOver_.keyWanted)
        handOver_.keyWanted();
    // The defaults go in without marking the record dirty, so one that nobody edits is dropped
    // again. They are stored as given and names outside columns_ are skipped.
    dirty_ = false;
    clearValues();
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        const int index = columns_.indexOf(it.key());
        if (index >= 0)
            values_[index] = it.value();
    }
    emit currentChanged();
    return true;
}

bool RecordSet::moveToLastModified()
{
    const QVector<qint64> &ids = rowIds();
    const auto it = std::find(ids.cbegin(), ids.cend(), lastModifiedId_);
    if (it == ids.cend())
        return false;
    // Worked out before the write, so the target is the row modified before this call. A row added
    // by the write goes to the end and does not shift it.
    const int position = int(it - ids.cbegin());
    emit aboutToLeave();
    if (!writePending())
        return false;
    return goTo(position);
}

// Removes the row together with its unsaved edits; an added record is only dropped, as it was
// never stored. Afterwards no row is current and no currentChanged is emitted, so the caller has
// to choose and show the next one.
bool RecordSet::removeCurrent()
{
    emit aboutToLeave();
    if (adding_) {
        adding_ = false;
        dirty_ = false;
        position_ = NoRow;
        clearValues();
        return true;
    }
    if (position_ == NoRow)
        return false;
    QSqlQuery query(database_.sql());
    query.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE id = ?").arg(table_));
    query.addBindValue(currentId_);
    if (!query.exec())
        return fail(query.lastError().text());
    if (handOver_.removed)
        handOver_.removed(currentId_);
    // Keys not read yet need no change, since the later read no longer finds the deleted row. Once
    // they are read, position_ is the row's real index.
    if (idsRead_)
        ids_.remove(position_);
    position_ = NoRow;
    currentId_ = -1;
    dirty_ = false;
    clearValues();
    return true;
}

} // namespace store
