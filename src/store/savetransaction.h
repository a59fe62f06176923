#pragma once

#include <QString>

class QSqlDatabase;

namespace store {

class Database;

// One save of a round on the file store: the round's row and everything
// written with it (its check-in times, facts, turns) in one transaction.
// On a club server's connection (whose rounds go through the round's
// writer) and inside a transaction already open it does nothing, and
// commit() succeeds. What is not committed is rolled back when it goes.
class SaveTransaction {
public:
    explicit SaveTransaction(Database &database);
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction &) = delete;
    SaveTransaction &operator=(const SaveTransaction &) = delete;

    bool isOpen() const { return open_; }
    // False with *error when the store refused the commit: everything
    // written inside was taken back.
    bool commit(QString *error);
    void rollback();

private:
    QSqlDatabase &db_;
    bool open_ = false;
};

// No transaction is open on the connection (always true off SQLite).
bool inAutocommit(const QSqlDatabase &db);

} // namespace store
