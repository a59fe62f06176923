#pragma once

#include <QImage>

namespace output {

// The program's logo, printed at the top left of the round list.
QImage roundLogo();

} // namespace output
