#pragma once

#include "settings/settingsfiles.h"

#include <QString>

namespace store {
class Database;
}

namespace app {

// What every window of a running program shares: its folder with the
// settings files, and the database.
struct ProgramContext {
    QString folder;
    settings::SettingsFiles settings;
    store::Database &database;
};

} // namespace app
