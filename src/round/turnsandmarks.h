#pragma once

#include <QColor>
#include <QObject>

namespace ronde {

class LiveRound;
class RoundSheet;

// Turns ("Beurt") and the marks "Weg" and "Luisteren": what the sheet asks
// becomes a request to the live round; the sheet colours the active and
// marked rows as the live round reports them.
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
    RoundSheet &sheet_;
    LiveRound &live_;
};

} // namespace ronde
