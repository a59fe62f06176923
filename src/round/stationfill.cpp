#include "round/stationfill.h"

#include "geo/locatorpanel.h"
#include "round/liveround.h"
#include "round/sheetrowcontrols.h"
#include "store/recordset.h"

#include <QLineEdit>
#include <QWidget>

namespace ronde {

int fillEmptyFieldsOfRow(QWidget &sheet, const StationDetails &station)
{
    const QString call = station.call.trimmed().toUpper();
    if (call.isEmpty())
        return -1;
    for (int row = 0; row < SheetRowCount; ++row) {
        QLineEdit *callBox = sheetRowControl<QLineEdit>(sheet, "Text1", row);
        if (!callBox || callBox->text() != call)
            continue;
        const std::pair<const char *, QString> fields[] = {
            {"Text2", station.naam}, {"Text3", station.qth}, {"Text5", station.distance}};
        for (const auto &[name, value] : fields) {
            QLineEdit *field = sheetRowControl<QLineEdit>(sheet, name, row);
            if (field && field->text().isEmpty() && !value.isEmpty())
                field->setText(value);
        }
        return row;
    }
    return -1;
}

StationFill::StationFill(store::RecordSet &stations, const LiveRound &live, QWidget &sheet,
                         std::function<QString()> homeGrid, QObject *parent)
    : QObject(parent), stations_(stations), live_(live), sheet_(sheet), homeGrid_(std::move(homeGrid))
{
    connect(&stations_, &store::RecordSet::written, this, &StationFill::stationWritten);
}

void StationFill::stationWritten()
{
    if (live_.mode() != LiveRound::Mode::Entry)
        return;
    geo::LocatorPanel distance;
    distance.txtLoc = {homeGrid_().trimmed(), stations_.text(QStringLiteral("grid")).trimmed()};
    fillEmptyFieldsOfRow(sheet_, {stations_.text(QStringLiteral("call")), stations_.text(QStringLiteral("naam")),
                                  stations_.text(QStringLiteral("qth")),
                                  distance.calculate() ? distance.labDistance : QString()});
}

} // namespace ronde
