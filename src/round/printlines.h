#pragma once

#include "output/roundprintout.h"
#include "round/roundvalue.h"

#include <array>

namespace ronde {

// The participant lines of the printout, from the round's value: the call,
// name, place and distance as the sheet shows them, and each slot's turns
// as its "Beurt" button reads.
std::array<output::SlotLine, SlotCount> printLines(const RoundValue &round);

} // namespace ronde
