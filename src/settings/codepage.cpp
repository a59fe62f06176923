/*
 * Converts between 8-bit Windows-1252 bytes and QString with one table for 0x80..0x9F, read
 * forwards to decode and searched to encode.
 */
#include "settings/codepage.h"

#include <QStringDecoder>

namespace settings {

namespace {

// 0x80..0x9F; 0 where the code page leaves the byte undefined (kept as the C1 control).
const char16_t HighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

} // namespace

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would miss the range test and
        // index the table wrongly.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F && HighControls[byte - 0x80] != 0)
            text.append(QChar(HighControls[byte - 0x80]));
        else
            text.append(QChar(byte));
    }
    return text;
}

QByteArray encodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            bytes.append(char(code));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            // The second test reverses the decoder's fallback: byte 0x81 has a 0 entry and decodes
            // to U+0081, which matches here at i = 1 and becomes 0x81 again.
            if (HighControls[i] == code || (HighControls[i] == 0 && code == char16_t(0x80 + i))) {
                mapped = char(0x80 + i);
                break;
            }
        }
        bytes.append(mapped);
    }
    return bytes;
}

QString decodeUtf8OrWindows1252(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error, so such text
    // falls back to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return decodeWindows1252(bytes);
    return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
}

} // namespace settings
