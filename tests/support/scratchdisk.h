#pragma once

// A small tmpfs of its own for tests of a full disk or a read-only disk.
// Mounting needs root; elsewhere available() is false and whyNot() says so,
// and the test skips with that reason.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace testsupport {

class ScratchDisk {
public:
    explicit ScratchDisk(int kilobytes)
    {
        if (::geteuid() != 0) {
            whyNot_ = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        mounted_ = run({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=%1k,mode=0777").arg(kilobytes), QStringLiteral("tmpfs"), mountPoint_.path()});
        if (!mounted_)
            whyNot_ = QStringLiteral("mount -t tmpfs failed: ") + lastOutput_;
    }
    ~ScratchDisk()
    {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint_.path()});
    }
    ScratchDisk(const ScratchDisk &) = delete;
    ScratchDisk &operator=(const ScratchDisk &) = delete;

    bool available() const { return mounted_; }
    QString whyNot() const { return whyNot_; }
    QString path() const { return mountPoint_.path(); }
    QString filePath(const QString &name) const { return QDir(path()).filePath(name); }

    // Takes every free byte with a filler file.
    void fill()
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // What is left of the last block.
        while (filler.write("x", 1) == 1) {
        }
    }
    void freeUp() { QFile::remove(fillerPath()); }

    bool setReadOnly(bool readOnly)
    {
        return run({QStringLiteral("-o"), readOnly ? QStringLiteral("remount,ro") : QStringLiteral("remount,rw"),
                    mountPoint_.path()});
    }

private:
    QString fillerPath() const { return filePath(QStringLiteral(".vuller")); }

    bool run(const QStringList &arguments)
    {
        QProcess mount;
        mount.setProcessChannelMode(QProcess::MergedChannels);
        mount.start(QStringLiteral("mount"), arguments);
        const bool ok = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit
                        && mount.exitCode() == 0;
        lastOutput_ = QString::fromLocal8Bit(mount.readAll()).trimmed();
        return ok;
    }

    QTemporaryDir mountPoint_;
    bool mounted_ = false;
    QString whyNot_;
    QString lastOutput_;
};

} // namespace testsupport
