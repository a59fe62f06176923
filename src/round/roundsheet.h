#pragma once

#include "round/roundvalue.h"

#include <QGroupBox>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace output {
struct SlotLine;
}

namespace ronde {

// The round sheet: the frame "Deelnemers" with its column headings and the
// 30 rows (row number, call, name, QTH, distance, remark, "Beurt", "Weg",
// "Luisteren"), each control named as the form names it (Text1_0 …). It
// shows a round value; what the user does with a row is turned into requests
// by its parts (SheetRows, TurnsAndMarks), which reach the rows through the
// accessors below.
class RoundSheet : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int Rows = SlotCount;

    explicit RoundSheet(QWidget *parent);

    // The load step: row numbers and marks at their tops, distances empty.
    void layOutRows();
    // Shows one row of a round: texts, marks, the turn caption and which
    // boxes take input. Setting the boxes here is not a user's change.
    void showRow(int row, const Slot &slot);
    void showRound(const RoundValue &round);
    bool isShowing() const { return showing_; }
    // Following another seat's round: no box takes typing, no button or mark reacts.
    void setReadOnlySheet(bool readOnly);
    // Takes the focus out of the call boxes (after a move to another round).
    void releaseCallFocus();
    // The participant lines of the printout, as the sheet shows them.
    std::array<output::SlotLine, Rows> printLines() const;

    QLineEdit *callBox(int row) const { return call_[row]; }
    QLineEdit *nameBox(int row) const { return name_[row]; }
    QLineEdit *qthBox(int row) const { return qth_[row]; }
    QLineEdit *remarkBox(int row) const { return remark_[row]; }
    QLineEdit *distanceBox(int row) const { return distance_[row]; }
    QPushButton *turnButton(int row) const { return turn_[row]; }
    QCheckBox *awayBox(int row) const { return away_[row]; }
    QCheckBox *listeningBox(int row) const { return listening_[row]; }
    const std::array<QLineEdit *, Rows> &callBoxes() const { return call_; }
    // The call, name, QTH, distance and remark boxes and the turn button of a row.
    std::array<QWidget *, 6> rowColouredControls(int row) const;

private:
    static void showText(QLineEdit *box, const QString &text);
    std::array<QLabel *, Rows> number_{};        // Label6
    std::array<QLineEdit *, Rows> call_{};       // Text1
    std::array<QLineEdit *, Rows> name_{};       // Text2
    std::array<QLineEdit *, Rows> qth_{};        // Text3
    std::array<QLineEdit *, Rows> remark_{};     // Text4
    std::array<QLineEdit *, Rows> distance_{};   // Text5
    std::array<QPushButton *, Rows> turn_{};     // cmdBeurt
    std::array<QCheckBox *, Rows> away_{};       // Check1
    std::array<QCheckBox *, Rows> listening_{};  // Check2
    bool showing_ = false;
};

} // namespace ronde
