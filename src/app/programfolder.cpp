/*
 * Settles on one folder and tries it out before returning it, so a caller learns of trouble before
 * rounds are entered. Failure is an empty result with a message in *error, which must therefore
 * point to a string.
 */
#include "app/programfolder.h"

#include "app/commandline.h"
#include "store/database.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace app {

QString optionValue(const QStringList &arguments, const QString &name)
{
    return commandLineValue(arguments, name);
}

QString resolveProgramFolder(const QStringList &arguments, const QString &executableFolder, QString *error)
{
    QString folder = optionValue(arguments, QStringLiteral("map"));
    if (folder.isEmpty()) {
        const QDir exe(executableFolder);
        if (QFileInfo::exists(exe.filePath(store::DatabaseFileName))
            || QFileInfo::exists(exe.filePath(QStringLiteral("portable"))))
            folder = executableFolder;
        else
            folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    // A relative folder is resolved against the current directory once, here, so a later change of
    // directory does not move it.
    folder = QDir(folder).absolutePath();
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("De programmamap %1 kan niet aangemaakt worden.").arg(shown);
        return QString();
    }
    // Creating a real file tests writing directly. QTemporaryFile fills in the X's with a unique
    // name and removes the file when probe goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".schrijftest-XXXXXX")));
    if (!probe.open()) {
        *error = QStringLiteral("In de programmamap %1 mag Netvoerder niet schrijven. De rondes en "
                                "instellingen kunnen daar niet bewaard worden.").arg(shown);
        return QString();
    }
    return folder;
}

} // namespace app
