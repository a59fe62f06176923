#pragma once

#include <QString>

namespace output {

// The "#####" pattern of the printed list: a text that reads as a number
// becomes that number rounded to a whole number (halves away from zero),
// without leading zeros, and zero becomes empty. Any other text is returned
// unchanged. A comma or a point may be the decimal separator.
QString formatWholeNumber(const QString &text);

} // namespace output
