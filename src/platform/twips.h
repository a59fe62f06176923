#pragma once

#include <QFont>
#include <QRect>
#include <QtGlobal>

namespace platform {

// Positions and sizes are designed in twips (1440 per inch). The toolkit's
// logical pixels are 1/96 inch and already follow the screen's scaling.
inline int tw(int twips) { return qRound(twips / 15.0); }
inline QRect twRect(int left, int top, int width, int height)
{
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

// The program's font: Verdana (or the metric-compatible font that
// fontconfig puts in its place) at the given point size.
inline QFont verdana(double points, bool bold = false)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace platform
