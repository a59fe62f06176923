#pragma once

#include <QString>

namespace directory {

// Whether a text is an amateur callsign as a careful hand types it into the
// directory's call field: letters A-Z and digits, a prefix, at least one
// digit and a suffix ending in a letter ("PA3ABC", "2E0XYZ", "E71A",
// "PA100NL"), optionally with designators before or after it separated by a
// slash ("PA/DL1ABC", "PA3ABC/P", "ON/PA3ABC/MM"). The text is taken in the
// call field's form (upper case, trimmed).
//
// Returns why a text is no callsign, in Dutch ("\"XYZ\" is geen call: ..."),
// or an empty text when it is one.
QString callProblem(const QString &call);

// The part of a callsign that names where the station is: the designator
// before the call when there is one ("PA" of "PA/DL1ABC"), else the call
// itself. Designators after it (/P, /M, /MM) say nothing about the country.
QString callLocationPart(const QString &call);

} // namespace directory
