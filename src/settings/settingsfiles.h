#pragma once

#include "platform/speech.h"
#include "settings/callbooksetup.h"

#include <QString>
#include <QStringList>

namespace settings {

// Reading and writing the small settings files in the program folder: one
// value per line, lines ended by CR LF, Windows-1252 text.

// No settings file of the program comes near this size; a larger one is
// damaged (or not ours) and is not read at all.
constexpr qint64 MaxSettingsFileSize = 64 * 1024;

// All lines of a file; an empty list (and *ok false) when it is missing,
// unreadable, not an ordinary file (a FIFO, a device) or larger than
// MaxSettingsFileSize, so its default applies. Never more than
// MaxSettingsFileSize + 1 bytes are read.
// A line ends at CR LF, at a lone LF, or at the end of the file.
QStringList readSettingsLines(const QString &path, bool *ok = nullptr);
// Line n (0-based), or an empty text when the file has fewer lines.
QString readSettingsLine(const QString &path, int line = 0);
// Replaces the whole file atomically (written aside, then renamed). When the
// write fails (disk full, read-only) the old file stays whole and *reason
// says why in Dutch.
bool writeSettingsLines(const QString &path, const QStringList &lines, QString *reason = nullptr);

// The numeric start of a text: leading blanks skipped, an optional sign,
// digits with an optional decimal point; 0 when there is no number.
double leadingNumber(const QString &text);

// The voice and pace of the program's speech, kept apart from the tick mark
// in "stem" that turns speech on and off.
inline const QString SpeechSettingsFileName = QStringLiteral("spraakinstellingen");

// The five station fields of the "basis" file, in file order.
struct StationFields {
    QString groepsCall;
    QString locatie;
    QString frequentie;
    QString band;
    QString gridHome;
};

// The settings files of one program folder. A write that fails is told to
// the user (which file, why, that the old one is kept) and returns false.
class SettingsFiles {
public:
    explicit SettingsFiles(QString folder);

    QString path(const QString &name) const;
    const QString &folder() const { return folder_; }

    bool speechMark() const;                 // stem
    bool writeSpeechMark(bool on) const;
    QString plannedTime() const;             // rondetijd, as stored
    bool writePlannedTime(const QString &minutes) const;
    StationFields stationFields() const;     // basis, without defaults applied
    bool writeStationFields(const StationFields &fields) const;
    QString flag() const;                    // "aan", "uit" or whatever the file holds
    bool writeFlag(const QString &value) const;
    bool partialCallAtStart() const;         // prtcall holds exactly "1"
    bool writePartialCallAtStart(bool on) const;
    QString netMode() const;                 // modus: the mode of the net ("FM" ...), as stored
    bool writeNetMode(const QString &mode) const;
    platform::SpeechSettings speechSettings() const;   // spraakinstellingen: voice, pace
    bool writeSpeechSettings(const platform::SpeechSettings &settings) const;
    CallbookSetup callbookSetup() const;     // callbook: service and user name
    bool writeCallbookSetup(const CallbookSetup &setup) const;

    // Replaces one file of the folder through the checked writer; a failure
    // is told to the user (which file, why, that the old one is kept).
    bool writeLines(const QString &name, const QStringList &lines) const { return write(name, lines); }

private:
    bool write(const QString &name, const QStringList &lines) const;
    QString folder_;
};

} // namespace settings
