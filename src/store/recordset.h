#pragma once

#include <QAnyStringView>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class QSqlQuery;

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
    ~RecordSet() override;

    // Makes the first row current (or none). The keys of all rows, which
    // positions and counts need, are read only when first needed, so a large
    // table opens as quickly as a small one and a lookup by key never reads them.
    bool open();

    const QString &table() const { return table_; }
    const QStringList &columns() const { return columns_; }

    int count() const { return int(rowIds().size()); }
    bool isEmpty() const { return count() == 0; }
    // 0-based position of the current row; -1 while on an added record or none.
    int position() const;
    bool hasCurrent() const { return adding_ || position_ != NoRow; }
    bool isAdding() const { return adding_; }
    bool isDirty() const { return dirty_; }
    // The key of the current stored row; -1 while on an added record or none.
    qint64 currentId() const { return adding_ || position_ == NoRow ? -1 : currentId_; }

    QVariant value(const QString &column) const;
    QString text(const QString &column) const { return value(column).toString(); }
    bool boolValue(const QString &column) const { return value(column).toInt() != 0; }
    // Changes the current record; it is written at the next move or update.
    // Setting the value it already holds changes nothing.
    void setValue(const QString &column, const QVariant &value);
    // On an added record nobody has changed yet, shows the value as addNew's
    // defaults are shown: it does not count as a change, so the record is
    // still dropped when left. Anywhere else the same as setValue.
    void setProposal(const QString &column, const QVariant &value);

    // Moves; each writes pending changes first. On an empty set they do nothing.
    bool moveFirst();
    bool moveLast();
    bool movePrevious();   // stays on the first row
    bool moveNext();       // stays on the last row
    bool moveTo(int position);
    // The position of the stored row with the given key; -1 when this set
    // does not hold it (e.g. added by another seat after open()).
    int positionOf(qint64 id) const { return int(rowIds().indexOf(id)); }
    // Writes pending changes and shows the same round again; an added record
    // left unchanged is dropped and the row shown before it comes back.
    bool reshow();
    // Reads the current stored row again, as another seat may have changed
    // it; emits currentChanged only when a value differs. Nothing is written:
    // false while the current record holds own changes or is being added, or
    // when the store failed (the values shown before are kept then).
    bool reload();
    // The same with the row's values read elsewhere (by another connection,
    // in the order of columns()), so the window need not wait for the read.
    bool showRead(qint64 id, const QVariantList &stored);

    // Asked before each write; a write it refuses (by giving a reason) fails,
    // lastError says the reason and the changes stay pending. For a seat that
    // may have lost its round to another seat, or whose server is away.
    void setWriteGuard(std::function<QString()> guard) { writeGuard_ = std::move(guard); }
    // Where a club database's writes leave the window's thread: update()
    // hands the record's values (in the order of columns()) to write and
    // counts them as written; an added record first takes its key from
    // takeKey, asked for by addNew through keyWanted. removed tells of a
    // removed row, so nothing handed over writes it back.
    struct WriteHandOver {
        std::function<void()> keyWanted;
        std::function<qint64()> takeKey;   // -1: no key to be had yet
        std::function<void(qint64 id, const QVariantList &values)> write;
        std::function<void(qint64 id)> removed;
    };
    void setWriteHandOver(WriteHandOver handOver) { handOver_ = std::move(handOver); }
    // What writes the current record's pending changes before an operation
    // that leaves it (a move, a search, adding another); false keeps them
    // pending and refuses the operation. Unset: update(). For an owner that
    // writes them in one transaction with what belongs to them; it must
    // write them with update().
    void setPendingWrite(std::function<bool()> write) { pendingWrite_ = std::move(write); }
    bool handsWritesOver() const { return bool(handOver_.write); }
    // Reads the keys of all rows again when next needed, as another seat may
    // have added one; the current row stays current.
    void forgetKeys()
    {
        if (!adding_)
            idsRead_ = false;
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
    // The same, handing each row to the visitor as it is read: its position
    // and views of its values, valid only during the call.
    using FoundRowVisitor = std::function<void(int position, const QAnyStringView *values)>;
    bool findAll(const FindCriterion &criterion, const QStringList &columns, const FoundRowVisitor &visit);

    // Starts a new record. Defaults are shown in it but do not count as a
    // change: left at its defaults the record is still dropped at the next move.
    // False when the pending changes of the current record could not be
    // written first; nothing is added then.
    bool addNew(const QHash<QString, QVariant> &defaults = {});
    // Writes the pending changes of the current or added record now.
    bool update();
    // The transaction the last update of the current record was written in
    // was rolled back: its values are pending again. When that update added
    // the record, it is an added record again (without its key).
    void markUnwritten();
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
    bool handOverPending();
    void takeAsWritten(qint64 id);
    // The keys of all rows in stored order, read at the first call.
    const QVector<qint64> &rowIds() const;
    bool load();
    // A statement kept prepared between uses (SQLite file only).
    struct Prepared {
        std::unique_ptr<QSqlQuery> query;
        QString sql;
    };
    QSqlQuery &preparedQuery(Prepared &prepared, const QString &sql, bool *ok);
    // The current row could not be read for want of an answer; it is read
    // again once the server answers.
    void readAgainIfUnread();
    void takeStored(int column, const QVariant &stored);
    bool goTo(int position);
    bool show(qint64 id, int position);
    bool findFrom(qint64 afterId, const FindCriterion &criterion);
    void clearValues();
    bool fail(const QString &message);
    QString quotedColumns() const;
    bool refuseOverwrite();
    static QString quoted(const QStringList &columns);
    // Reading the rows a pattern search found, each with its key.
    using KeyedRowVisitor = std::function<void(qint64 id, const QAnyStringView *values)>;
    bool readFoundOnServer(const FindCriterion &criterion, const QStringList &columns, const KeyedRowVisitor &visit);
    bool readFoundInFile(const FindCriterion &criterion, const QStringList &columns, const KeyedRowVisitor &visit);

    Database &database_;
    QString table_;
    QStringList columns_;
    // position_ is NoRow without a current stored row, and UnknownPosition
    // for a row found by key before the keys of all rows were read.
    static constexpr int NoRow = -1;
    static constexpr int UnknownPosition = -2;
    mutable QVector<qint64> ids_;
    mutable bool idsRead_ = false;
    QVector<QVariant> values_;
    qint64 currentId_ = -1;
    mutable int position_ = NoRow;
    int positionBeforeAdd_ = -1;
    bool adding_ = false;
    bool dirty_ = false;
    bool unread_ = false;   // the current row's read went unanswered
    bool noMatch_ = false;
    bool readOnly_ = false;
    std::function<QString()> writeGuard_;
    WriteHandOver handOver_;
    std::function<bool()> pendingWrite_;
    qint64 lastModifiedId_ = -1;
    bool lastWriteAdded_ = false;        // the last write added the current record
    qint64 modifiedBeforeAdd_ = -1;      // lastModifiedId_ before that write
    // A trigram full-text index over the table, when the file has one.
    QString searchIndex_;
    QString lastError_;
    Prepared loadQuery_;
    Prepared findQuery_;
    // Where several seats write the table: the column counting a row's
    // writes, and its value when the current row was read.
    QString versionColumn_;
    qint64 loadedVersion_ = 0;
};

} // namespace store
