#pragma once

#include <QString>

namespace geo {

// A place on earth in decimal degrees; north and east are positive.
struct GeoPoint {
    double latitude = 0.0;
    double longitude = 0.0;
};

// Whether the first six characters form a Maidenhead locator: two field
// letters "A" to "R", two digits, two subsquare letters "A" to "X", in
// either case. Characters after the sixth are not looked at.
bool IsValidLocator(const QString &text);

// The centre of the locator's subsquare. Only meaningful for a text that
// passes IsValidLocator; any other text gives the point 0, 0.
GeoPoint LocatorToLatLong(const QString &text);

// The angle in degrees whose cosine is x. At or beyond 1 it is 0, at or
// beyond -1 it is 180 (rounding can push the cosine sum of two identical
// or two opposite points just past the edge).
double ArcCos(double x);

// Great-circle distance, counted as 111.2 km per degree of arc.
double DistanceKm(const GeoPoint &p0, const GeoPoint &p1);

// The distance as the round sheet shows it: the nearest whole kilometre
// (halves to the even number) plus one, so two stations in the same
// subsquare show 1.
QString shownDistance(double km);

} // namespace geo
