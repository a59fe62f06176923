#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace ronde {

class CheckIn;

// The add window: one callsign per opening; Enter places it, Escape ends
// the series of check-ins.
class frmToevoegen : public QDialog {
    Q_OBJECT
public:
    frmToevoegen(CheckIn &checkIn, QWidget *owner);

    QGroupBox *Frame1;
    QLabel *Label1;
    QLineEdit *Text1;

    void acceptEntry();

private:
    CheckIn &checkIn_;
};

} // namespace ronde
