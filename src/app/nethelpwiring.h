#pragma once

class QMenu;

namespace app {

class frmMain;

// The help during a net from the net's own history: the list "Nog niet
// aangemeld" of regulars not yet in (F9 or "Opties" → "Nog niet
// aangemeld" reaches it), the first-timers' marks on the sheet with their
// note, and the net script window "Draaiboek". Called once from the main
// window's constructor, after its parts exist.
void wireNetHelp(frmMain &main, QMenu &options);

} // namespace app
