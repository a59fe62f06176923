#pragma once

namespace ronde {
class LiveRound;
}

namespace history {

class CheckInTimes;

// Hands the kept check-in times to the live round's value, which the sheet
// shows as each call box's tool tip: the value never holds another time than
// the one kept and stored. times must live as long as live.
void showCheckInTips(CheckInTimes &times, ronde::LiveRound &live);

} // namespace history
