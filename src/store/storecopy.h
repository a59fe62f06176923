#pragma once

#include <QString>

namespace store {

class Database;

struct CopyReport {
    bool ok = false;
    int rounds = 0;
    int checkInTimes = 0;
    int roundFacts = 0;   // rounds with their own radio facts
    int roundTurns = 0;   // slots with turns or an away mark kept
    int stations = 0;
    int notes = 0;
    QString message;   // Dutch, for the user
};

// Copies every round (with its check-in times), station and notes row from
// one store into another
// that holds no data yet, in stored order, in one transaction: the target
// gets all of it or nothing. A target that holds data is refused untouched.
CopyReport copyStore(Database &from, Database &to);

} // namespace store
