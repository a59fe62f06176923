/*
 * Writes a file through QSaveFile and turns a failure into a Dutch explanation. The calls go
 * open(), write() as often as needed, then commit(); the first failure is stored in failure_ and
 * makes later writes and commits return false. finished_ records that nothing is left to clean up,
 * which tells the destructor whether to cancel. The reason is found by examining the folder, the
 * disk and the target after the failure.
 */
#include "platform/checkedfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace platform {

namespace {
// Below this much room a failed write is taken for a full disk.
constexpr qint64 NearlyFull = 64 * 1024;
}

CheckedFile::CheckedFile(const QString &path) : path_(path), file_(path)
{
    // Never write in place: a failed write must leave the old file whole.
    file_.setDirectWriteFallback(false);
}

CheckedFile::~CheckedFile()
{
    if (!finished_)
        cancel();
}

bool CheckedFile::open()
{
    if (QFileInfo(path_).isDir()) {
        failure_ = QStringLiteral("er staat al een map met die naam");
        finished_ = true;
        return false;
    }
    // Unbuffered, so write() itself meets a full disk.
    if (file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    return fail();
}

bool CheckedFile::write(const QByteArray &bytes)
{
    if (!failure_.isEmpty() || finished_)
        return false;
    // A short write counts as a failure too, even when no error is set.
    if (file_.write(bytes) == bytes.size() && file_.error() == QFileDevice::NoError)
        return true;
    return fail();
}

bool CheckedFile::commit()
{
    if (!failure_.isEmpty() || finished_)
        return false;
    if (file_.error() == QFileDevice::NoError && file_.commit()) {
        finished_ = true;
        return true;
    }
    return fail();
}

void CheckedFile::cancel()
{
    // A failed commit() has already closed the QSaveFile, so both steps check that it is still
    // open.
    if (file_.isOpen())
        file_.cancelWriting();
    if (file_.isOpen())
        file_.commit();   // with writing cancelled this only removes the file beside the target
    finished_ = true;
}

bool CheckedFile::fail()
{
    // The reason is worked out before cancel(), since removing the partial file can free the very
    // room whose lack caused the failure.
    failure_ = writeFailureReason(path_, file_.errorString());
    cancel();
    return false;
}

bool writeFileWhole(const QString &path, const QByteArray &bytes, QString *reason)
{
    CheckedFile file(path);
    // Stops at the first step that fails. *reason is left untouched on success.
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (reason)
        *reason = file.failure();
    return false;
}

// The order matters: specific causes are tested first, and the library's text comes last. The
// result is never empty, which CheckedFile needs because a non-empty failure_ marks the failure.
QString writeFailureReason(const QString &path, const QString &detail)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString folderName = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.exists())
        return QStringLiteral("de map %1 bestaat niet").arg(folderName);
    if (!folder.isDir())
        return QStringLiteral("%1 is geen map").arg(folderName);
    if (file.isDir())
        return QStringLiteral("er staat al een map met die naam");
    const QStorageInfo storage(folder.absoluteFilePath());
    if (storage.isReadOnly())
        return QStringLiteral("het bestand of de map is alleen-lezen");
    const qint64 room = storage.bytesAvailable();
    // A negative room means the size is unknown, so it is not taken for a full disk. With 40000
    // bytes left, below the limit of 65536, the disk is called full.
    if (room >= 0 && room < NearlyFull)
        return QStringLiteral("de schijf is vol");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("het bestand is alleen-lezen of in gebruik");
    if (!folder.isWritable())
        return QStringLiteral("je mag niet schrijven in de map %1").arg(folderName);
    if (!detail.isEmpty())
        return QStringLiteral("de schijf is vol of niet bereikbaar (%1)").arg(detail);
    return QStringLiteral("de schijf is vol of niet bereikbaar");
}

QString writeFailureMessage(const QString &path, const QString &reason)
{
    const bool existed = QFileInfo::exists(path);
    // The three texts are filled in by one arg() call, so a "%2" inside a path is not replaced.
    return QStringLiteral("Het bestand %1 kon niet worden geschreven: %2.\n\n%3")
        .arg(QDir::toNativeSeparators(path), reason,
             existed ? QStringLiteral("Het bestaande bestand is niet veranderd.")
                     : QStringLiteral("Er is geen bestand gemaakt."));
}

} // namespace platform
