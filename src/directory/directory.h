#pragma once

#include "store/recordset.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace store {
class Database;
}

namespace directory {

// What the round sheet takes over from a station found by its callsign.
struct StationLookup {
    bool found = false;
    QString naam;
    QString qth;
    QString grid;            // blanks removed at both ends
    QString byzonderheden;
    // The club server did not answer in time: the call may well be there.
    // Directory::answeringAgain tells when asking again makes sense.
    bool unanswered = false;
};

// One line of the result list, made into its text only when it is shown.
struct ResultLine {
    int position = 0;
    QUtf8StringView call, naam, qth;
    bool given = false;        // a line given as a whole text instead
    QUtf8StringView whole;
    QString toString() const;
};

// The stations a search found, in ascending position; in pattern mode also
// the result list line of each. The lines are kept one after another in one
// compact UTF-8 text (see appendResultFields), so a search with a million
// hits makes no string per hit and the list makes only the lines it shows.
struct SearchResult {
    QVector<int> positions;
    QByteArray lineFields;         // every line's fields, one line after another
    QVector<qsizetype> lineEnds;   // where line i ends in lineFields

    // The club server did not answer in time: nothing was searched.
    bool unanswered = false;

    bool found() const { return !positions.isEmpty(); }
    qsizetype lineCount() const { return lineEnds.size(); }
    void appendLine(int position, QAnyStringView call, QAnyStringView naam, QAnyStringView qth);
    void appendWholeLine(const QString &line, int position);
    // The lines of a later part of the same search, after these.
    void append(const SearchResult &more);
    ResultLine line(qsizetype i) const;
    QStringList lines() const;
};

// Shown for an error the record store raises by itself.
inline const QString DataErrorPrefix = QStringLiteral("Data error event hit err:");

// The station directory: the one record set over table qrz, shared by the
// round sheet's lookups and the directory window, so the window opens on
// the station last looked up. One per running program.
class Directory : public QObject {
    Q_OBJECT
public:
    explicit Directory(store::Database &database, QObject *parent = nullptr);

    store::RecordSet &records() { return records_; }
    const store::RecordSet &records() const { return records_; }

    // Finds the first station whose callsign equals the call (letter case
    // ignored; the call is compared as given) and makes it current.
    StationLookup lookUpCall(const QString &call);

    // Searches all stations for the text. Exact mode (chooser on "Call"
    // without the partial option) stops at the first station whose callsign
    // equals the text; otherwise every station whose callsign ends with the
    // text ("Call") or whose chosen column contains it is listed, and the
    // last one stays current. With no match the station shown before comes
    // back.
    SearchResult search(int chooserIndex, const QString &text, bool partialCall);
    // What every search does first: the shown station is written (an
    // untouched new one is dropped); returns the position to come back to
    // when nothing is found.
    int prepareSearch();

    // Writes the shown station and makes the station last written current.
    bool save();
    // True when the directory holds exactly one station, which is never deleted.
    bool isLastStation() const { return records_.count() == 1; }
    // Deletes the shown station and moves to the last one.
    void removeShown();

    // A window opened after a lookup shows the station looked up; a window
    // opened without one moves to the last station. Closing the window
    // starts this over.
    bool hasLookupSinceWindowClosed() const { return lookedUp_; }
    void windowClosed() { lookedUp_ = false; }

signals:
    // A club server that was too slow for a lookup answers again.
    void answeringAgain();

private:
    void showStoreError(const QString &message);

    store::RecordSet records_;
    bool lookedUp_ = false;
    bool unanswered_ = false;   // the last statement went unanswered
};

} // namespace directory
