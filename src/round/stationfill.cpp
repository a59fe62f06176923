/*
 * Fills the empty fields of a row in the live round with a station's details, either for a caller
 * that already has them or when a record is written to the station set. Each value goes in through
 * editSlot, so the live round's own rules apply.
 */
#include "round/stationfill.h"

#include "geo/locatorpanel.h"
#include "round/liveround.h"
#include "round/roundvalue.h"
#include "store/recordset.h"

#include <tuple>


namespace ronde {

int fillEmptyFieldsOfRow(LiveRound &live, const StationDetails &station)
{
    // rowHolding compares letter case, and setField keeps calls in capitals, so the call is
    // brought to that form first.
    const QString call = station.call.trimmed().toUpper();
    if (call.isEmpty())
        return -1;
    const int row = rowHolding(live.round(), call);
    if (row < 0)
        return -1;
    const Slot &slot = live.round().rows[row];
    // The middle member is a reference, so each test below sees the field as it is after the edits
    // before it.
    const std::tuple<SlotField, const QString &, QString> fields[] = {
        {SlotField::Name, slot.name, station.naam},
        {SlotField::Qth, slot.qth, station.qth},
        {SlotField::Distance, slot.distance, station.distance},
        {SlotField::Remark, slot.remark, station.remark}};
    for (const auto &[field, shown, value] : fields)
        if (shown.isEmpty() && !value.isEmpty())
            live.editSlot(row, field, value);
    return row;
}

StationFill::StationFill(store::RecordSet &stations, LiveRound &live, std::function<QString()> homeGrid,
                         QObject *parent)
    : QObject(parent), stations_(stations), live_(live), homeGrid_(std::move(homeGrid))
{
    connect(&stations_, &store::RecordSet::written, this, &StationFill::stationWritten);
}

void StationFill::stationWritten()
{
    if (live_.mode() != LiveRound::Mode::Entry)
        return;
    // A panel of its own, so the grids in the shared one stay untouched. The remark is left out of
    // the details below and is therefore empty, which means it is not filled.
    geo::LocatorPanel distance;
    distance.txtLoc = {homeGrid_().trimmed(), stations_.text(QStringLiteral("grid")).trimmed()};
    fillEmptyFieldsOfRow(live_, {stations_.text(QStringLiteral("call")), stations_.text(QStringLiteral("naam")),
                                  stations_.text(QStringLiteral("qth")),
                                  distance.calculate() ? distance.labDistance : QString()});
}

} // namespace ronde
