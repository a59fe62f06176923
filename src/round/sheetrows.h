#pragma once

#include "round/roundvalue.h"
#include "round/stationfill.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace directory {
class Directory;
struct StationLookup;
}
namespace geo {
class LocatorPanel;
}

namespace ronde {

class LiveRound;
class RoundSheet;

// The rows of the round sheet at work: the sheet shows the live round's
// value, and what the user asks of a row (an edit, emptying a slot from its
// call box, leaving a row) becomes a request to the live round; the change
// rule's directory look-up; the double-clicks on call and name.
class SheetRows : public QObject {
    Q_OBJECT
public:
    // Opens the station window on a row's name (the name double-clicked).
    using StationWindowOpener = std::function<void(int row, const QString &name, const QString &call)>;

    // callPageAddress: the callsign page a call is appended to.
    SheetRows(RoundSheet &sheet, LiveRound &live, directory::Directory &stations, geo::LocatorPanel &distances,
              StationWindowOpener openStationWindow, std::function<QString()> callPageAddress);

    // The change rule's look-up: name, place, remark and distance of a slot
    // whose call was just placed.
    void fillFromDirectory(Slot &slot);
    void rowFieldLeft(int row);
    void callDoubleClicked(int row);
    void nameDoubleClicked(int row);

signals:
    // A call placed in a slot is not in the HAM-lijst (the directory
    // answered, and did not find it): an online callbook may know it.
    void stationNotFound(const QString &call);

private:
    // The details of a station found by its call, its distance worked out.
    StationDetails detailsOf(const QString &call, const directory::StationLookup &station);
    // Calls whose lookup the club server did not answer in time are looked
    // up again once it answers, and complete their rows' empty fields.
    void lookUpUnansweredAgain();

    RoundSheet &sheet_;
    LiveRound &live_;
    directory::Directory &stations_;
    geo::LocatorPanel &distances_;
    StationWindowOpener openStationWindow_;
    std::function<QString()> callPageAddress_;
    QStringList unansweredCalls_;
};

} // namespace ronde
