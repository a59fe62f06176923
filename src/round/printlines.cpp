/*
 * Copies each slot of a round, free ones included, into the printout line with the same index.
 */
#include "round/printlines.h"

namespace ronde {

std::array<output::SlotLine, SlotCount> printLines(const RoundValue &round)
{
    std::array<output::SlotLine, SlotCount> lines;
    for (int i = 0; i < SlotCount; ++i) {
        const Slot &slot = round.rows[i];
        lines[i] = {slot.call, slot.name, slot.qth, slot.distance, turnCaption(slot.turns)};
    }
    return lines;
}

} // namespace ronde
