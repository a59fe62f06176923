#pragma once

#include <QImage>
#include <QString>

namespace livepage {

// The QR code of a text (libqrencode, error correction M), as a black on
// white picture with a quiet zone of four modules; scale pixels per module.
// A null image when the text does not fit a QR code.
QImage qrCode(const QString &text, int scale);

} // namespace livepage
