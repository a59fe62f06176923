#pragma once

#include <QLockFile>
#include <QString>

namespace app {

inline const QString ProgramLockFileName = QStringLiteral("netvoerder.lock");

// One running copy per program folder: two copies on one folder would write
// over each other's rounds and settings files. The lock is a file in the
// folder; one left behind by a run that was killed or crashed is taken over.
class ProgramFolderLock {
public:
    explicit ProgramFolderLock(const QString &folder);

    // Takes the lock. False with a Dutch message in *error when another copy
    // holds it or the lock cannot be made; nothing in the folder is changed then.
    bool acquire(QString *error);

    // The lock was left by a run that did not end cleanly (and was taken over).
    bool previousRunEndedUncleanly() const { return takenOver_; }

private:
    QString folder_;
    QLockFile lock_;
    bool takenOver_ = false;
};

} // namespace app
