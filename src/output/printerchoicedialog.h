#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QListWidget;
class QPushButton;

namespace output {

// The printer dialog of "Printer Setup": the printers in their order, the
// current one selected; OK (or a double click) chooses, Annuleren keeps.
class PrinterChoiceDialog : public QDialog {
    Q_OBJECT
public:
    PrinterChoiceDialog(const QStringList &deviceNames, int currentIndex, QWidget *owner = nullptr);

    int chosenIndex() const;

    QListWidget *lstPrinters = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdAnnuleren = nullptr;
};

// Shows the dialog modal over the owner; nothing when it was cancelled.
std::optional<int> choosePrinter(const QStringList &deviceNames, int currentIndex, QWidget *owner);

} // namespace output
