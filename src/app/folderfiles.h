#pragma once

#include <QString>
#include <QStringList>

namespace app {

// Every file of a program folder the program reads: the database, the
// settings files, the lock, the round journal and the file dialogs' state.
QStringList programFolderFileNames();

// The Dutch refusal of the first of those files that is there but is not an
// ordinary file (a FIFO, a device, a link to one): the start reads none of
// them, since reading a FIFO waits for good and a device never ends. Empty
// when every one is an ordinary file or missing. Looks only at what stands
// at each name; opens nothing.
QString programFolderRefusal(const QString &folder);

} // namespace app
