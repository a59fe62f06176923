/*
 * Reads and writes the small file that holds the chosen printer's device name.
 */
#include "output/rememberedprinter.h"

#include "platform/checkedfile.h"

#include <QFile>

namespace output {

QString readRememberedPrinter(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray firstLine = file.readLine(4096);
    // Trimming removes the line end that rememberPrinter() writes, so the name compares equal
    // again.
    return QString::fromUtf8(firstLine).trimmed();
}

bool rememberPrinter(const QString &path, const QString &deviceName)
{
    return platform::writeFileWhole(path, deviceName.toUtf8() + "\r\n");
}

} // namespace output
