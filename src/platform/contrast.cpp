/*
 * Computes contrast from relative luminance and uses it to choose text or background colours that
 * stay readable.
 */
#include "platform/contrast.h"

#include <QtMath>
#include <algorithm>

namespace platform {

namespace {

// Undoes the sRGB gamma for one channel from 0 to 1; luminance may only be summed from linear
// values.
double channel(double value)
{
    return value <= 0.04045 ? value / 12.92 : qPow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so argument order is irrelevant. White on black gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextOn(const QColor &background, const QColor &preferred)
{
    if (contrastRatio(preferred, background) >= ReadableContrast)
        return preferred;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // Black wins a tie.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

QColor backgroundForFixedText(const QColor &fixedText, const QColor &systemBackground)
{
    if (contrastRatio(fixedText, systemBackground) >= FixedColourContrast)
        return systemBackground;
    return QColor(255, 255, 255);
}

} // namespace platform
