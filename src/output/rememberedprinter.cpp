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
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(deviceName.toUtf8() + "\r\n");
    return file.commit();
}

} // namespace output
