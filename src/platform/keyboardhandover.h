#pragma once

class QWidget;

namespace platform {

// Gives the keyboard to this window at once, before another window of the
// program closes. A window manager hands it back only some milliseconds
// after the closing window is gone; keys typed in between would reach no
// window at all. On X11 the focus is set directly; everywhere the window is
// also activated the ordinary way.
void handKeyboardTo(QWidget *window);

} // namespace platform
