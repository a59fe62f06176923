#pragma once

#include <QColor>
#include <QObject>

namespace ronde {

class LiveRound;
class RoundSheet;

// Turns ("Beurt") and the marks "Weg" and "Luisteren": clicks become
// requests to the live round; the colours of the active and marked rows.
class TurnsAndMarks : public QObject {
    Q_OBJECT
public:
    TurnsAndMarks(RoundSheet &sheet, LiveRound &live);

    // Asks the live round for a turn (the click on a row's turn button).
    void giveTurn(int row);

    static QColor activeRowColour();

signals:
    // Slot (1 to 30) was given the turn; its call and name as on the sheet.
    void turnGiven(int slot, const QString &call, const QString &name);

private:
    // Colours follow the events, not the value: a mark taken off leaves them
    // as they are until the next turn.
    void colourActiveRow(int row);
    void fadeMarkedRow(int row);
    void clearColours();
    RoundSheet &sheet_;
    LiveRound &live_;
};

} // namespace ronde
