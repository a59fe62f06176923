/*
 * Builds the printer list dialog and turns its outcome into an optional index. choosePrinter()
 * runs the dialog modally and reads the selected row afterwards, while the dialog object still
 * exists. Rows are added in the order of deviceNames, so a row number is also an index into that
 * list.
 */
#include "output/printerchoicedialog.h"

#include "platform/modal.h"
#include "platform/twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace output {

PrinterChoiceDialog::PrinterChoiceDialog(const QStringList &deviceNames, int currentIndex, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmPrinterKeuze"));
    setWindowTitle(QStringLiteral("Printer kiezen"));
    setFont(platform::verdana(9));
    setFixedSize(platform::tw(6000), platform::tw(4200));

    auto *label = new QLabel(QStringLiteral("Kies de printer voor de rondelijst en de tips:"), this);
    label->setObjectName(QStringLiteral("Label1"));

    lstPrinters = new QListWidget(this);
    lstPrinters->setObjectName(QStringLiteral("lstPrinters"));
    lstPrinters->addItems(deviceNames);
    // An index outside the list leaves no row current, and chosenIndex() then gives -1.
    lstPrinters->setCurrentRow(currentIndex);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses OK, which accepts the row selected at that moment.
    cmdOK->setDefault(true);
    cmdAnnuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    cmdAnnuleren->setObjectName(QStringLiteral("cmdAnnuleren"));

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    // The signal's item argument is dropped: the double click has already made that row current.
    connect(lstPrinters, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnuleren);
    // Given the dialog as parent, this layout is installed on it and takes over the nested button
    // row.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstPrinters);
    layout->addLayout(buttons);
}

int PrinterChoiceDialog::chosenIndex() const
{
    return lstPrinters->currentRow();
}

std::optional<int> choosePrinter(const QStringList &deviceNames, int currentIndex, QWidget *owner)
{
    PrinterChoiceDialog dialog(deviceNames, currentIndex, owner);
    // OK can be pressed with no row selected, for instance in an empty list; the row -1 then
    // counts as cancelled.
    if (platform::runModal(dialog) != QDialog::Accepted || dialog.chosenIndex() < 0)
        return std::nullopt;
    return dialog.chosenIndex();
}

} // namespace output
