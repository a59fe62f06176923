#pragma once

#include <QByteArray>
#include <QString>

namespace app {

// The 8-bit Windows code page 1252 in which the settings files are kept, so
// files made on Windows read as well. Characters it cannot hold become '?'.
QString decodeWindows1252(const QByteArray &bytes);
QByteArray encodeWindows1252(const QString &text);

} // namespace app
