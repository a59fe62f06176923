#include "app/programlock.h"

#include <QDir>
#include <QFileInfo>

namespace app {

ProgramFolderLock::ProgramFolderLock(const QString &folder)
    : folder_(folder), lock_(QDir(folder).filePath(ProgramLockFileName))
{
    // Never stale by age: a net may run for hours. Only a lock whose program
    // is gone counts as stale.
    lock_.setStaleLockTime(0);
}

bool ProgramFolderLock::acquire(QString *error)
{
    const bool leftBehind = QFileInfo::exists(QDir(folder_).filePath(ProgramLockFileName));
    if (lock_.tryLock(0)) {
        takenOver_ = leftBehind;
        return true;
    }
    const QString shown = QDir::toNativeSeparators(folder_);
    if (lock_.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        lock_.getLockInfo(&pid, &host, &application);
        *error = QStringLiteral("Netvoerder draait al met de programmamap %1 (proces %2 op %3). "
                                "Gebruik het venster dat al open is: twee keer Netvoerder op dezelfde map "
                                "zou elkaars rondes en instellingen overschrijven.")
                     .arg(shown)
                     .arg(pid)
                     .arg(host.isEmpty() ? QStringLiteral("deze computer") : host);
    } else {
        *error = QStringLiteral("In de programmamap %1 kan Netvoerder zijn slot niet zetten (%2). "
                                "Controleer of er in de map geschreven mag worden.")
                     .arg(shown, lock_.error() == QLockFile::PermissionError ? QStringLiteral("geen toegang")
                                                                             : QStringLiteral("onbekende fout"));
    }
    return false;
}

} // namespace app
