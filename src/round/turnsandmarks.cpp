#include "round/turnsandmarks.h"

#include "round/liveround.h"
#include "round/roundsheet.h"

namespace ronde {

QColor TurnsAndMarks::activeRowColour()
{
    return RoundSheet::activeRowColour();
}

TurnsAndMarks::TurnsAndMarks(RoundSheet &sheet, LiveRound &live) : QObject(&sheet), sheet_(sheet), live_(live)
{
    connect(&sheet_, &RoundSheet::turnRequested, this, &TurnsAndMarks::giveTurn);
    connect(&sheet_, &RoundSheet::markRequested, this, [this](int row, bool away, bool on) {
        if (away)
            live_.markAway(row, on);
        else
            live_.markListening(row, on);
    });
    // Colours follow the events, not the value: a mark taken off leaves them
    // as they are until the next turn.
    connect(&live_, &LiveRound::begun, &sheet_, &RoundSheet::clearRowColours);
    // A round shown has its own active row and marks.
    connect(&live_, &LiveRound::roundShown, this, [this] {
        const RoundValue &round = live_.round();
        if (round.activeRow >= 0)
            sheet_.colourActiveRow(round.activeRow);
        else
            sheet_.clearRowColours();
        for (int row = 0; row < SlotCount; ++row)
            if (round.rows[row].isLocked())
                sheet_.fadeMarkedRow(row);
    });
    connect(&live_, &LiveRound::turnGiven, this, [this](int row) {
        sheet_.colourActiveRow(row);
        const Slot &slot = live_.round().rows[row];
        emit turnGiven(row + 1, slot.call, slot.name);
    });
    connect(&live_, &LiveRound::markChanged, this, [this](int row, bool, bool on) {
        if (on)
            sheet_.fadeMarkedRow(row);
    });
}

void TurnsAndMarks::giveTurn(int row)
{
    live_.giveTurn(row);
}

} // namespace ronde
