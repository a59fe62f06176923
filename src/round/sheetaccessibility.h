#pragma once

class QProgressBar;
class QWidget;

namespace ronde {

// What a screen reader says for the boxes and buttons of the round sheet:
// each with its column and row ("Call, rij 3", "Beurt, rij 3"), so thirty
// rows of alike boxes can be told apart. The rows are found under the sheet
// by their objectNames (Text1_0 ... Check2_29), the column names from the
// sheet's own headings.
void nameSheetForScreenReaders(QWidget &sheet);

// The round timer's bar says in words whether the count is paused, not by
// the colour of the timer line alone.
void sayWhetherPaused(QProgressBar &bar, bool paused);

} // namespace ronde
