#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace app {
class frmMain;
}

namespace ronde {

// The add window: one callsign per opening; Enter places it, Escape ends
// the series of check-ins.
class frmToevoegen : public QDialog {
    Q_OBJECT
public:
    explicit frmToevoegen(app::frmMain &main);

    QGroupBox *Frame1;
    QLabel *Label1;
    QLineEdit *Text1;

    void acceptEntry();

private:
    app::frmMain &main_;
};

} // namespace ronde
