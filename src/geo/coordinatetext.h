#pragma once

#include <QString>

namespace geo {

// Degrees, minutes and seconds as "052:08:45". The whole degrees (rounded
// down) are left-filled with "0" up to three characters, the minus sign
// counted: -0.125 gives "0-1:52:30", while "-73" stays as it is. Minutes
// and seconds are cut off, not rounded, except that a value within a hair
// of a whole second counts as that second.
QString degreeText(double value);

// The value to at most five decimals, trailing zeros and a lone leading
// zero dropped, the separator always written and taken from the current
// locale: "52.14583", "-.125", "100.".
QString decimalText(double value);

// The text of a latitude or longitude label: "052:08:45 (52.14583)".
QString coordinateText(double value);

} // namespace geo
