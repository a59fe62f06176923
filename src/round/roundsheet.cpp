#include "round/roundsheet.h"

#include "output/roundprintout.h"
#include "platform/fixedcolours.h"
#include "platform/formcontrols.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ronde {

using platform::tw;
using platform::twRect;

namespace {

// The frame's top left in window coordinates: the rows are given in window
// coordinates, as the form has them.
constexpr int SheetLeft = 60;
constexpr int SheetTop = 1230;

QRect inSheet(int left, int top, int width, int height)
{
    return twRect(left - SheetLeft, top - SheetTop, width, height);
}

QString indexed(const char *name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}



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
        turn_[k]->setAutoDefault(false);
        away_[k] = new QCheckBox(QStringLiteral("Weg"), this);
        away_[k]->setObjectName(indexed("Check1", k));
        away_[k]->setGeometry(inSheet(16420, top + 80, 780, 280));
        listening_[k] = new QCheckBox(QStringLiteral("Luisteren"), this);
        listening_[k]->setObjectName(indexed("Check2", k));
        listening_[k]->setGeometry(inSheet(17220, top + 40, 1280, 300));
    }
}

void RoundSheet::layOutRows()
{
    const bool before = showing_;
    showing_ = true;
    for (int k = 0; k < Rows; ++k) {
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
    if (box->text() == text)
        return;
    // The cursor stays where it was while the box is typed in.
    const int cursor = box->cursorPosition();
    box->setText(text);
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
    away_[row]->setChecked(slot.away);
    listening_[row]->setChecked(slot.listening);
    // A marked row is locked; the marks exclude each other.
    for (QLineEdit *box : {call_[row], name_[row], qth_[row], remark_[row]})
        box->setEnabled(!slot.isLocked());
    turn_[row]->setEnabled(!slot.isLocked());
    away_[row]->setEnabled(!slot.listening);
    listening_[row]->setEnabled(!slot.away);
    turn_[row]->setText(turnCaption(slot.turns));
    if (turn_[row]->font().bold() != (slot.turns > 0)) {
        QFont font = turn_[row]->font();
        font.setBold(slot.turns > 0);
        turn_[row]->setFont(font);
    }
    showing_ = before;
}

void RoundSheet::showRound(const RoundValue &round)
{
    for (int row = 0; row < Rows; ++row)
        showRow(row, round.rows[row]);
}

void RoundSheet::setReadOnlySheet(bool readOnly)
{
    for (int k = 0; k < Rows; ++k) {
        for (QLineEdit *box : {name_[k], qth_[k], remark_[k], distance_[k]})
            box->setReadOnly(readOnly);
        for (QWidget *button : std::initializer_list<QWidget *>{turn_[k], away_[k], listening_[k]}) {
            button->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
            button->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
        }
    }
}

void RoundSheet::releaseCallFocus()
{
    // The window's own focus child counts, also while another window is active.
    QWidget *focus = window()->focusWidget();
    for (QLineEdit *call : call_)
        if (focus == call)
            call->clearFocus();
}

std::array<output::SlotLine, RoundSheet::Rows> RoundSheet::printLines() const
{
    std::array<output::SlotLine, Rows> lines;
    for (int i = 0; i < Rows; ++i)
        lines[i] = {call_[i]->text(), name_[i]->text(), qth_[i]->text(), distance_[i]->text(), turn_[i]->text()};
    return lines;
}

std::array<QWidget *, 6> RoundSheet::rowColouredControls(int row) const
{
    return {call_[row], name_[row], qth_[row], distance_[row], remark_[row], turn_[row]};
}

} // namespace ronde
