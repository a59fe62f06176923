#include "round/turnsandmarks.h"

#include "app/frmMain.h"
#include "platform/fixedcolours.h"
#include "round/liveround.h"
#include "round/roundrules.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace ronde {

namespace {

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

} // namespace

QColor TurnsAndMarks::activeRowColour()
{
    return QColor(255, 255, 192);
}

TurnsAndMarks::TurnsAndMarks(app::frmMain &main) : QObject(&main), main_(main)
{
    for (int row = 0; row < app::Rows; ++row) {
        connect(main_.cmdBeurt[row], &QPushButton::clicked, this, [this, row] { giveTurn(row); });
        connect(main_.Check1[row], &QCheckBox::toggled, this, [this, row] { markChanged(row, true); });
        connect(main_.Check2[row], &QCheckBox::toggled, this, [this, row] { markChanged(row, false); });
    }
    connect(&main_.liveRound(), &LiveRound::begun, this, &TurnsAndMarks::clearTurnsAndAway);
}

void TurnsAndMarks::clearTurnsAndAway()
{
    for (int row = 0; row < app::Rows; ++row) {
        QPushButton *button = main_.cmdBeurt[row];
        button->setText(QStringLiteral("Beurt"));
        QFont plain = button->font();
        plain.setBold(false);
        button->setFont(plain);
        main_.Check1[row]->setChecked(false);
        for (QWidget *w : main_.rowColouredControls(row))
            setBackground(w, windowBackground(w));
    }
}

void TurnsAndMarks::giveTurn(int row)
{
    if (main_.Text1[row]->text().isEmpty())
        return;
    QPushButton *button = main_.cmdBeurt[row];
    button->setText(nextTurnCaption(button->text()));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    for (int k = 0; k < app::Rows; ++k)
        for (QWidget *w : main_.rowColouredControls(k))
            setBackground(w, windowBackground(w));
    for (QWidget *w : main_.rowColouredControls(row))
        setBackground(w, activeRowColour());
    emit turnGiven(row + 1, main_.Text1[row]->text(), main_.Text2[row]->text());
}

void TurnsAndMarks::markChanged(int row, bool away)
{
    QCheckBox *mark = away ? main_.Check1[row] : main_.Check2[row];
    QCheckBox *other = away ? main_.Check2[row] : main_.Check1[row];
    const bool set = mark->isChecked();
    const std::array<QLineEdit *, 4> boxes = {main_.Text1[row], main_.Text2[row], main_.Text3[row], main_.Text4[row]};
    for (QLineEdit *box : boxes)
        box->setEnabled(!set);
    other->setEnabled(!set);
    main_.cmdBeurt[row]->setEnabled(!set);
    if (set)
        for (QLineEdit *box : boxes)
            setBackground(box, windowBackground(box));
}

} // namespace ronde
