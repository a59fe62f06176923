#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace app {

// The start choice: begin a new round, or look at old ones.
class frmNewOld : public QDialog {
    Q_OBJECT
public:
    explicit frmNewOld(QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *OKButton;       // "Nieuwe Ronde"
    QPushButton *CancelButton;   // "Oud bekijken"

signals:
    void newRoundChosen();
    void viewOldChosen();
};

} // namespace app
