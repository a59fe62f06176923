#pragma once

namespace app {

class frmMain;

// The program's speech: the tick mark "Spraak " turns it on and off, the
// item "Spraakinstellingen…" below it sets voice and pace, and the live
// round's events are said aloud. Called once from the main window's
// constructor, after its parts exist.
void wireSpeech(frmMain &main);

} // namespace app
