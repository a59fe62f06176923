#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace app {
class frmMain;
}

namespace ronde {

// The welcome dialog: the net controller's callsign and first name begin
// a new round. Opening it adds the new round to the main window's rounds.
class frmDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmDialog(app::frmMain &main);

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
    app::frmMain &main_;
    bool roundAdded_ = false;
    bool closingByProgram_ = false;
    bool begun_ = false;
};

} // namespace ronde
