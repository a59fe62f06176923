#pragma once

#include <QString>

namespace directory {

// The addresses the directory opens about a station. The appended texts are
// percent-encoded where an address cannot carry them as they are, so they stay
// data in the path or query of the configured address; a base that ends at
// its host gets a "/" first, so nothing appended can lengthen the host name.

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

// Whether an address built on base still goes to base's scheme, host and port,
// both read as the opener reads them.
bool staysOnHost(const QString &base, const QString &address);

// Why an address built on base is not opened, in the user's words, or empty
// when it may be opened: a base that is no web address, that does not begin
// with http:// or https://, that names no host (file:///...), or a built
// address that would go to another host than its base.
QString lookupRefusal(const QString &base, const QString &address);

// Opens an address built on base, only when it stays on base's host; a
// refused address gets a message saying why and where to change the base.
bool openLookup(const QString &base, const QString &address);

} // namespace directory
