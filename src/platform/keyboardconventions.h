#pragma once

class QKeySequence;
class QMenu;
class QWidget;

namespace platform {

// The keyboard habits of the desktop the program comes from, for every
// window of the application:
// - Enter (Return or the keypad's Enter) on a focused command button clicks
//   it, as Space does;
// - a window's shortcuts (menu items, Alt keys of its buttons, navigator
//   keys) win over a text box's own bindings of the same Ctrl or Alt key, so
//   Ctrl+E or Ctrl+X work whichever box has the focus;
//   a text box's context menu then names the box's other key for that item
//   (Knippen with Shift+Del where Ctrl+X closes the program);
// - a focused command button shows a dotted focus mark in its text colour,
//   also before Tab has been pressed.
// Installed once on the running application (tests install it themselves).
void installKeyboardConventions();

// Whether this window answers the key combination with a shortcut of its own.
bool windowHasShortcut(const QWidget *window, const QKeySequence &keys);

// Where an item of a text box's context menu names a key that its window
// answers with a shortcut of its own, names the item's other standard key
// instead, or none.
void nameFreeKeysInBoxMenu(QMenu &menu, const QWidget *window);

} // namespace platform
