#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace platform {

// Gives a control a fixed text colour of the design (the red callsigns, the
// blue search caption). In a dark system palette the control keeps a light
// background of its own so that the colour stays readable.
void setFixedTextColour(QWidget *widget, const QColor &colour);

// The background a row's box or button shows when nothing marks it: the
// system's window background (the colour of its boxes), or the light one
// its fixed text colour needs.
QColor restingBackground(const QWidget *widget);

// Colours a box or button (the active row's yellow) and keeps its text
// readable on that colour: its fixed colour or the system's text colour
// when that reads well, else black or white.
void setBackgroundKeepingTextReadable(QWidget *widget, const QColor &background);

} // namespace platform
