#pragma once

#include <QString>

namespace settings {

class SettingsFiles;

// The settings file "meekijken": whether the live page for listeners is
// served, on which address of this computer and on which port.
//   line 1: "aan" serves it (exact, like the program's other flags); anything else, or no file, is off
//   line 2: the address to listen on: 127.0.0.1 for this computer only, 0.0.0.0 (or ::) for every
//           network of this computer, or one address of it; empty is 0.0.0.0
//   line 3: the port, 1 to 65535; empty is 8073
inline const QString LivePageFileName = QStringLiteral("meekijken");
constexpr quint16 DefaultLivePagePort = 8073;

struct LivePageSettings {
    bool on = false;
    QString address = QStringLiteral("0.0.0.0");
    quint16 port = DefaultLivePagePort;
    // Why the file cannot be used as it is (a Dutch sentence); empty when it can.
    QString problem;
};

// Reads the file; a line that cannot be used leaves the page off and says why in problem.
LivePageSettings readLivePageSettings(const SettingsFiles &files);
// Reads the lines of the file (testable without a folder).
LivePageSettings parseLivePageSettings(const QStringList &lines);
// Writes the three lines through the checked writer; a failure is told to the user.
bool writeLivePageSettings(const SettingsFiles &files, const LivePageSettings &value);

} // namespace settings
