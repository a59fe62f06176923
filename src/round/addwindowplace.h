#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ronde {

// Where the add window stands (its outer top left): across the middle of
// the main window, as near to the middle as it can be without covering the
// rows to keep clear, and inside the screen's free area. Where no place
// clears the rows, the side with the most room is taken.
QPoint addWindowPlace(const QRect &owner, const QRect &keepClear, const QSize &outer, const QRect &freeArea);

// The rows the controller watches while checking in, in screen
// coordinates: the row the next call goes to and the two newest rows above
// it (the last three rows of a full round), as the round sheet (Frame1)
// reports them; empty for another widget.
QRect rowsToKeepClear(const QWidget &sheet);

// Moves the add window, before it is shown, to its place over its owner.
void placeClearOfNewestRows(QWidget &addWindow, const QWidget &sheet);

} // namespace ronde
