#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenuBar;

namespace platform {

// The walk along a menu bar from the keyboard past titles without a menu of
// their own ("Ronde Tijd", "HAM-lijst", "Help"): from an open menu the arrow
// keys light such a title, and the toolkit would then leave the keyboard with
// the window. While such a title is lit by the keyboard:
// - Left and Right go on to the previous or next title (round the ends),
//   opening it when it has a menu;
// - Enter, Return or Space carries out the lit title, as a click does;
// - a title's underlined letter (with or without Alt) picks that title;
// - Escape leaves the bar; Up and Down do nothing;
// - any other key leaves the bar and does what it does in the window.
// A mouse click or another window ends the walk as well.
class MenuBarWalk : public QObject {
    Q_OBJECT

public:
    explicit MenuBarWalk(QMenuBar &bar);

    // Lights the title as the keyboard's (the F10 key on a bar whose first
    // title has no menu, say); a title with a menu is opened.
    void light(QAction *title);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool walking() const;
    void leave();
    // The next visible, enabled title in this direction, round the ends.
    QAction *neighbour(QAction *from, int step) const;
    QAction *titleWithLetter(QChar letter) const;
    void pick(QAction *title);

    QPointer<QMenuBar> bar_;
    bool walking_ = false;
};

} // namespace platform
