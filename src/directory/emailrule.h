#pragma once

#include <QString>

namespace directory {

// The e-mail check of the directory: an "@", a "." at least two characters
// after it, no ".." from there on, and no "." at the end.
bool isEmailValid(const QString &address);

} // namespace directory
