#pragma once

#include "round/roundvalue.h"

#include <QObject>
#include <array>

class QLineEdit;

namespace app {
class frmMain;
}

namespace ronde {

// The rows of the round sheet: they show the live round's value and turn
// every change of a box into a request to it (emptying a row from its call
// box, edits, the empty-call rule when a row is left, "wis"); the change
// rule's directory look-up; the double-clicks on call and name.
class SheetRows : public QObject {
    Q_OBJECT
public:
    explicit SheetRows(app::frmMain &main);

    // The change rule's look-up: name, place, remark and distance of a slot
    // whose call was just placed.
    void fillFromDirectory(Slot &slot);
    // Shows a row, or all rows, of the live round's value.
    void showRow(int row);
    void showRound();
    void callKeyPressed(int row, int key);
    void callKeyReleased(int row, int key, Qt::KeyboardModifiers modifiers);
    // A key pressed before a move never empties a slot after it.
    void forgetPressedKeys();
    void rowFieldLeft(int row);
    void callDoubleClicked(int row);
    void nameDoubleClicked(int row);
    void notesClicked();
    void wisClicked();

private:
    static void showText(QLineEdit *box, const QString &text);
    app::frmMain &main_;
    std::array<int, 30> pressedKey_{};
    bool showing_ = false;   // boxes set from the value are no requests
};

} // namespace ronde
