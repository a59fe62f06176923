#pragma once

#include "round/roundvalue.h"

#include <QColor>
#include <QGroupBox>
#include <QRect>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ronde {

// The round sheet: the frame "Deelnemers" with its column headings and the
// 30 rows (row number, call, name, QTH, distance, remark, "Beurt", "Weg",
// "Luisteren"), each control named as the form names it (Text1_0 …). It
// owns these controls: it shows a round value, and turns what the user does
// with a row into signals that say what was asked for (an edit, a row left,
// a slot to empty, a turn, a mark, a double-click). The parts that turn
// those into requests to the live round (SheetRows, TurnsAndMarks) and the
// main window listen to the signals; none of them holds a row's control.
// Setting the controls while showing a value raises no signal.
class RoundSheet : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int Rows = SlotCount;

    explicit RoundSheet(QWidget *parent);

    // The load step: row numbers and marks at their tops, distances empty.
    void layOutRows();
    // Shows one row of a round: texts, marks, the turn caption, the check-in
    // time as the call box's tool tip, and which boxes take input.
    void showRow(int row, const Slot &slot);
    void showRound(const RoundValue &round);
    bool isShowing() const { return showing_; }
    // Following another seat's round: no box takes typing, no button or mark reacts.
    void setReadOnlySheet(bool readOnly);
    // The call boxes take typing only while a check-in may be made.
    void setCallBoxesReadOnly(bool readOnly);
    // Takes the focus out of the call boxes (after a move to another round).
    void releaseCallFocus();
    // Before a move to another round: no box, button or mark of the sheet
    // keeps the focus, so no key typed after the move edits the round shown
    // then, and no box disabled by the move hands the focus to a neighbour.
    // Leaving a box this way runs no row rule (the round is already moving).
    void releaseFocus();
    // Whether the sheet shows the live round. A stored round shows its
    // distance boxes blank: they take no keys and no focus then; its turn
    // buttons and "Weg" marks show its own turns and marks, read-only.
    void setLiveRoundShown(bool live);
    // A key pressed before a move never empties a slot after it.
    void forgetPressedKeys();
    // A box disabled by a move hands the focus on; it must not end up in a
    // call box it was not in before (focusBefore), where the next key would
    // empty a slot.
    void keepFocusOffCallBoxes(const QWidget *focusBefore);

    // Colours follow the events, not the value: the row given the turn, a
    // marked row faded (its distance box and turn button keep their colour),
    // every row plain again when a round begins.
    static QColor activeRowColour();
    void colourActiveRow(int row);
    void fadeMarkedRow(int row);
    void clearRowColours();

    // Where a row's call box and turn button stand in the sheet, for keeping
    // them in view on a scrolled sheet.
    QRect callBoxArea(int row) const;
    QRect turnButtonArea(int row) const;
    // The row the next call goes to and the two newest rows above it (the
    // last three rows of a full round), in screen coordinates.
    QRect newestRowsOnScreen() const;

signals:
    // The user changed a box of a row (typed, or set by code acting for the user).
    void slotEditRequested(int row, ronde::SlotField field, const QString &text);
    // The focus left the name, QTH, distance or remark box of a row.
    void rowLeft(int row);
    // A key pressed and released in a filled call box that asks to empty its slot.
    void emptyRequested(int row);
    void turnRequested(int row);
    // A "Weg" (away) or "Luisteren" mark was clicked on or off.
    void markRequested(int row, bool away, bool on);
    void callDoubleClicked(int row);
    void nameDoubleClicked(int row);

private:
    static void showText(QLineEdit *box, const QString &text);
    void watchRow(int row);
    void callKeyReleased(int row, int key, Qt::KeyboardModifiers modifiers);
    // The call, name, QTH, distance and remark boxes and the turn button of a row.
    std::array<QWidget *, 6> rowColouredControls(int row) const;
    std::array<QLabel *, Rows> number_{};        // Label6
    std::array<QLineEdit *, Rows> call_{};       // Text1
    std::array<QLineEdit *, Rows> name_{};       // Text2
    std::array<QLineEdit *, Rows> qth_{};        // Text3
    std::array<QLineEdit *, Rows> remark_{};     // Text4
    std::array<QLineEdit *, Rows> distance_{};   // Text5
    std::array<QPushButton *, Rows> turn_{};     // cmdBeurt
    std::array<QCheckBox *, Rows> away_{};       // Check1
    std::array<QCheckBox *, Rows> listening_{};  // Check2
    std::array<int, Rows> pressedKey_{};         // the key last pressed in each call box
    bool showing_ = false;
    bool readOnlySheet_ = false;
    bool liveShown_ = true;
    void applyReadOnlyRules();
};

} // namespace ronde
