#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace output {

class PrinterService;

// "Handige gebruikers tips": the tips for the net controller, which can be
// printed on the current printer.
class frmTip : public QDialog {
    Q_OBJECT
public:
    frmTip(PrinterService &printers, QWidget *owner = nullptr);

    QPlainTextEdit *textbox1 = nullptr;
    QPushButton *Command1 = nullptr;   // "Print"
    QPushButton *cmdOK = nullptr;

    // "Print": the printed wording of the tips; failures are not reported.
    void Command1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PrinterService &printers_;
};

// Opens the tips window modal over the owner (the main window).
void showTips(PrinterService &printers, QWidget *owner);

} // namespace output
