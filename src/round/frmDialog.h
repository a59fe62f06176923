#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace directory {
class Directory;
}

namespace ronde {

class LiveRound;

// The welcome dialog: the net controller's callsign and first name begin
// a new round. Opening it adds the new round to the live round's set.
class frmDialog : public QDialog {
    Q_OBJECT
public:
    // What the window that opens it does around the new round.
    struct Steps {
        std::function<void()> closeStartWindows;               // the start choice and the splash
        std::function<void(const QDateTime &now)> roundBegun;  // timing, progress label, keys held
        std::function<void()> openParticipantEntry;            // the first add window
    };
    frmDialog(LiveRound &live, directory::Directory &stations, Steps steps, QWidget *owner);

    QLabel *Label2;
    QLineEdit *Text1;        // callsign
    QLabel *Label1;
    QLineEdit *Text2;        // first name
    QPushButton *OKButton;   // "Begin Ronde"
    QTimer *tmrUnload;

    void tmrUnloadTick();    // the load step
    void beginRound();       // "Begin Ronde"
    void escapeInCall();
    void callLeft();
    void updateOkButton();

    void reject() override;  // Escape elsewhere does not close the dialog
    // Closes the dialog; the user's close box is refused, this is not.
    void closeByProgram();
    // False when opening could not add the new round (the shown round
    // could not be written first): the dialog must not be shown then.
    bool roundAdded() const { return roundAdded_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    LiveRound &live_;
    directory::Directory &stations_;
    Steps steps_;
    bool roundAdded_ = false;
    bool closingByProgram_ = false;
    bool begun_ = false;
};

} // namespace ronde
