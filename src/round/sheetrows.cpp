/*
 * Wires the round sheet to the live round in both directions: sheet signals become requests, and
 * the live round's signals make the sheet show its value again, so the sheet is not the owner of
 * what it displays. It also gives the live round a filler that completes a slot from the
 * directory. Calls the directory could not answer wait in unansweredCalls_ and are looked up again
 * when it answers, or when the live round's save notice clears.
 */
#include "round/sheetrows.h"

#include "directory/directory.h"
#include "directory/weblookup.h"
#include "geo/locatorpanel.h"
#include "round/liveround.h"
#include "round/roundsheet.h"

#include <utility>

namespace ronde {

// openStationWindow may be empty, and a double-click on a name then does nothing. callPageAddress
// must hold a function, as it is called without a test.
SheetRows::SheetRows(RoundSheet &sheet, LiveRound &live, directory::Directory &stations, geo::LocatorPanel &distances,
                     StationWindowOpener openStationWindow, std::function<QString()> callPageAddress)
    : QObject(&sheet), sheet_(sheet), live_(live), stations_(stations), distances_(distances),
      openStationWindow_(std::move(openStationWindow)), callPageAddress_(std::move(callPageAddress))
{
    // The filler captures this object, so the live round may use it only as long as this child of
    // the sheet exists.
    live_.setStationFiller([this](Slot &slot) { fillFromDirectory(slot); });
    connect(&stations_, &directory::Directory::answeringAgain, this, &SheetRows::lookUpUnansweredAgain);
    // A server that was gone (not only slow) answers again when the round's
    // writes get through once more.
    connect(&live_, &LiveRound::saveNoticeChanged, this, [this](const QString &notice) {
        if (notice.isEmpty() && !unansweredCalls_.isEmpty())
            lookUpUnansweredAgain();
    });
    connect(&live_, &LiveRound::slotChanged, this, [this](int row) {
        // The row is checked before it indexes the round's array; a number outside the sheet is
        // ignored.
        if (row >= 0 && row < RoundSheet::Rows)
            sheet_.showRow(row, live_.round().rows[row]);
    });
    // Nothing typed before a move goes along with it.
    connect(&live_, &LiveRound::movingToRound, &sheet_, &RoundSheet::releaseFocus);
    connect(&live_, &LiveRound::roundShown, this, [this] {
        sheet_.setLiveRoundShown(live_.showsLiveRound());
        sheet_.showRound(live_.round());
    });
    // The mode can change without a roundShown, so the sheet is told here as well.
    connect(&live_, &LiveRound::modeChanged, this, [this] { sheet_.setLiveRoundShown(live_.showsLiveRound()); });
    // What the user asks of a row goes to the live round; what it answers is
    // shown back.
    connect(&sheet_, &RoundSheet::slotEditRequested, this,
            [this](int row, SlotField field, const QString &text) { live_.editSlot(row, field, text); });
    connect(&sheet_, &RoundSheet::emptyRequested, this, [this](int row) { live_.emptySlot(row); });
    connect(&sheet_, &RoundSheet::rowLeft, this, &SheetRows::rowFieldLeft);
    connect(&sheet_, &RoundSheet::callDoubleClicked, this, &SheetRows::callDoubleClicked);
    connect(&sheet_, &RoundSheet::nameDoubleClicked, this, &SheetRows::nameDoubleClicked);
}

// A found station overwrites name, place and remark, even with empty texts, because they belong to
// the call just placed. A call that is not found clears those three and leaves the distance as it
// is. Compare lookUpUnansweredAgain, which fills empty fields only.
void SheetRows::fillFromDirectory(Slot &slot)
{
    const directory::StationLookup station = stations_.lookUpCall(slot.call);
    if (station.unanswered) {
        // What was typed stays; the details follow once the server answers.
        if (!unansweredCalls_.contains(slot.call))
            unansweredCalls_.append(slot.call);
        return;
    }
    if (!station.found) {
        slot.name.clear();
        slot.qth.clear();
        slot.remark.clear();
        emit stationNotFound(slot.call);
        return;
    }
    const StationDetails details = detailsOf(slot.call, station);
    slot.name = details.naam;
    slot.qth = details.qth;
    slot.remark = details.remark;
    // An empty distance means it could not be worked out; the slot then keeps the one it has.
    if (!details.distance.isEmpty())
        slot.distance = details.distance;
}

StationDetails SheetRows::detailsOf(const QString &call, const directory::StationLookup &station)
{
    StationDetails details{call, station.naam, station.qth.toUpper(), QString(),
                           call == QLatin1String("QQ1MAK") ? QStringLiteral("Maker van deze app.")
                                                           : station.byzonderheden};
    // The distance is worked out through the shared locator panel: the grid goes into its second
    // box before calculate(), and the result is read from its label only on success. The panel
    // keeps this station's grid afterwards.
    distances_.txtLoc[1] = station.grid.trimmed();
    if (distances_.calculate())
        details.distance = distances_.labDistance;
    return details;
}

void SheetRows::lookUpUnansweredAgain()
{
    // The list is emptied first and the loop runs over the copy, so calls that fail again can be
    // appended without disturbing it. With two calls waiting and only the second still unanswered,
    // the list ends with just that second call.
    const QStringList calls = std::exchange(unansweredCalls_, {});
    for (const QString &call : calls) {
        const directory::StationLookup station = stations_.lookUpCall(call);
        if (station.unanswered)
            unansweredCalls_.append(call);
        else if (station.found && live_.mode() == LiveRound::Mode::Entry)
            fillEmptyFieldsOfRow(live_, detailsOf(call, station));
        else if (!station.found)
            emit stationNotFound(call);
    }
}

void SheetRows::rowFieldLeft(int row)
{
    // Leaving a field while the sheet's isShowing() holds is not passed on as an action of the
    // user.
    if (!sheet_.isShowing())
        live_.leaveRow(row);
}

// The double-clicks read the round the sheet shows.
void SheetRows::callDoubleClicked(int row)
{
    if (row < 0 || row >= RoundSheet::Rows)
        return;
    const QString call = live_.round().rows[row].call;
    if (call.isEmpty())
        return;
    // Asked for at each double-click, so a changed address is used from the next one on.
    const QString base = callPageAddress_();
    directory::openLookup(base, directory::callPageAddress(base, call));
}

void SheetRows::nameDoubleClicked(int row)
{
    if (row < 0 || row >= RoundSheet::Rows)
        return;
    // Copies: the round may change while the station window is open.
    const QString name = live_.round().rows[row].name;
    const QString call = live_.round().rows[row].call;
    if (name.isEmpty() || !openStationWindow_)
        return;
    openStationWindow_(row, name, call);
}

} // namespace ronde
