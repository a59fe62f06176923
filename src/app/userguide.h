#pragma once

#include <QString>

namespace app {

// Where the user guide lies: installed under share/doc/netvoerder beside the
// program's bin folder, or in the source tree's docs folder when the program
// runs from its build folder. Empty when there is none.
QString userGuidePath(const QString &executableFolder);

// Opens the guide in the desktop's program for it; says so in a box when
// there is no guide or nothing opens it.
void openUserGuide(const QString &executableFolder);

} // namespace app
