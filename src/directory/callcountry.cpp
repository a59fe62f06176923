#include "directory/callcountry.h"

#include "directory/callrule.h"
#include "directory/normalforms.h"

#include <iterator>

namespace directory {

namespace {

// A block of prefixes: the first two characters of the call from..to (a
// second character of 0 means any), as the international allocation gives
// them.
struct PrefixBlock {
    char first;
    char secondFrom;
    char secondTo;
    const char *country;
};

// Longer (two-character) blocks before the one-character block of the same
// first letter: the first that fits wins.
constexpr PrefixBlock Blocks[] = {
    {'P', 'A', 'I', nullptr},   // the Netherlands: DefaultCountry
    {'O', 'N', 'T', "BELGIE"},
    {'D', 'A', 'R', "DUITSLAND"},
    {'Y', '2', '9', "DUITSLAND"},
    {'L', 'X', 'X', "LUXEMBURG"},
    {'T', 'M', 'M', "FRANKRIJK"},
    {'T', 'K', 'K', "FRANKRIJK"},
    {'F', 0, 0, "FRANKRIJK"},
    // The United Kingdom: G, M and 2, the second letter naming the part.
    {'G', 'D', 'D', "ISLE OF MAN"},   {'M', 'D', 'D', "ISLE OF MAN"},   {'2', 'D', 'D', "ISLE OF MAN"},
    {'G', 'I', 'I', "NOORD-IERLAND"}, {'M', 'I', 'I', "NOORD-IERLAND"}, {'2', 'I', 'I', "NOORD-IERLAND"},
    {'G', 'J', 'J', "JERSEY"},        {'M', 'J', 'J', "JERSEY"},        {'2', 'J', 'J', "JERSEY"},
    {'G', 'M', 'M', "SCHOTLAND"},     {'M', 'M', 'M', "SCHOTLAND"},     {'2', 'M', 'M', "SCHOTLAND"},
    {'G', 'U', 'U', "GUERNSEY"},      {'M', 'U', 'U', "GUERNSEY"},      {'2', 'U', 'U', "GUERNSEY"},
    {'G', 'W', 'W', "WALES"},         {'M', 'W', 'W', "WALES"},         {'2', 'W', 'W', "WALES"},
    {'G', 0, 0, "ENGELAND"},
    {'M', 0, 0, "ENGELAND"},
    {'2', 'A', 'Z', "ENGELAND"},
};

} // namespace

QString callCountry(const QString &call)
{
    const QString part = callLocationPart(call.trimmed().toUpper());
    if (part.isEmpty())
        return QString();
    const char first = part.at(0).toLatin1();
    const char second = part.size() > 1 ? part.at(1).toLatin1() : '\0';
    for (const PrefixBlock &block : Blocks) {
        if (block.first != first)
            continue;
        if (block.secondFrom != 0 && (second < block.secondFrom || second > block.secondTo))
            continue;
        return block.country ? QString::fromLatin1(block.country) : DefaultCountry;
    }
    return QString();
}

} // namespace directory
