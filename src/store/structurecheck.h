#pragma once

#include <QString>

struct sqlite3;

namespace store {

// Reads, on an open SQLite connection, what every start needs: the schema
// and the first entry of every table and index (its root page and the pages
// down to its first leaf), so a damaged round table, check-in table or
// search index is found before a net is trusted to the file. It costs a few
// pages per table whatever the file's size. Empty when everything read;
// otherwise SQLite's cause and what was being read, e.g.
// "database disk image is malformed (tabel ronde)".
QString structureFault(sqlite3 *connection);

// Whether an SQLite result code says the file is damaged (not merely busy
// or unreadable for a while).
bool isDamageCode(int resultCode);

} // namespace store
