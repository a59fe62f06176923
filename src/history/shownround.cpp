/*
 * Asks for a save path, completes its suffix and remembers its folder for the rest of the run;
 * cancelling leaves that folder unchanged.
 */
#include "history/shownround.h"

#include "platform/messages.h"
#include "platform/services.h"

#include <QDir>
#include <QFileInfo>

namespace history {

namespace {
QString &lastFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}
} // namespace

QString chooseSaveFile(const QString &proposedName, const QString &filter, const QString &suffix)
{
    QString chosen = platform::dialogs().saveFileName(QStringLiteral("Opslaglocatie ") + proposedName,
                                                      QDir(lastFolder()).filePath(proposedName), filter);
    if (chosen.isEmpty())
        return chosen;
    // For suffix csv, "log.CSV" stays as it is and "log.txt" becomes "log.txt.csv".
    if (QFileInfo(chosen).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        chosen += QLatin1Char('.') + suffix;
    lastFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}

} // namespace history
