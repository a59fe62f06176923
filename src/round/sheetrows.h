#pragma once

#include <QObject>
#include <array>

namespace app {
class frmMain;
}

namespace ronde {

// The rules that keep the rows of the round sheet consistent: the change
// rule of a call box (filling a row from the station directory), emptying a
// row from its call box, the empty-call rule, the place in capitals, the
// double-clicks on call and name, and "wis".
class SheetRows : public QObject {
    Q_OBJECT
public:
    explicit SheetRows(app::frmMain &main);

    void callChanged(int row);
    // The distance the change rule last computed for a row ("" when none).
    QString lastComputedDistance(int row) const { return computedDistance_.at(row); }
    void callKeyPressed(int row, int key);
    void callKeyReleased(int row, int key, Qt::KeyboardModifiers modifiers);
    void rowFieldLeft(int row);
    void qthChanged(int row);
    void callDoubleClicked(int row);
    void nameDoubleClicked(int row);
    void notesClicked();
    void wisClicked();

private:
    void emptyRowFields(int row);
    app::frmMain &main_;
    std::array<QString, 30> computedDistance_;
    std::array<int, 30> pressedKey_{};
};

} // namespace ronde
