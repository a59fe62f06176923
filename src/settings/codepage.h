#pragma once

#include <QByteArray>
#include <QString>

namespace settings {

// The 8-bit Windows code page 1252 in which the settings files are kept, so
// files made on Windows read as well. Characters it cannot hold become '?'.
QString decodeWindows1252(const QByteArray &bytes);
QByteArray encodeWindows1252(const QString &text);

// Text that a person may have edited with any editor: UTF-8 when the bytes
// are valid UTF-8 (a leading byte-order mark dropped), Windows-1252 otherwise.
QString decodeUtf8OrWindows1252(const QByteArray &bytes);

} // namespace settings
