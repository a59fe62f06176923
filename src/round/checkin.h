#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
class QPushButton;
class QTimer;

namespace ronde {

class LiveRound;
class RoundSheet;
class frmToevoegen;
class TypeAhead;

// The check-in series: the add button, the add window, placing a call in
// the first free slot and opening the window again 222 ms later.
class CheckIn : public QObject {
    Q_OBJECT
public:
    // addButton: "Deelnemer Toevoegen"; gridHome: the home grid, which a
    // check-in needs for its distances.
    CheckIn(RoundSheet &sheet, LiveRound &live, QPushButton &addButton, QLineEdit &gridHome,
            std::function<QString()> gridHelpAddress);

    QTimer *tmrToeVoeg;

    void addButtonClicked();
    // Shows the add window modally; does nothing when it is already open.
    void showAddWindow();
    void tmrToeVoegTick();
    // Places an entry; false when the window must stay open (a duplicate).
    bool placeEntry(const QString &entry);
    // Each time the focus leaves the add button: call boxes are read-only
    // exactly while adding is disabled.
    void applyReadOnlyRule();

    frmToevoegen *openWindow() const { return window_; }
    // The add window is open, about to open again, or keys wait for it.
    bool seriesRunning() const;
    // Keys typed from now on wait for the next add window (also before the
    // first one of a series is shown).
    void holdKeysForAddWindow();
    TypeAhead &typeAhead() { return *typeAhead_; }

private:
    RoundSheet &sheet_;
    LiveRound &live_;
    QPushButton &addButton_;
    QLineEdit &gridHome_;
    std::function<QString()> gridHelpAddress_;
    frmToevoegen *window_ = nullptr;
    TypeAhead *typeAhead_;
    bool roundFull_ = false;
};

} // namespace ronde
