#pragma once

#include <QString>

namespace directory {

// The addresses the directory opens about a station. The appended texts are
// percent-encoded where an address cannot carry them as they are.

// The code the grid lookup appends for a country field (",NL" for an empty
// field, nothing for a country it does not know).
QString countryCode(const QString &land);

// The station's page: the base followed by the callsign.
QString callPageAddress(const QString &base, const QString &call);

// The map: the base, the trimmed address, "+" and the place, with every blank
// of address and place written as "+".
QString mapAddress(const QString &base, const QString &adres, const QString &qth);

// The grid lookup: the base, the address, ",", the place and the country
// code, with every blank left out.
QString gridLookupAddress(const QString &base, const QString &adres, const QString &qth,
                          const QString &land);

} // namespace directory
