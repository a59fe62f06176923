#include "round/sheetrows.h"

#include "directory/directory.h"
#include "directory/weblookup.h"
#include "geo/locatorpanel.h"
#include "round/liveround.h"
#include "round/roundsheet.h"

namespace ronde {

SheetRows::SheetRows(RoundSheet &sheet, LiveRound &live, directory::Directory &stations, geo::LocatorPanel &distances,
                     StationWindowOpener openStationWindow, std::function<QString()> callPageAddress)
    : QObject(&sheet), sheet_(sheet), live_(live), stations_(stations), distances_(distances),
      openStationWindow_(std::move(openStationWindow)), callPageAddress_(std::move(callPageAddress))
{
    live_.setStationFiller([this](Slot &slot) { fillFromDirectory(slot); });
    connect(&live_, &LiveRound::slotChanged, this, [this](int row) {
        if (row >= 0 && row < RoundSheet::Rows)
            sheet_.showRow(row, live_.round().rows[row]);
    });
    connect(&live_, &LiveRound::roundShown, this, [this] { sheet_.showRound(live_.round()); });
    // What the user asks of a row goes to the live round; what it answers is
    // shown back.
    connect(&sheet_, &RoundSheet::slotEditRequested, this,
            [this](int row, SlotField field, const QString &text) { live_.editSlot(row, field, text); });
    connect(&sheet_, &RoundSheet::emptyRequested, this, [this](int row) { live_.emptySlot(row); });
    connect(&sheet_, &RoundSheet::rowLeft, this, &SheetRows::rowFieldLeft);
    connect(&sheet_, &RoundSheet::callDoubleClicked, this, &SheetRows::callDoubleClicked);
    connect(&sheet_, &RoundSheet::nameDoubleClicked, this, &SheetRows::nameDoubleClicked);
}

void SheetRows::fillFromDirectory(Slot &slot)
{
    const directory::StationLookup station = stations_.lookUpCall(slot.call);
    if (!station.found) {
        slot.name.clear();
        slot.qth.clear();
        slot.remark.clear();
        return;
    }
    slot.name = station.naam;
    slot.qth = station.qth.toUpper();
    distances_.txtLoc[1] = station.grid.trimmed();
    slot.remark = slot.call == QLatin1String("QQ1MAK") ? QStringLiteral("Maker van deze app.") : station.byzonderheden;
    if (distances_.calculate())
        slot.distance = distances_.labDistance;
}

void SheetRows::rowFieldLeft(int row)
{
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
