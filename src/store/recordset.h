#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace store {

class Database;

// A find condition on one column. Letter case is ignored. The text is always
// data: quotes, percent signs and underscores are plain characters. In a
// pattern only the joints between the parts stand for "any run of characters".
struct FindCriterion {
    enum class Kind { Equals, Pattern };
    QString column;
    Kind kind = Kind::Equals;
    QString value;         // Equals
    QStringList parts;     // Pattern: parts joined by "any run"

    static FindCriterion equals(const QString &column, const QString &value);
    // A pattern written with '*' for any run, e.g. "*ABC".
    static FindCriterion pattern(const QString &column, const QString &starPattern);
    static FindCriterion endsWith(const QString &column, const QString &text);
    static FindCriterion contains(const QString &column, const QString &text);

    bool matches(const QString &text) const;
};

// A row a search found: its position and the values of the asked columns.
struct FoundRow {
    int position = -1;
    QStringList values;
};

// A record set over one whole table in stored order, with one current record
// whose values are held here until they are written. Moves write pending
// changes first; an added record left unchanged is dropped at the next move.
class RecordSet : public QObject {
    Q_OBJECT
public:
    RecordSet(Database &database, QString table, QStringList columns, QObject *parent = nullptr);

    // Reads the keys of all rows and makes the first row current (or none).
    bool open();

    const QString &table() const { return table_; }
    const QStringList &columns() const { return columns_; }

    int count() const { return ids_.size(); }
    bool isEmpty() const { return ids_.isEmpty(); }
    // 0-based position of the current row; -1 while on an added record or none.
    int position() const { return adding_ ? -1 : position_; }
    bool hasCurrent() const { return adding_ || position_ >= 0; }
    bool isAdding() const { return adding_; }
    bool isDirty() const { return dirty_; }
    // The key of the current stored row; -1 while on an added record or none.
    qint64 currentId() const { return adding_ || position_ < 0 ? -1 : ids_.at(position_); }

    QVariant value(const QString &column) const;
    QString text(const QString &column) const { return value(column).toString(); }
    bool boolValue(const QString &column) const { return value(column).toInt() != 0; }
    // Changes the current record; it is written at the next move or update.
    // Setting the value it already holds changes nothing.
    void setValue(const QString &column, const QVariant &value);

    // Moves; each writes pending changes first. On an empty set they do nothing.
    bool moveFirst();
    bool moveLast();
    bool movePrevious();   // stays on the first row
    bool moveNext();       // stays on the last row
    bool moveTo(int position);
    // The position of the stored row with the given key; -1 when this set
    // does not hold it (e.g. added by another seat after open()).
    int positionOf(qint64 id) const { return int(ids_.indexOf(id)); }
    // Writes pending changes and shows the same round again; an added record
    // left unchanged is dropped and the row shown before it comes back.
    bool reshow();
    // Reads the current stored row again, as another seat may have changed
    // it; emits currentChanged only when a value differs. Nothing is written:
    // false while the current record holds own changes or is being added, or
    // when the store failed (the values shown before are kept then).
    bool reload();

    // Asked before each write; a write it refuses fails (lastError says
    // refusedReason) and the changes stay pending. For a seat that may have
    // lost its round to another seat.
    void setWriteGuard(std::function<bool()> guard, QString refusedReason)
    {
        writeGuard_ = std::move(guard);
        guardReason_ = std::move(refusedReason);
    }
    // Drops the current record's unwritten changes and shows it as stored.
    void discardChanges();

    // A read-only set takes no changes: setValue does nothing.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }
    Database &database() { return database_; }

    bool findFirst(const FindCriterion &criterion);
    bool findNext(const FindCriterion &criterion);
    bool noMatch() const { return noMatch_; }
    // Every row meeting a pattern criterion, in stored order, with the values
    // of the given columns, read by one statement; pending changes are
    // written first. Nothing moves. False when the store failed.
    bool findAll(const FindCriterion &criterion, const QStringList &columns, QVector<FoundRow> *rows);

    // Starts a new record. Defaults are shown in it but do not count as a
    // change: left at its defaults the record is still dropped at the next move.
    // False when the pending changes of the current record could not be
    // written first; nothing is added then.
    bool addNew(const QHash<QString, QVariant> &defaults = {});
    // Writes the pending changes of the current or added record now.
    bool update();
    bool moveToLastModified();
    // Removes the current row; nothing is current afterwards.
    bool removeCurrent();

    QString lastError() const { return lastError_; }

signals:
    // Before an operation that leaves or writes the current record.
    void aboutToLeave();
    // After a record became current (every move, also to an added record).
    void currentChanged();
    // The current record went from unchanged to changed.
    void changed();
    // A value of the current record was changed (not by showing a record).
    void valueChanged(const QString &column, const QVariant &value);
    // The current record was written; added is true for its first write.
    void written(qint64 id, bool added);
    // The store failed by itself, e.g. while writing back during a move.
    void errorRaised(const QString &message);

private:
    bool moveWith(const std::function<int()> &target);
    bool writePending();
    bool load(int position);
    bool goTo(int position);
    bool findFrom(qint64 afterId, const FindCriterion &criterion);
    void clearValues();
    bool fail(const QString &message);
    QString quotedColumns() const;
    bool refuseOverwrite();
    static QString quoted(const QStringList &columns);
    bool indexIsSelective(const QString &phrase) const;

    Database &database_;
    QString table_;
    QStringList columns_;
    QVector<qint64> ids_;
    QVector<QVariant> values_;
    int position_ = -1;
    int positionBeforeAdd_ = -1;
    bool adding_ = false;
    bool dirty_ = false;
    bool noMatch_ = false;
    bool readOnly_ = false;
    std::function<bool()> writeGuard_;
    QString guardReason_;
    qint64 lastModifiedId_ = -1;
    // A trigram full-text index over the table, when the file has one.
    QString searchIndex_;
    QString lastError_;
    // Where several seats write the table: the column counting a row's
    // writes, and its value when the current row was read.
    QString versionColumn_;
    qint64 loadedVersion_ = 0;
};

} // namespace store
