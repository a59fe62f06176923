#include "round/turnsandmarks.h"

#include "platform/fixedcolours.h"
#include "round/liveround.h"
#include "round/roundsheet.h"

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

TurnsAndMarks::TurnsAndMarks(RoundSheet &sheet, LiveRound &live) : QObject(&sheet), sheet_(sheet), live_(live)
{
    for (int row = 0; row < RoundSheet::Rows; ++row) {
        connect(sheet_.turnButton(row), &QPushButton::clicked, this, [this, row] { giveTurn(row); });
        // The sheet setting a mark from the value is no request.
        connect(sheet_.awayBox(row), &QCheckBox::toggled, this, [this, row](bool on) {
            if (!sheet_.isShowing())
                live_.markAway(row, on);
        });
        connect(sheet_.listeningBox(row), &QCheckBox::toggled, this, [this, row](bool on) {
            if (!sheet_.isShowing())
                live_.markListening(row, on);
        });
    }
    connect(&live_, &LiveRound::begun, this, &TurnsAndMarks::clearColours);
    connect(&live_, &LiveRound::turnGiven, this, &TurnsAndMarks::colourActiveRow);
    connect(&live_, &LiveRound::markChanged, this, [this](int row, bool, bool on) {
        if (on)
            fadeMarkedRow(row);
    });
}

void TurnsAndMarks::clearColours()
{
    for (int row = 0; row < RoundSheet::Rows; ++row)
        for (QWidget *w : sheet_.rowColouredControls(row))
            setBackground(w, windowBackground(w));
}

void TurnsAndMarks::giveTurn(int row)
{
    live_.giveTurn(row);
}

void TurnsAndMarks::colourActiveRow(int row)
{
    for (int k = 0; k < RoundSheet::Rows; ++k)
        for (QWidget *w : sheet_.rowColouredControls(k))
            setBackground(w, windowBackground(w));
    for (QWidget *w : sheet_.rowColouredControls(row))
        setBackground(w, activeRowColour());
    const Slot &slot = live_.round().rows[row];
    emit turnGiven(row + 1, slot.call, slot.name);
}

void TurnsAndMarks::fadeMarkedRow(int row)
{
    // The distance box and the turn button keep their colour.
    for (QLineEdit *box : {sheet_.callBox(row), sheet_.nameBox(row), sheet_.qthBox(row), sheet_.remarkBox(row)})
        setBackground(box, windowBackground(box));
}

} // namespace ronde
