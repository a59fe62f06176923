#include "output/rememberedprinter.h"

#include <QFile>
#include <QSaveFile>

namespace output {

QString readRememberedPrinter(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray firstLine = file.readLine(4096);
    return QString::fromUtf8(firstLine).trimmed();
}

bool rememberPrinter(const QString &path, const QString &deviceName)
{
    QSaveFile file(path);
    // Unbuffered: commit() would not notice a flush that fails on a full disk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = deviceName.toUtf8() + "\r\n";
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace output
