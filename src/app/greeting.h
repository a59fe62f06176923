#pragma once

#include <QString>

namespace app {

// The farewell shown when the program closes, by the hour of the local clock (0..23).
QString closingGreeting(int hour);

} // namespace app
