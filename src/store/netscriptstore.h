#pragma once

#include <QString>
#include <optional>

namespace store {

class Database;

// The net script ("Draaiboek"): in the program folder's file "draaiboek"
// (UTF-8) for the program's own database, in the club database's table
// draaiboek when one is used, so every seat reads the same script.
inline const QString NetScriptFileName = QStringLiteral("draaiboek");
// No script comes near this; a larger file is not ours and is not read.
constexpr qint64 MaxNetScriptSize = 256 * 1024;

// The script kept; nothing when none was saved yet. On a read failure
// nothing as well, with *error saying why in Dutch.
std::optional<QString> readNetScript(Database &database, const QString &folder, QString *error = nullptr);
// Keeps the script, whole or not at all; *error says why when it fails.
bool writeNetScript(Database &database, const QString &folder, const QString &script, QString *error = nullptr);

} // namespace store
