#pragma once

#include <QChar>
#include <QString>

class QMenu;
class QMenuBar;

namespace platform {

// Menus worked from the keyboard, as on the desktop the program comes from:
// - every menu title and menu item gets an Alt letter, underlined in its
//   caption ("&" before it) and never the same as another letter of its menu;
//   the bar's titles also keep clear of the Alt keys of the window's buttons;
// - F10 opens the bar's first menu; the arrow keys go on from there along
//   every title of the bar, also those without a menu (see MenuBarWalk).
// Items added to the bar or any of its menus later (also by other parts of
// the program) get their letters as they arrive; the letters of a menu depend
// only on the items it holds, not on the order they were added in.
// Ctrl shortcuts of the items are left as they are.
void makeMenusKeyboardReady(QMenuBar &bar);

// The letter a caption prefers: the preferred letters table, else none.
// Items not in the table take the first letter of one of their words, else
// any letter of their caption, that is still free in their menu.
QChar preferredMenuLetter(const QString &caption);

// The caption as seen, without its "&" (a "&&" stays one "&").
QString withoutMenuLetter(const QString &caption);

// The caption's Alt letter in lower case, or a null QChar.
QChar menuLetterOf(const QString &caption);

} // namespace platform
