#include "geo/locator.h"

#include <cmath>

namespace geo {

namespace {

const double Pi = 4.0 * std::atan(1.0);

// Only ASCII letters are folded: a locator is plain ASCII, and a full
// Unicode fold would let e.g. the dotless i pass as "I".
ushort upperCode(const QString &text, int position)
{
    if (position >= text.size())
        return 0;
    const ushort code = text.at(position).unicode();
    return (code >= 'a' && code <= 'z') ? ushort(code - 'a' + 'A') : code;
}

bool inRange(const QString &text, int position, char first, char last)
{
    const ushort code = upperCode(text, position);
    return code >= ushort(first) && code <= ushort(last);
}

double radians(double degrees) { return degrees * Pi / 180.0; }

} // namespace

bool IsValidLocator(const QString &text)
{
    return inRange(text, 0, 'A', 'R') && inRange(text, 1, 'A', 'R')
        && inRange(text, 4, 'A', 'X') && inRange(text, 5, 'A', 'X')
        && inRange(text, 2, '0', '9') && inRange(text, 3, '0', '9');
}

GeoPoint LocatorToLatLong(const QString &text)
{
    if (!IsValidLocator(text))
        return {};
    auto code = [&text](int position) { return int(upperCode(text, position)); };

    // Whole degrees of the subsquare's south-west corner, then the
    // subsquare fraction, then half a subsquare to reach its centre.
    GeoPoint point;
    point.longitude = (code(0) - 'A') * 20 - 180 + (code(2) - '0') * 2;
    point.longitude += (code(4) - 'A') / 12.0;
    point.longitude += 2.5 / 60.0;
    point.latitude = (code(1) - 'A') * 10 - 90 + (code(3) - '0');
    point.latitude += (code(5) - 'A') / 24.0;
    point.latitude += 1.25 / 60.0;
    return point;
}

double ArcCos(double x)
{
    if (1.0 - x * x > 0.0)
        return (std::atan(-x / std::sqrt(1.0 - x * x)) + 2.0 * std::atan(1.0)) * 180.0 / Pi;
    return x < 0.0 ? 180.0 : 0.0;
}

double DistanceKm(const GeoPoint &p0, const GeoPoint &p1)
{
    const double lat0 = radians(p0.latitude);
    const double lat1 = radians(p1.latitude);
    const double lon0 = radians(p0.longitude);
    const double lon1 = radians(p1.longitude);
    const double x = std::cos(lat1) * std::cos(lat0) * std::cos(lon0 - lon1)
                   + std::sin(lat1) * std::sin(lat0);
    return ArcCos(x) * 111.2;
}

QString shownDistance(double km)
{
    double whole = std::floor(km);
    const double rest = km - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return QString::number(qint64(whole) + 1);
}

} // namespace geo
