#pragma once

class QKeySequence;
class QWidget;

namespace platform {

// The keyboard habits of the desktop the program comes from, for every
// window of the application:
// - Enter (Return or the keypad's Enter) on a focused command button clicks
//   it, as Space does;
// - a window's shortcuts (menu items, Alt keys of its buttons, navigator
//   keys) win over a text box's own bindings of the same Ctrl or Alt key, so
//   Ctrl+E or Ctrl+X work whichever box has the focus;
// - a focused command button shows a dotted focus mark in its text colour,
//   also before Tab has been pressed.
// Installed once on the running application (tests install it themselves).
void installKeyboardConventions();

// Whether this window answers the key combination with a shortcut of its own.
bool windowHasShortcut(const QWidget *window, const QKeySequence &keys);

} // namespace platform
