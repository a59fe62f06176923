#pragma once

#include <QString>

namespace directory {

// The country a callsign's prefix belongs to, in the form the directory's
// country field holds ("Nederland" as a new station gets it, the others
// upper case as the field makes them, spelt as the grid lookup knows them:
// "BELGIE", "DUITSLAND", "ENGELAND" ...). A designator before the call
// counts ("PA/DL1ABC" is in the Netherlands). Knows the Netherlands,
// Belgium, Germany, Luxembourg, France and the parts of the United Kingdom;
// empty for any other prefix.
QString callCountry(const QString &call);

} // namespace directory
