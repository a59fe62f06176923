/*
 * Fills the labels of the distance calculator from two locator texts.
 */
#include "geo/locatorpanel.h"

#include "geo/coordinatetext.h"
#include "geo/locator.h"

namespace geo {

bool LocatorPanel::calculate()
{
    // LocatorToLatLong turns an invalid text into the point 0, 0, which would show as a real
    // place.
    if (!IsValidLocator(txtLoc[0]) || !IsValidLocator(txtLoc[1]))
        return false;
    std::array<GeoPoint, 2> points;
    for (int i = 0; i < 2; ++i) {
        points[i] = LocatorToLatLong(txtLoc[i]);
        labLat[i] = coordinateText(points[i].latitude);
        labLong[i] = coordinateText(points[i].longitude);
    }
    labDistance = shownDistance(DistanceKm(points[0], points[1]));
    return true;
}

} // namespace geo
