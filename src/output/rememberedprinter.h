#pragma once

#include <QString>

namespace output {

// The printer chosen in the printer dialog is kept in a one-line file in the
// program folder, so that it is current again after the restart the program
// asks for. The file holds the device name (UTF-8).
inline const QString RememberedPrinterFileName = QStringLiteral("printer");

// The remembered device name; empty when there is none.
QString readRememberedPrinter(const QString &path);
bool rememberPrinter(const QString &path, const QString &deviceName);

} // namespace output
