#pragma once

#include <QString>
#include <QStringList>

namespace app {

// Reading and writing the small settings files in the program folder: one
// value per line, lines ended by CR LF, Windows-1252 text.

// All lines of a file; an empty list when it is missing or unreadable.
// A line ends at CR LF, at a lone LF, or at the end of the file.
QStringList readSettingsLines(const QString &path, bool *ok = nullptr);
// Line n (0-based), or an empty text when the file has fewer lines.
QString readSettingsLine(const QString &path, int line = 0);
// Replaces the whole file atomically (written aside, then renamed).
bool writeSettingsLines(const QString &path, const QStringList &lines);

// The numeric start of a text: leading blanks skipped, an optional sign,
// digits with an optional decimal point; 0 when there is no number.
double leadingNumber(const QString &text);

// The five station fields of the "basis" file, in file order.
struct StationFields {
    QString groepsCall;
    QString locatie;
    QString frequentie;
    QString band;
    QString gridHome;
};

// The settings files of one program folder.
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

private:
    QString folder_;
};

} // namespace app
