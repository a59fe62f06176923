/*
 * Carries out the PDF export as guarded steps that share one PrinterService and gather their
 * outcomes in a single flag. A PrinterFailure ends only the step it occurs in; other exception
 * types pass through. Printers are found by device name, both for the export and for the way back.
 */
#include "output/pdfexport.h"

#include "output/printerservice.h"
#include "output/roundprintout.h"
#include "platform/messages.h"

namespace output {

namespace {

// Runs one step of the export; false when it failed.
template <typename Step>
bool guarded(Step step)
{
    try {
        step();
        return true;
    } catch (const PrinterFailure &failure) {
        if (failure.number() != PrinterErrorNumber) {
            // The reason goes in the text: window managers cut long titles.
            platform::showMessage(QStringLiteral("Er is een fout opgetreden.\n\n") + failure.description(),
                                  failure.description() + QLatin1Char(' ')
                                      + QString::number(failure.number()),
                                  platform::MessageIcon::Critical, platform::MessageButtons::Ok);
        }
        return false;
    }
}

void selectEvery(PrinterService &printers, const QString &deviceName)
{
    for (int i = 0; i < printers.count(); ++i) {
        // The loop runs on after a match, so among equal names the last one stays selected;
        // without a match the selection is unchanged.
        if (printers.printer(i).deviceName() == deviceName)
            printers.select(i);
    }
}

} // namespace

void exportRoundToPdf(RoundPrintSheet &sheet, int roundNumber, PrinterService &printers)
{
    bool ok = true;
    QString previous;
    // &= runs its right side even when ok is already false; && would skip the later steps,
    // including the return to the previous printer.
    ok &= guarded([&] { previous = printers.current().deviceName(); });
    ok &= guarded([&] { selectEvery(printers, PdfPrinterName); });
    ok &= guarded([&] {
        // Must precede the printout, whose first drawing starts the document and needs the
        // proposal.
        printers.setFileProposal(roundSaveTitle(roundNumber), roundFileName(roundNumber));
        printRoundList(sheet, printers.current());
    });
    ok &= guarded([&] { selectEvery(printers, previous); });
    if (ok) {
        platform::showMessage(QStringLiteral("Ronde succesvol opgeslagen"),
                              QStringLiteral("Bestand geëxporteerd naar PDF bestand"),
                              platform::MessageIcon::Information, platform::MessageButtons::Ok);
    }
}

} // namespace output
