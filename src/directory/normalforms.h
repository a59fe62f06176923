#pragma once

#include <QString>

namespace directory {

// The forms a station's fields take when the user leaves them.

// The country a new station starts with, and what an emptied country field gets.
inline const QString DefaultCountry = QStringLiteral("Nederland");

// Callsign, name, place and country: upper case, blanks removed at both ends.
QString upperTrimmed(const QString &text);

// Upper-cased and trimmed, then the first four characters, one blank and the
// last two ("1234AB" -> "1234 AB"; an empty field becomes a single blank).
QString postcodeForm(const QString &text);

// A Dutch postcode: four digits, the first not 0, and two letters, with or
// without a blank between them ("1234AB", "1234 ab"). Only such a code has
// the form above; a Belgian "2000" or German "40210" is no Dutch postcode.
bool isDutchPostcode(const QString &text);

// A locator typed with one to five characters is refused with a message.
bool gridTooShort(const QString &text);

// Upper-cased and trimmed, then the first four characters followed by the
// last two in lower case ("jo32CD" -> "JO32cd").
QString gridForm(const QString &text);

// E-mail addresses are kept in lower case, trimmed.
QString emailForm(const QString &text);

// A field's text after an edit, held to a limit: what the edit put in (typed
// or pasted, in place of any selection) is cut so the text takes no more than
// limit characters; a longer text stored before is not cut. cursor is where
// the insertion now ends.
struct LimitedEdit {
    QString text;
    int cursor = 0;
};
LimitedEdit limitInsertion(const QString &before, const QString &after, int limit);

} // namespace directory
