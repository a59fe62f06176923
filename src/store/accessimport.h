#pragma once

#include <QString>
#include <functional>

namespace store {

// Bringing over an Access database (Jet 3 / Jet 4, tables ronde, qrz and
// notes) into the program's own SQLite database. The Access file is only
// read, never changed. The new database is written under a temporary name
// beside its destination and gets its final name only when everything
// succeeded, so a failed or interrupted import leaves no half database.

struct ImportReport {
    bool ok = false;
    int rounds = 0;           // rows taken over from ronde
    int stations = 0;         // rows taken over from qrz
    int notesRows = 0;        // rows taken over from notes
    QString keptOriginalPath; // where the untouched Access file is now (on success)
    QString databasePath;     // the new database (on success)
    QString message;          // Dutch, for the user; set on success and on refusal
};

// done/total counts rows read and then rows written (total is 0 until the
// file has told how many rows it holds); it is also called about ten times a
// second while waiting, so a progress window can keep itself drawn.
using ImportProgress = std::function<void(int done, int total)>;

// True when the database file in the program folder is an Access file,
// which is then to be imported at start-up.
bool accessImportNeeded(const QString &folder);

// Imports accessPath into a new SQLite database at targetSqlitePath. Refuses
// when something already exists at targetSqlitePath.
ImportReport importAccessDatabase(const QString &accessPath, const QString &targetSqlitePath,
                                  const ImportProgress &progress = {});

// The start-up case: netvoerderbase.mdb in the folder is an Access file. It
// is kept beside the new database as netvoerderbase-access-YYYY-MM-DD.mdb
// (-2, -3 ... when that name is taken; nothing is overwritten) and the new
// SQLite database takes the name netvoerderbase.mdb. On any failure the
// Access file stays in place under its own name and nothing else is left.
ImportReport importAccessInProgramFolder(const QString &folder, const ImportProgress &progress = {});

// "--importeer FILE": imports the given Access file into a new database in the
// folder. Refuses when the folder already holds a netvoerderbase.mdb. The
// given file is only read and stays where it is.
ImportReport importAccessFileOption(const QString &accessFile, const QString &folder,
                                    const ImportProgress &progress = {});

} // namespace store
