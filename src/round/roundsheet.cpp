/*
 * Builds the controls of the participants' sheet, copies round values into them and turns the
 * user's changes into signals; it alters no round itself. Both directions go through the same
 * boxes, so they share the flag showing_: showRow, layOutRows and releaseFocus raise it, and the
 * handlers set up in watchRow stay silent while it is up. What a row accepts is settled in two
 * independent ways: showRow enables or disables controls by the row's marks, while
 * applyReadOnlyRules sets read-only and focus behaviour by the kind of round shown. The row
 * colours are a third state, changed only by the colour methods.
 */
#include "round/roundsheet.h"

#include "output/roundprintout.h"
#include "platform/fixedcolours.h"
#include "platform/formcontrols.h"
#include "platform/eventhooks.h"
#include "platform/twips.h"
#include "round/roundrules.h"
#include "round/sheetaccessibility.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace ronde {

using platform::tw;
using platform::twRect;

namespace {

// The frame's top left in window coordinates: the rows are given in window
// coordinates, as the form has them.
constexpr int SheetLeft = 60;
constexpr int SheetTop = 1230;

// Turns window coordinates into coordinates inside the frame. The first call box, given at 560,
// 1680, lands at 500, 450 within the sheet, still in twips until twRect converts it.
QRect inSheet(int left, int top, int width, int height)
{
    return twRect(left - SheetLeft, top - SheetTop, width, height);
}

QString indexed(const char *name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

// The text stays readable on the yellow row in a dark palette too.
void setBackground(QWidget *widget, const QColor &colour)
{
    platform::setBackgroundKeepingTextReadable(widget, colour);
}

// The system's window background, or the light one a red callsign needs.
QColor windowBackground(const QWidget *widget)
{
    return platform::restingBackground(widget);
}

QRect onScreen(const QWidget *control)
{
    return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
}

// Ctrl+Z in a box with nothing of its own to undo goes to the window's
// "Ongedaan maken" (a removal taken back), not to the box.
class UndoPassesOn : public QObject {
public:
    // The box is the filter's parent, so the filter goes when the box goes and the caller need not
    // keep the pointer.
    explicit UndoPassesOn(QLineEdit *box) : QObject(box), box_(box) { box->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt sends ShortcutOverride before it looks for a matching shortcut, and a line edit that
        // accepts it keeps the key for itself.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Undo) || box_->isUndoAvailable())
            return false;
        // Left unaccepted and kept from the box, the key goes on to the shortcuts. While the box
        // has typing of its own to undo, the test above lets the box have it instead.
        event->ignore();
        return true;
    }

private:
    QLineEdit *box_;
};

} // namespace

RoundSheet::RoundSheet(QWidget *parent) : QGroupBox(QStringLiteral("Deelnemers"), parent)
{
    setObjectName(QStringLiteral("Frame1"));
    setGeometry(twRect(SheetLeft, SheetTop, 18480, 12560 - SheetTop));

    platform::formLabel(this, QStringLiteral("lblHeadCall"), QStringLiteral("Call"), inSheet(600, 1400, 1800, 260));
    platform::formLabel(this, QStringLiteral("lblHeadNaam"), QStringLiteral("Naam"), inSheet(2520, 1400, 2700, 260));
    platform::formLabel(this, QStringLiteral("lblHeadQth"), QStringLiteral("QTH"), inSheet(5340, 1400, 2400, 260));
    platform::formLabel(this, QStringLiteral("lblHeadKm"), QStringLiteral("Km <->"), inSheet(7820, 1400, 900, 260),
          Qt::AlignRight | Qt::AlignVCenter);
    platform::formLabel(this, QStringLiteral("lblHeadOnderwerp"), QStringLiteral("Gespreks onderwerp / opmerking"),
          inSheet(8780, 1400, 6200, 260));

    // Rows are 360 twips apart and the boxes 375 high, so neighbouring boxes overlap by 15. The
    // thirtieth row starts at 1680 + 360 * 29 = 12120 and its boxes end at 12495, just above the
    // frame's bottom at 12560; more rows or a larger step need a taller frame.
    for (int k = 0; k < Rows; ++k) {
        const int top = 1680 + 360 * k;
        number_[k] = platform::formLabel(this, indexed("Label6", k), k < 9 ? QStringLiteral(" %1").arg(k + 1) : QString::number(k + 1),
                           inSheet(150, top, 380, 300));
        call_[k] = platform::formLineEdit(this, indexed("Text1", k), inSheet(560, top, 1900, 375));
        call_[k]->setFont(platform::verdana(11.25, true));
        platform::setFixedTextColour(call_[k], QColor(192, 0, 0));
        call_[k]->setCursor(Qt::PointingHandCursor);
        name_[k] = platform::formLineEdit(this, indexed("Text2", k), inSheet(2480, top, 2820, 375), true);
        qth_[k] = platform::formLineEdit(this, indexed("Text3", k), inSheet(5320, top, 2480, 375));
        distance_[k] = platform::formLineEdit(this, indexed("Text5", k), inSheet(7820, top, 900, 375));
        distance_[k]->setAlignment(Qt::AlignRight);
        remark_[k] = platform::formLineEdit(this, indexed("Text4", k), inSheet(8740, top, 6280, 375));
        turn_[k] = new QPushButton(QStringLiteral("Beurt"), this);
        turn_[k]->setObjectName(indexed("cmdBeurt", k));
        turn_[k]->setGeometry(inSheet(15040, top, 1300, 375));
        // Keeps Enter from pressing a turn button if the sheet stands in a dialog.
        turn_[k]->setAutoDefault(false);
        away_[k] = new QCheckBox(QStringLiteral("Weg"), this);
        away_[k]->setObjectName(indexed("Check1", k));
        away_[k]->setGeometry(inSheet(16420, top + 80, 780, 280));
        listening_[k] = new QCheckBox(QStringLiteral("Luisteren"), this);
        listening_[k]->setObjectName(indexed("Check2", k));
        listening_[k]->setGeometry(inSheet(17220, top + 40, 1280, 300));
        // Comes last in the loop, because it connects to every input control of the row and these
        // must exist by then.
        watchRow(k);
    }
    nameSheetForScreenReaders(*this);
}

void RoundSheet::watchRow(int row)
{
    // A box changed by the user (or by code acting for the user) is an
    // edit; the sheet showing a value is none.
    const auto edited = [this, row](SlotField field) {
        return [this, row, field](const QString &text) {
            if (!showing_)
                emit slotEditRequested(row, field, text);
        };
    };
    // textChanged also fires on setText, unlike textEdited. That lets code acting for the user
    // make an edit, and it is why showing a value has to raise showing_ first.
    connect(call_[row], &QLineEdit::textChanged, this, edited(SlotField::Call));
    connect(name_[row], &QLineEdit::textChanged, this, edited(SlotField::Name));
    connect(qth_[row], &QLineEdit::textChanged, this, edited(SlotField::Qth));
    connect(remark_[row], &QLineEdit::textChanged, this, edited(SlotField::Remark));
    connect(distance_[row], &QLineEdit::textChanged, this, edited(SlotField::Distance));
    platform::onKeyPress(call_[row], [this, row](QKeyEvent *event) {
        pressedKey_[row] = event->key();
        return false;
    });
    platform::onKeyRelease(call_[row], [this, row](QKeyEvent *event) {
        // A key held down sends repeated releases; only the real one at the end counts, so holding
        // a key asks at most once.
        if (!event->isAutoRepeat())
            callKeyReleased(row, event->key(), event->modifiers());
        return false;
    });
    for (QLineEdit *box : {call_[row], name_[row], qth_[row], remark_[row], distance_[row]})
        new UndoPassesOn(box);
    platform::onDoubleClick(call_[row], [this, row] { emit callDoubleClicked(row); });
    platform::onDoubleClick(name_[row], [this, row] { emit nameDoubleClicked(row); });
    // The call box is left out: leaving it emits no rowLeft. The flag matters here too, since
    // showRow may disable the box that has the focus, and that loss of focus is not the user
    // leaving the row.
    for (QLineEdit *box : {name_[row], qth_[row], remark_[row], distance_[row]})
        platform::onFocusOut(box, [this, row] {
            if (!showing_)
                emit rowLeft(row);
        });
    // Needs no check of showing_, as setting a button's caption or enabled state does not emit
    // clicked. The marks below do need it: setChecked emits toggled whenever the state changes.
    connect(turn_[row], &QPushButton::clicked, this, [this, row] { emit turnRequested(row); });
    connect(away_[row], &QCheckBox::toggled, this, [this, row](bool on) {
        if (!showing_)
            emit markRequested(row, true, on);
    });
    connect(listening_[row], &QCheckBox::toggled, this, [this, row](bool on) {
        if (!showing_)
            emit markRequested(row, false, on);
    });
}

void RoundSheet::callKeyReleased(int row, int key, Qt::KeyboardModifiers modifiers)
{
    // Only a key pressed and released here empties the slot, and not the keys
    // that move the focus or start a shortcut.
    const bool pressedHere = pressedKey_[row] == key;
    // Cleared before any test, so one press serves for one release at most, also when the release
    // is turned down below.
    pressedKey_[row] = 0;
    QLineEdit *call = call_[row];
    if (!pressedHere || !call->hasFocus() || !keyEmptiesSlot(key, modifiers) || call->text().isEmpty())
        return;
    emit emptyRequested(row);
}

void RoundSheet::forgetPressedKeys()
{
    // With the record gone, the release of a key still held down during the move no longer matches
    // a press in callKeyReleased.
    pressedKey_.fill(0);
}

void RoundSheet::layOutRows()
{
    // The old value is put back at the end instead of false, so a call made while the sheet is
    // already showing something does not lift the guard too early.
    const bool before = showing_;
    showing_ = true;
    for (int k = 0; k < Rows; ++k) {
        // For the first row this is 1720. The row number moves there from 1680, to sit lower
        // beside its box, while the marks get the tops the constructor gave them: 1720 for
        // "Luisteren" and 1760 for "Weg".
        const int rowLabelTop = 1360 + 360 * (k + 1);
        number_[k]->move(number_[k]->x(), tw(rowLabelTop - SheetTop));
        listening_[k]->move(listening_[k]->x(), tw(rowLabelTop - SheetTop));
        away_[k]->move(away_[k]->x(), tw(rowLabelTop + 40 - SheetTop));
        distance_[k]->clear();
    }
    showing_ = before;
}

void RoundSheet::showText(QLineEdit *box, const QString &text)
{
    // Setting even the same text would clear the box's undo history and selection, so an unchanged
    // box is left alone. This matters when an edit comes back from the round to the box being
    // typed in.
    if (box->text() == text)
        return;
    // The cursor stays where it was while the box is typed in.
    const int cursor = box->cursorPosition();
    box->setText(text);
    // setText puts the cursor at the end. A cursor at 5 goes back to 5, or to 3 when the new text
    // has only three characters.
    if (box->hasFocus())
        box->setCursorPosition(std::min(cursor, int(text.size())));
}

void RoundSheet::showRow(int row, const Slot &slot)
{
    if (row < 0 || row >= Rows)
        return;
    const bool before = showing_;
    showing_ = true;
    showText(call_[row], slot.call);
    showText(name_[row], slot.name);
    showText(qth_[row], slot.qth);
    showText(distance_[row], slot.distance);
    showText(remark_[row], slot.remark);
    call_[row]->setToolTip(checkInTip(slot.checkInTime));
    away_[row]->setChecked(slot.away);
    listening_[row]->setChecked(slot.listening);
    // A marked row is locked; the marks exclude each other.
    for (QLineEdit *box : {call_[row], name_[row], qth_[row], remark_[row]})
        box->setEnabled(!slot.isLocked());
    turn_[row]->setEnabled(!slot.isLocked());
    // Each mark depends on the other one only, so a row marked "Weg" can still be unmarked by its
    // own box. The distance box is not among those locked above and stays enabled in a marked row.
    away_[row]->setEnabled(!slot.listening);
    listening_[row]->setEnabled(!slot.away);
    turn_[row]->setText(turnCaption(slot.turns));
    // Bold shows that the row has had a turn; the test works both ways, so a row shown with no
    // turns goes back to normal weight.
    if (turn_[row]->font().bold() != (slot.turns > 0)) {
        QFont font = turn_[row]->font();
        font.setBold(slot.turns > 0);
        turn_[row]->setFont(font);
    }
    showing_ = before;
}

void RoundSheet::showRound(const RoundValue &round)
{
    // Each showRow raises and restores showing_ for itself, so isShowing() is true between rows
    // only if the caller's context had raised it.
    for (int row = 0; row < Rows; ++row)
        showRow(row, round.rows[row]);
}

void RoundSheet::setReadOnlySheet(bool readOnly)
{
    readOnlySheet_ = readOnly;
    applyReadOnlyRules();
}

void RoundSheet::setLiveRoundShown(bool live)
{
    if (live == liveShown_)
        return;
    liveShown_ = live;
    applyReadOnlyRules();
}

// On a live round of this seat everything here takes input. On a stored round the name, QTH and
// remark boxes and "Luisteren" still do, but distance, turn and "Weg" do not. On a read-only sheet
// nothing does. The call boxes are not handled here but in setCallBoxesReadOnly.
void RoundSheet::applyReadOnlyRules()
{
    // A button or mark that only shows takes no click and no focus.
    const auto showOnly = [](QWidget *control, bool only) {
        // Used instead of disabling, so the control keeps its normal look and showRow's enabled
        // state is not overwritten.
        control->setAttribute(Qt::WA_TransparentForMouseEvents, only);
        control->setFocusPolicy(only ? Qt::NoFocus : Qt::StrongFocus);
        // A new focus policy does not take away focus already held, and a focused button would
        // still answer the space bar.
        if (only && control->hasFocus())
            control->clearFocus();
    };
    const bool turnsOnly = readOnlySheet_ || !liveShown_;
    for (int k = 0; k < Rows; ++k) {
        for (QLineEdit *box : {name_[k], qth_[k], remark_[k]})
            box->setReadOnly(readOnlySheet_);
        distance_[k]->setReadOnly(turnsOnly);
        // Depends on the live round alone: on a followed live round the distance box can be
        // entered to read or copy, though not typed in.
        distance_[k]->setFocusPolicy(liveShown_ ? Qt::StrongFocus : Qt::NoFocus);
        if (!liveShown_ && distance_[k]->hasFocus())
            distance_[k]->clearFocus();
        showOnly(turn_[k], turnsOnly);
        showOnly(away_[k], turnsOnly);
        showOnly(listening_[k], readOnlySheet_);
    }
}

void RoundSheet::releaseFocus()
{
    QWidget *focus = window()->focusWidget();
    if (!focus || !isAncestorOf(focus))
        return;
    const bool before = showing_;
    // Keeps the focus-out handler from emitting rowLeft for the box being left.
    showing_ = true;
    focus->clearFocus();
    showing_ = before;
}

void RoundSheet::setCallBoxesReadOnly(bool readOnly)
{
    for (QLineEdit *box : call_)
        box->setReadOnly(readOnly);
}

void RoundSheet::releaseCallFocus()
{
    // The window's own focus child counts, also while another window is active.
    QWidget *focus = window()->focusWidget();
    for (QLineEdit *call : call_)
        if (focus == call)
            call->clearFocus();
}

void RoundSheet::keepFocusOffCallBoxes(const QWidget *focusBefore)
{
    QWidget *focus = QApplication::focusWidget();
    for (QLineEdit *call : call_) {
        // A call box that already had the focus keeps it, so someone busy in it is not
        // interrupted.
        if (focus == call && focusBefore != call) {
            call->clearFocus();
            return;
        }
    }
}

std::array<QWidget *, 6> RoundSheet::rowColouredControls(int row) const
{
    return {call_[row], name_[row], qth_[row], distance_[row], remark_[row], turn_[row]};
}

QColor RoundSheet::activeRowColour()
{
    return QColor(255, 255, 192);
}

void RoundSheet::clearRowColours()
{
    for (int row = 0; row < Rows; ++row)
        for (QWidget *w : rowColouredControls(row))
            setBackground(w, windowBackground(w));
}

void RoundSheet::colourActiveRow(int row)
{
    // Clearing first keeps a single row highlighted, and also removes the colour that
    // fadeMarkedRow leaves on a row's distance box and turn button.
    clearRowColours();
    for (QWidget *w : rowColouredControls(row))
        setBackground(w, activeRowColour());
}

void RoundSheet::fadeMarkedRow(int row)
{
    for (QLineEdit *box : {call_[row], name_[row], qth_[row], remark_[row]})
        setBackground(box, windowBackground(box));
}

QRect RoundSheet::callBoxArea(int row) const
{
    return call_[row]->geometry();
}

QRect RoundSheet::turnButtonArea(int row) const
{
    return turn_[row]->geometry();
}

QRect RoundSheet::newestRowsOnScreen() const
{
    int next = Rows;   // the row the next call goes to; Rows when the round is full
    for (int row = 0; row < Rows; ++row) {
        // The first empty call box counts, even when rows below it are filled.
        if (call_[row]->text().isEmpty()) {
            next = row;
            break;
        }
    }
    QRect rows;
    // With five calls from the top, next is 5 and rows 3 to 5 are joined; on an empty sheet it is
    // row 0 alone. On a full sheet next is 30, and the upper limit keeps the index within the
    // arrays. Joining the call box with the "Luisteren" mark spans the row's width.
    for (int row = std::max(0, next - 2); row <= std::min(next, Rows - 1); ++row)
        rows = rows.united(onScreen(call_[row])).united(onScreen(listening_[row]));
    return rows;
}

} // namespace ronde
