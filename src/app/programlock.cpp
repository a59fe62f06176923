#include "app/programlock.h"

#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace app {

namespace {

// A whole lock file holds at least three ended lines: the process number,
// the program and the computer. Anything less was cut short or is not a lock.
bool lockFileIsWhole(const QString &path)
{
    // A FIFO or a device in its place is not read (the start refuses it).
    platform::ReadOutcome outcome;
    const QByteArray content = platform::readRegularFile(path, 64 * 1024, &outcome);
    if (outcome != platform::ReadOutcome::Read)
        return false;
    const QList<QByteArray> lines = content.split('\n');
    if (content.count('\n') < 3)
        return false;
    bool ok = false;
    const qint64 pid = lines.at(0).trimmed().toLongLong(&ok);
    return ok && pid > 0 && !lines.at(1).trimmed().isEmpty();
}

} // namespace

ProgramFolderLock::ProgramFolderLock(const QString &folder)
    : folder_(folder), lock_(QDir(folder).filePath(ProgramLockFileName))
{
    // Never stale by age: a net may run for hours. Only a lock whose program
    // is gone counts as stale.
    lock_.setStaleLockTime(0);
}

bool ProgramFolderLock::acquire(QString *error)
{
    const QString lockPath = QDir(folder_).filePath(ProgramLockFileName);
    const bool leftBehind = QFileInfo::exists(lockPath);
    if (lock_.tryLock(0)) {
        takenOver_ = leftBehind;
        return true;
    }
    const QString shown = QDir::toNativeSeparators(folder_);
    const QString shownLock = QDir::toNativeSeparators(lockPath);
    if (lock_.error() != QLockFile::LockFailedError) {
        *error = QStringLiteral("In de programmamap %1 kan Netvoerder zijn slot niet zetten (%2). "
                                "Controleer of er in de map geschreven mag worden.")
                     .arg(shown, lock_.error() == QLockFile::PermissionError ? QStringLiteral("geen toegang")
                                                                             : QStringLiteral("onbekende fout"));
        return false;
    }

    qint64 pid = 0;
    QString host;
    QString application;
    if (!lockFileIsWhole(lockPath) || !lock_.getLockInfo(&pid, &host, &application) || pid <= 0) {
        // A lock file that cannot be read (cut short on a stick pulled out,
        // emptied, unreadable) names no program that could still run: stale.
        if (lock_.removeStaleLockFile() && lock_.tryLock(0)) {
            takenOver_ = true;
            return true;
        }
        *error = QStringLiteral("In de programmamap %1 staat een slotbestand dat niet te lezen is en ook niet "
                                "verwijderd kan worden: %2. Verwijder het bestand en start Netvoerder opnieuw.")
                     .arg(shown, shownLock);
        return false;
    }
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
        // Whether the program still runs there cannot be seen from here (a
        // folder on a share, or a stick moved from another computer).
        *error = QStringLiteral("De programmamap %1 is in gebruik door Netvoerder op de computer %2 (proces %3), "
                                "volgens het slotbestand %4.\n\nDraait Netvoerder op %2 zeker niet meer (bijvoorbeeld "
                                "omdat de USB-stick daar is uitgetrokken), verwijder dan dat bestand en start "
                                "Netvoerder opnieuw. Draait het daar nog, sluit het dan eerst op die computer: twee "
                                "keer Netvoerder op dezelfde map zou elkaars rondes en instellingen overschrijven.")
                     .arg(shown, host)
                     .arg(pid)
                     .arg(shownLock);
        return false;
    }
    *error = QStringLiteral("Netvoerder draait al met de programmamap %1 (proces %2 op %3). "
                            "Gebruik het venster dat al open is: twee keer Netvoerder op dezelfde map "
                            "zou elkaars rondes en instellingen overschrijven.")
                 .arg(shown)
                 .arg(pid)
                 .arg(host.isEmpty() ? QStringLiteral("deze computer") : host);
    return false;
}

} // namespace app
