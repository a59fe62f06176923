#pragma once

#include "round/roundvalue.h"

#include <QObject>
#include <array>
#include <functional>

class QWidget;

namespace directory {
class Directory;
}
namespace geo {
class LocatorPanel;
}

namespace ronde {

class LiveRound;
class RoundSheet;

// The rows of the round sheet at work: they show the live round's value and
// turn every change of a box into a request to it (emptying a row from its
// call box, edits, the empty-call rule when a row is left); the change
// rule's directory look-up; the double-clicks on call and name.
class SheetRows : public QObject {
    Q_OBJECT
public:
    // folder: the program folder the directory window keeps its files in;
    // callPageAddress: the callsign page a call is appended to.
    SheetRows(RoundSheet &sheet, LiveRound &live, directory::Directory &stations, geo::LocatorPanel &distances,
              QString folder, std::function<QString()> callPageAddress);

    // The change rule's look-up: name, place, remark and distance of a slot
    // whose call was just placed.
    void fillFromDirectory(Slot &slot);
    void callKeyPressed(int row, int key);
    void callKeyReleased(int row, int key, Qt::KeyboardModifiers modifiers);
    // A key pressed before a move never empties a slot after it.
    void forgetPressedKeys();
    void rowFieldLeft(int row);
    void callDoubleClicked(int row);
    void nameDoubleClicked(int row);

private:
    RoundSheet &sheet_;
    LiveRound &live_;
    directory::Directory &stations_;
    geo::LocatorPanel &distances_;
    QString folder_;
    std::function<QString()> callPageAddress_;
    std::array<int, 30> pressedKey_{};
};

} // namespace ronde
