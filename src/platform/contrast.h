#pragma once

#include <QColor>

namespace platform {

// How well two colours set each other off, from 1 (the same) to 21 (black
// on white), as the web's accessibility guidelines measure it.
double contrastRatio(const QColor &a, const QColor &b);

// Plain text needs 4.5; large text and the design's own fixed colours 3.
constexpr double ReadableContrast = 4.5;
constexpr double FixedColourContrast = 3.0;

// The preferred text colour when it reads well on the background, else
// black or white, whichever reads better.
QColor readableTextOn(const QColor &background, const QColor &preferred);

// The background behind a fixed text colour: the system's own when the text
// reads on it, else white (the fixed colours were chosen on a light window).
QColor backgroundForFixedText(const QColor &fixedText, const QColor &systemBackground);

} // namespace platform
