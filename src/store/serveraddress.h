#pragma once

#include <QString>

namespace store {

// Where a club database lives: a PostgreSQL address of the form
// postgresql://user@host:5432/dbname; a Unix-socket folder is given as
// libpq takes it, "?host=/folder" (with "&port=") or percent-encoded as the
// host, postgresql://user@%2Ffolder:5432/dbname. The password is never part of it: the PostgreSQL client
// library takes it from ~/.pgpass or the PG* environment.
struct ServerAddress {
    QString user;
    QString host;   // a name, an address, or a socket folder starting with '/'
    int port = 5432;
    QString databaseName;

    // The address as shown to the user.
    QString shown() const;

    // Reads an address; on failure returns false and sets *error (Dutch).
    static bool parse(const QString &text, ServerAddress *address, QString *error);
};

} // namespace store
