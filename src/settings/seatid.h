#pragma once

#include <QString>

namespace settings {

// The file in the program folder that names the folder's seat at a club
// database: its random id, then the computer and the folder it was made for.
inline const QString SeatIdFileName = QStringLiteral("zetel");

// The seat id of this program folder: the one kept in its file, or a new
// random one (kept there at once) when there is none yet or the file was
// made for another computer or folder (a folder copied keeps no seat of the
// folder it came from). When the file cannot be written the id still holds
// for this run, and *reason says why.
QString programFolderSeatId(const QString &folder, QString *reason = nullptr);

} // namespace settings
