#pragma once

#include "store/database.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace app {

// The name of the settings file that points this computer at a club database.
inline const QString ClubDatabaseFile = QStringLiteral("database");

// The club database chosen for this computer: "--database URL", otherwise
// the first line of the file "database" in the program folder. Empty: the
// program's own SQLite file.
QString chosenClubAddress(const QStringList &arguments, const QString &folder);

// Opens the chosen store. When a club database cannot be used, says why and
// offers the SQLite file of this computer instead. Null when the program
// cannot go on: *error then says why, or is empty when the user declined
// after reading the reason.
// The SQLite file is read as deeply as check asks.
std::unique_ptr<store::Database> openChosenStore(const QStringList &arguments, const QString &folder,
                                                 QString *error,
                                                 store::Database::Check check = store::Database::Check::Layout);

} // namespace app
