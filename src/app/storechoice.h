#pragma once

#include "store/database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;

namespace platform {
class CloseRequests;
}

namespace app {

// The name of the settings file that points this computer at a club database.
inline const QString ClubDatabaseFile = QStringLiteral("database");

// The club database chosen for this computer: "--database URL", otherwise
// the first line of the file "database" in the program folder. Empty: the
// program's own SQLite file.
QString chosenClubAddress(const QStringList &arguments, const QString &folder);

// Makes the window shown while the club database is being reached: it shows
// text and calls cancel when the user gives up; it goes when the returned
// object is destroyed. Without one nothing shows, but the wait is the same.
using ConnectingWindowMaker =
    std::function<std::unique_ptr<QObject>(const QString &text, const std::function<void()> &cancel)>;

// How long a club database may take before the connecting window shows, so
// that a quick start shows no flash of it.
constexpr int ConnectingWindowAfterMs = 300;
// How long the start still waits, after the user gave up, for the
// connection's thread to finish its attempt; then it ends without it.
constexpr int GivenUpWaitMs = 2000;

// The line of the connecting window.
QString connectingText(const store::ServerAddress &server);

// Opens the chosen store. When a club database cannot be used, says why and
// offers the SQLite file of this computer instead. Null when the program
// cannot go on: *error then says why, or is empty when the user declined
// after reading the reason.
// The SQLite file is read as deeply as check asks.
// The club database is tried on a thread of its own while the event loop
// runs, so windows keep painting and answering; the user may give up in the
// connecting window, which ends the start as declining does. So does a
// close asked for meanwhile (a signal): closeAsked is that signal's source.
std::unique_ptr<store::Database> openChosenStore(const QStringList &arguments, const QString &folder,
                                                 QString *error,
                                                 store::Database::Check check = store::Database::Check::Layout,
                                                 const ConnectingWindowMaker &makeConnectingWindow = {},
                                                 platform::CloseRequests *closeAsked = nullptr);

} // namespace app
