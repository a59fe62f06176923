#pragma once

#include <QString>
#include <array>

namespace output {

class Printer;
class PrinterService;

// One row of the round sheet as the list prints it.
struct SlotLine {
    QString call;
    QString naam;
    QString qth;
    QString distance;      // rewritten by the printout (see printRoundList)
    QString turnCaption;   // "Beurt", or "Beurt  " and the turn count
};

// The header and footer fields of the main window, as it shows them.
struct RoundHeaderFields {
    QString groepsCall;
    QString frequentie;
    QString band;
    QString datum;
    QString netvoerderCall;
    QString netvoerderNaam;
};

// What the printed round list is made of: the header and footer fields of
// the main window and its 30 rows.
struct RoundPrintSheet : RoundHeaderFields {
    std::array<SlotLine, 30> rows;   // row i is slot i + 1
};

// The list's column header, 100 characters.
inline const QString RoundListHeader = QStringLiteral(
    "CALL           Naam                               QTH                           Afstand   Spreektijd");

// The number printed in the turns column for a turn button caption: the
// whole turn count, or empty for "Beurt".
QString turnCountText(const QString &turnCaption);

// Prints the participant list of the sheet on the printer as one page.
// Except on the PDF printer, the user is asked first; Cancel prints nothing
// and returns false. Each non-empty distance is rewritten by the "#####"
// rule in the sheet as it is printed, so the caller copies the distances
// back to its rows. A failing printer operation throws PrinterFailure.
bool printRoundList(RoundPrintSheet &sheet, Printer &printer);

// The menu's "Ronde Uitprinten": the list on the current printer. A PDF
// printer proposes "Ronde-<number>.pdf". Printer failures are not reported.
bool printRoundOnCurrent(RoundPrintSheet &sheet, int roundNumber, PrinterService &printers);

// The title and the file name the PDF printer proposes for a round.
QString roundFileName(int roundNumber);
QString roundSaveTitle(int roundNumber);

} // namespace output
