#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QMainWindow;
class QScrollArea;
class QWidget;

namespace app {

// The size a window's inner area gets on a screen: the designed size where
// the screen's free area (less the window frame) holds it, else as much as
// fits, with room for the scroll bar that the cut-off direction needs.
QSize fittedInnerSize(const QSize &designed, const QSize &freeArea, int scrollBarExtent);

// Puts the central widget of a fixed-size main window, its designed page, in
// a frameless scrolling area that becomes the central widget. On a screen large enough for the
// designed size the window looks and measures exactly as designed; on a
// smaller one (a laptop) the window shrinks to the screen, the page keeps
// its size and fonts and scrolls, and the control that takes the focus is
// scrolled into view. The window keeps a fixed size either way.
//
// When the page has to scroll up and down, the controls of stayInView are
// taken off the page into a status strip under it (app/statusstrip.h), one
// band per list, so they stay in view however the page is scrolled.
//
// Focus that comes back to the window (after a dialog, a message or a menu)
// does not scroll: the page stays where the user left it.
QScrollArea *fitToScreen(QMainWindow &window, const QList<QList<QWidget *>> &stayInView = {});

// Scrolls the page so the whole control shows, with room for the given
// number of pixels above and below it.
void showInView(QScrollArea &area, const QWidget *control, int roomAround = 8);
// The same for a part of a widget on the page (in the widget's coordinates).
void showInView(QScrollArea &area, const QWidget &widget, const QRect &part, int roomAround = 8);

} // namespace app
