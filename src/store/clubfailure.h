#pragma once

#include <QString>

namespace store {

struct ServerAddress;

// Why a club database could not be reached or used, as far as the
// controller can act on it.
enum class ClubFailure {
    NoPassword,         // the server asks for one and none was found
    PasswordFileOpen,   // ~/.pgpass exists but others may read it, so libpq skips it
    WrongPassword,
    Refused,            // nothing accepts connections there: server stopped, wrong host or port
    HostUnknown,
    NoDatabase,
    NoUser,
    NoRights,           // the user may not write the program's tables
    NetworkGone,        // no answer in time: network away, or the server hangs
    Busy,               // a lock held elsewhere, or a load, outlasted the session's time-outs
    SchemaNewer,
    Other,
};

// The cause read from the PostgreSQL client library's text (connection
// failures carry no SQLSTATE, so the text is all there is).
ClubFailure clubFailureOf(const QString &clientText);

// The password file libpq reads: $PGPASSFILE, otherwise ~/.pgpass.
QString passwordFilePath();
// The file exists and group or others have any right on it: libpq then
// ignores it (and says so only on stderr).
bool passwordFileIgnoredForMode(const QString &path);

// The full Dutch message for a failure at start: the cause and what to do.
// The client's own text follows as a detail when there is one, on one line.
QString clubFailureMessage(ClubFailure cause, const ServerAddress &address, const QString &clientText);

// The short reason for the notice line while a net runs ("server niet
// bereikbaar"); empty when the text is no club failure the notice knows.
QString clubNoticeReason(const QString &storeError);

// The client library's text on one line: its lines trimmed and joined.
QString oneLine(const QString &clientText);

} // namespace store
