/*
 * Fills a printer service with one printer per installed queue and the PDF printer, selects the
 * one to start with, and installs the dialog through which the user changes it. An empty
 * rememberFile turns remembering off for both reading and writing.
 */
#include "output/desktopprinters.h"

#include "output/pdffileprinter.h"
#include "output/printerchoicedialog.h"
#include "output/queueprinter.h"
#include "output/rememberedprinter.h"

#include <QApplication>
#include <QPrinterInfo>

namespace output {

std::unique_ptr<PrinterService> makeDesktopPrinters(const QString &rememberFile)
{
    auto printers = std::make_unique<PrinterService>();
    for (const QString &queue : QPrinterInfo::availablePrinterNames())
        printers->emplace<QueuePrinter>(queue);
    printers->emplace<PdfFilePrinter>();

    const QString remembered = rememberFile.isEmpty() ? QString() : readRememberedPrinter(rememberFile);
    // Selected after all printers are added, as the index refers to the full list of names.
    printers->select(startPrinterIndex(printers->deviceNames(), remembered,
                                       QPrinterInfo::defaultPrinterName()));

    // The chooser is called after this function has returned, so it holds its own copy of the file
    // name.
    printers->setChooser([rememberFile](const QStringList &names, int current) {
        const std::optional<int> chosen = choosePrinter(names, current, QApplication::activeWindow());
        // Only a change is remembered: OK on the printer already current
        // leaves the program following the system's default printer.
        if (chosen && *chosen != current && !rememberFile.isEmpty())
            rememberPrinter(rememberFile, names.at(*chosen));
        return chosen;
    });
    return printers;
}

} // namespace output
