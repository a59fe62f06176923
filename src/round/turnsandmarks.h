#pragma once

#include <QObject>

namespace app {
class frmMain;
}

namespace ronde {

// Turns ("Beurt") with their counts and the active row, and the marks
// "Weg" and "Luisteren" that lock a row.
class TurnsAndMarks : public QObject {
    Q_OBJECT
public:
    explicit TurnsAndMarks(app::frmMain &main);

    void giveTurn(int row);
    // Applies the mark whose box changed; away is false for "Luisteren".
    void markChanged(int row, bool away);
    // A new round starts clean: no turn counts, no active row, no away marks.
    void clearTurnsAndAway();

    static QColor activeRowColour();

signals:
    // Slot (1 to 30) was given the turn; its call and name as on the sheet.
    void turnGiven(int slot, const QString &call, const QString &name);

private:
    app::frmMain &main_;
};

} // namespace ronde
