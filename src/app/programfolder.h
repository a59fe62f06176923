#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The folder that holds the database and the settings files: the one named
// by "--map DIR"; otherwise the executable's folder when it holds the
// database or a file named "portable"; otherwise the per-user data folder.
// Sets *error (Dutch) when the folder cannot be made or written.
QString resolveProgramFolder(const QStringList &arguments, const QString &executableFolder,
                             QString *error);

// The value of an option "--name VALUE" or "--name=VALUE"; empty when absent.
QString optionValue(const QStringList &arguments, const QString &name);

} // namespace app
