#pragma once

class QAction;
class QMenu;

namespace app {

class frmMain;

// The program's speech: the tick mark "Spraak " (speechMark, in options)
// turns it on and off, the item "Spraakinstellingen…" added below it sets
// voice and pace, and the live round's events are said aloud. Called once
// from the main window's constructor, after its parts exist.
void wireSpeech(frmMain &main, QAction &speechMark, QMenu &options);

} // namespace app
