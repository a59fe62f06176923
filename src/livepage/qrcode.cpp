/*
 * Encodes a text with libqrencode and paints each dark module as a square of pixels on a white
 * one-bit image.
 */
#include "livepage/qrcode.h"

#include <qrencode.h>

#include <memory>

namespace livepage {

QImage qrCode(const QString &text, int scale)
{
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library choose the smallest symbol that fits; unique_ptr frees the code
    // on every return.
    std::unique_ptr<QRcode, void (*)(QRcode *)> code(QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M),
                                                     QRcode_free);
    if (!code || scale < 1)
        return {};
    constexpr int QuietZone = 4;
    const int modules = code->width;
    // The border counts on both sides: 21 modules at scale 4 give (21 + 8) * 4 = 116 pixels.
    const int side = (modules + 2 * QuietZone) * scale;
    QImage image(side, side, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The lowest bit tells dark from light; the other bits describe the module's role.
            if (!(code->data[y * modules + x] & 1))
                continue;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    image.setPixel((x + QuietZone) * scale + dx, (y + QuietZone) * scale + dy, 1);
        }
    }
    return image;
}

} // namespace livepage
