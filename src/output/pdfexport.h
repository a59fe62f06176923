#pragma once

namespace output {

struct RoundPrintSheet;
class PrinterService;

// "Ronde Exporteren naar PDF": selects the PDF printer, prints the round
// list on it and selects the previous printer again. Each step is guarded:
// a printer error (482, also a cancelled save dialog) passes silently, any
// other failure is shown, and the export goes on with the next step. The
// success message comes only when nothing failed. The distances of the
// sheet are rewritten as by the printout.
void exportRoundToPdf(RoundPrintSheet &sheet, int roundNumber, PrinterService &printers);

} // namespace output
