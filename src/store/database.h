#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace store {

inline const QString DatabaseFileName = QStringLiteral("netvoerderbase.mdb");

// What a file at the database path holds, read from its first bytes only.
enum class FileKind { Missing, Empty, Sqlite, Access, Other };
FileKind probeDatabaseFile(const QString &path);

// The one database file of the program, an SQLite 3 file (the name is kept
// from older versions of the program).
class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file, creating it with the current tables when it does not
    // exist yet. On failure returns null and sets *error to a Dutch message
    // for the user; the file is then left exactly as it was.
    static std::unique_ptr<Database> open(const QString &path, QString *error);

    QSqlDatabase &sql() { return db_; }
    const QString &path() const { return path_; }

private:
    Database(QSqlDatabase db, QString path);
    QSqlDatabase db_;
    QString path_;
    QString connectionName_;
};

} // namespace store
