#include "output/rememberedprinter.h"

#include "platform/checkedfile.h"
#include "platform/regularfile.h"

#include <QFile>

namespace output {

QString readRememberedPrinter(const QString &path)
{
    // A FIFO or a device in its place is not read.
    const QByteArray bytes = platform::readRegularFile(path, 64 * 1024);
    return QString::fromUtf8(bytes.left(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'))).trimmed();
}

bool rememberPrinter(const QString &path, const QString &deviceName)
{
    return platform::writeFileWhole(path, deviceName.toUtf8() + "\r\n");
}

} // namespace output
