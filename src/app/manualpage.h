#pragma once

#include <QString>

namespace app {

// The manual page netvoerder.1 (roff), made from the same option list as
// --help so the two never differ.
QString manualPage();

} // namespace app
