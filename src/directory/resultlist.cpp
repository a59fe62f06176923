/*
 * Turns a station's callsign, name and place into UTF-8, either as a finished display line or as
 * compact fields to be kept in bulk. Both forms append to a caller's buffer and share the same
 * cutting widths, 7 and 22. ASCII text is copied byte by byte, while other text goes through a
 * QString so that cuts and upper-casing work on characters.
 */
#include "directory/resultlist.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

namespace directory {

namespace {

bool isAscii(QAnyStringView text)
{
    return text.visit([](auto view) {
        if constexpr (std::is_same_v<decltype(view), QStringView>)
            return std::all_of(view.utf16(), view.utf16() + view.size(), [](char16_t c) { return c < 0x80; });
        else
            return std::all_of(view.data(), view.data() + view.size(),
                               [](auto c) { return (uchar(c) & 0x80) == 0; });
    });
}

// The first characters of an ASCII text, appended as they are.
void appendAscii(QByteArray &line, QAnyStringView text, qsizetype count)
{
    // The text must be ASCII and count no larger than its size: UTF-16 units are narrowed to one
    // byte each, and nothing is checked here.
    text.visit([&](auto view) {
        if constexpr (std::is_same_v<decltype(view), QStringView>) {
            for (QChar c : view.first(count))
                line.append(char(c.unicode()));
        } else {
            line.append(reinterpret_cast<const char *>(view.data()), count);
        }
    });
}

// The text followed by `blanks` blanks, cut to `width` characters.
void appendPadded(QByteArray &line, QAnyStringView text, qsizetype blanks, qsizetype width)
{
    qsizetype taken;
    if (isAscii(text)) {
        taken = std::min(text.size(), width);
        appendAscii(line, text, taken);
    } else {
        // Decoded before the cut, because width counts UTF-16 units and cutting the UTF-8 bytes
        // could split a character.
        const QString decoded = text.toString();
        taken = std::min(decoded.size(), width);
        line.append(QStringView(decoded).first(taken).toUtf8());
    }
    // The width wins over the blanks asked for: "PA3ABC" with 4 blanks and width 7 gets one, and a
    // text that fills the width gets none.
    line.append(std::min(blanks, width - taken), ' ');
}

void appendUpper(QByteArray &line, QAnyStringView text)
{
    if (!isAscii(text)) {
        line.append(text.toString().toUpper().toUtf8());
        return;
    }
    // Upper-casing starts here, so the columns already in the buffer stay as they are.
    const qsizetype from = line.size();
    appendAscii(line, text, text.size());
    for (char *c = line.data() + from, *end = line.data() + line.size(); c != end; ++c) {
        if (*c >= 'a' && *c <= 'z')
            *c = char(*c - ('a' - 'A'));
    }
}

void appendResultLine(QByteArray &text, int position, QAnyStringView call, QAnyStringView naam, QAnyStringView qth)
{
    const char *separator = " | ";
    char digits[16];
    const qsizetype length = std::to_chars(digits, digits + sizeof digits, position).ptr - digits;
    // Position 12 has two digits and gets two zeros, "0012"; 12345 gets none and makes the line
    // longer.
    text.append(std::max<qsizetype>(4 - length, 0), '0');
    text.append(digits, length);
    text.append(separator);
    appendPadded(text, call, 4, 7);
    text.append(separator);
    appendPadded(text, naam, 21, 22);
    text.append(separator);
    appendUpper(text, qth);
}

// The first `width` characters of the text after a byte giving their length.
void appendCut(QByteArray &fields, QAnyStringView text, qsizetype width)
{
    const qsizetype lengthAt = fields.size();
    fields.append('\0');
    if (isAscii(text)) {
        appendAscii(fields, text, std::min(text.size(), width));
    } else {
        const QString decoded = text.toString();
        fields.append(QStringView(decoded).first(std::min(decoded.size(), width)).toUtf8());
    }
    // Filled in last, since the size is known only after conversion. It counts UTF-8 bytes, not
    // characters: "JOSÉ" gives 5. At most 22 units of up to three bytes make 66, which fits the
    // byte.
    fields[lengthAt] = char(fields.size() - lengthAt - 1);
}

} // namespace

void appendResultFields(QByteArray &fields, QAnyStringView call, QAnyStringView naam, QAnyStringView qth)
{
    appendCut(fields, call, 7);
    appendCut(fields, naam, 22);
    // The place has no length byte, so a reader must know where the whole entry ends.
    if (isAscii(qth))
        appendAscii(fields, qth, qth.size());
    else
        fields.append(qth.toString().toUtf8());
}

QString resultLine(int position, QAnyStringView call, QAnyStringView naam, QAnyStringView qth)
{
    QByteArray line;
    line.reserve(4 + 7 + 22 + 3 * 3 + qth.size());
    appendResultLine(line, position, call, naam, qth);
    return QString::fromUtf8(line);
}

QString resultCountText(int lines)
{
    return QString::number(lines)
           + (lines >= 2 ? QStringLiteral(" Amateurs gevonden met ") : QStringLiteral(" Amateur gevonden met "));
}

} // namespace directory
