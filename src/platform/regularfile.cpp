/*
 * Tells whether a path leads to an ordinary file, words the refusal when it does not, and reads
 * such a file up to a cap. The public functions share no state and each looks at the path anew, so
 * an earlier answer does not bind a later call. The reader therefore opens first and checks the
 * descriptor it holds: the file checked is the file read.
 */
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString natureOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("een FIFO (named pipe)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("een apparaat");
    if (S_ISSOCK(mode))
        return QStringLiteral("een socket");
    if (S_ISDIR(mode))
        return QStringLiteral("een map");
    // Reached only by a type none of the tests above knows, since the caller has already ruled out
    // an ordinary file.
    return QStringLiteral("geen gewoon bestand");
}

} // namespace

FileNature fileNature(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileNature::Missing : FileNature::NotRegular;
    return S_ISREG(info.st_mode) ? FileNature::Regular : FileNature::NotRegular;
}

QString notRegularFileMessage(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QString();
        return QStringLiteral("Het bestand %1 kan niet worden gelezen: %2. Netvoerder start niet; "
                              "herstel of verwijder het bestand en start opnieuw.")
            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(errno)));
    }
    if (S_ISREG(info.st_mode))
        return QString();
    QString what = natureOf(info.st_mode);
    // stat followed the link, so the nature found is the target's: a link to a FIFO is named as a
    // link together with what it leads to.
    if (const QString target = QFileInfo(path).symLinkTarget(); QFileInfo(path).isSymLink() && !target.isEmpty())
        what = QStringLiteral("een koppeling naar %1, en dat is %2").arg(QDir::toNativeSeparators(target), what);
    return QStringLiteral("Het bestand %1 is geen gewoon bestand maar %2. Netvoerder leest het niet en start "
                          "niet; zet er een gewoon bestand neer of verwijder het, en start opnieuw.")
        .arg(QDir::toNativeSeparators(path), what);
}

QByteArray readRegularFile(const QString &path, qint64 cap, ReadOutcome *outcome)
{
    ReadOutcome ignored;
    ReadOutcome &result = outcome ? *outcome : ignored;
    // Not blocking: opening a FIFO would wait for a writer for good.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result = errno == ENOENT || errno == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Failed;
        return {};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result = ReadOutcome::NotRegular;
        return {};
    }
    // One byte past the cap tells a file that is too large, whatever its
    // size says (a file still growing, a size of 0 from a special file system).
    QByteArray bytes;
    // One byte above the claimed size leaves room for the read that finds the end. With a cap of
    // 10000, a size of 5000 gives 5001 bytes; a size of 0 gives 4096, growing to 8192 and then
    // 10001.
    bytes.resize(qsizetype(qMin<qint64>(cap + 1, qMax<qint64>(info.st_size + 1, 4096))));
    qint64 filled = 0;
    result = ReadOutcome::Read;
    for (;;) {
        // A full buffer must grow or end the loop: a read of zero bytes returns 0, which would
        // look like the end of the file.
        if (filled == bytes.size()) {
            if (filled > cap)
                break;
            bytes.resize(qsizetype(qMin<qint64>(cap + 1, filled * 2)));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result = ReadOutcome::Failed;
            break;
        }
        if (got == 0)
            break;
        filled += got;
    }
    ::close(fd);
    if (result == ReadOutcome::Read && filled > cap)
        result = ReadOutcome::TooLarge;
    if (result != ReadOutcome::Read)
        return {};
    bytes.resize(qsizetype(filled));
    return bytes;
}

} // namespace platform
