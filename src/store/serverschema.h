#pragma once

#include <QString>

class QSqlDatabase;

namespace store {

// The version of the club database's table layout, kept in the one-row
// table netvoerder_schema. It counts apart from the SQLite file's version.
constexpr int ServerSchemaVersion = 9;

struct ServerSchemaResult {
    bool ok = false;
    bool newer = false;   // made by a newer program; nothing was changed
    bool unknown = false; // a version no program ever wrote (below 1); nothing was changed
    int version = 0;      // the version found
    QString reason;
};

// Brings a connected club database up to ServerSchemaVersion in one
// transaction: creates the tables on first use or runs the forward steps.
// Seats starting at the same moment wait for each other.
ServerSchemaResult migrateServer(QSqlDatabase &db);

} // namespace store
