#include "round/turnsandmarks.h"

#include "app/frmMain.h"
#include "platform/fixedcolours.h"
#include "round/liveround.h"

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
    LiveRound &live = main_.liveRound();
    for (int row = 0; row < app::Rows; ++row) {
        connect(main_.cmdBeurt[row], &QPushButton::clicked, this, [this, row] { giveTurn(row); });
        connect(main_.Check1[row], &QCheckBox::toggled, this,
                [this, row](bool on) { main_.liveRound().markAway(row, on); });
        connect(main_.Check2[row], &QCheckBox::toggled, this,
                [this, row](bool on) { main_.liveRound().markListening(row, on); });
    }
    connect(&live, &LiveRound::begun, this, &TurnsAndMarks::clearColours);
    connect(&live, &LiveRound::turnGiven, this, &TurnsAndMarks::colourActiveRow);
    connect(&live, &LiveRound::markChanged, this, [this](int row, bool, bool on) {
        if (on)
            fadeMarkedRow(row);
    });
}

void TurnsAndMarks::clearColours()
{
    for (int row = 0; row < app::Rows; ++row)
        for (QWidget *w : main_.rowColouredControls(row))
            setBackground(w, windowBackground(w));
}

void TurnsAndMarks::giveTurn(int row)
{
    main_.liveRound().giveTurn(row);
}

void TurnsAndMarks::colourActiveRow(int row)
{
    for (int k = 0; k < app::Rows; ++k)
        for (QWidget *w : main_.rowColouredControls(k))
            setBackground(w, windowBackground(w));
    for (QWidget *w : main_.rowColouredControls(row))
        setBackground(w, activeRowColour());
}

void TurnsAndMarks::fadeMarkedRow(int row)
{
    // The distance box and the turn button keep their colour.
    for (QLineEdit *box : {main_.Text1[row], main_.Text2[row], main_.Text3[row], main_.Text4[row]})
        setBackground(box, windowBackground(box));
}

} // namespace ronde
