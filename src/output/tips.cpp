/*
 * Holds the user tips in two separately worded lists, one for the tips window and one for paper,
 * and prints the second. The window's text is made by joining the screen list into one string,
 * while printTips() sends the printed list to a Printer line by line. Both lists take the contact
 * address and the signature from the same constants, but share no other text, so a changed tip has
 * to be edited in both. Line breaks are fixed by hand in the strings; the code here neither wraps
 * nor measures them.
 */
#include "output/tips.h"

#include "output/maker.h"
#include "output/printer.h"

namespace output {

// Each entry is one line of the window, and an empty QString stands for a blank line between
// paragraphs. The leading blanks in some entries are the indentation of the numbered choices and
// their explanations, so they must be kept when a text is edited.
QStringList tipsScreenLines()
{
    return {
        QStringLiteral("Bij de start van dit programma kan je 2 dingen doen:"),
        QStringLiteral("  1 - Bekijken van gemaakte rondes (die automatisch bewaard worden)"),
        QStringLiteral("       Bekijken kan met het scrollblok links onderaan de pagina op de pijltjes."),
        QStringLiteral("  2 - Een nieuwe ronde beginnen"),
        QStringLiteral("       Dit start je bij de keuze tijdens opstarten, of je kijkt bij OPTIES , NIEUWE RONDE STARTEN (Ctrl S kan ook)"),
        QString(),
        QStringLiteral("Tijdens een nieuwe ronde kan je het CALL-invoerveld weghalen met de ESCAPE toets."),
        QStringLiteral("Dit veld zet je weer aan door op de knop DEELNEMER TOEVOEGEN te klikken."),
        QString(),
        QStringLiteral("Als de amateurs toegevoegd zijn, kan je op BEURT klikken om de amateur de mike te geven, de teller laat zien hoe vaak."),
        QString(),
        QStringLiteral("Bij een (deels) ingevulde rondelijst, kan je op de NAAM dubbelklikken en de details van deze HAM bekijken/bijwerken."),
        QStringLiteral("Bij het dubbelklikken op de CALL in de rondelijst of in de Hamlijst, kom je op QRZ terecht van de betreffende amateur. "),
        QStringLiteral("Druk je op MAP in de HAMlijst dan laat het de locatie van de amateur zien, mits ingevuld in de Hamlijst."),
        QStringLiteral("De afstand tussen Clubzender en betreffende amateur wordt door de berekening van 2 grid locaties automatisch "),
        QStringLiteral("berekend, mits (juist) ingevuld in de Hamlijst."),
        QString(),
        QStringLiteral("Dus voor optimale werking is het raadzaam zo veel mogelijk gegevens in te voeren in de HAMlijst."),
        QString(),
        QStringLiteral("Via PRINTERSETUP eenmalig op de juiste printernaam rechtsklikken en ALS STANDAARD RINTER INSTELLEN drukken."),
        QString(),
        QStringLiteral("De rest wijst zich vanzelf, gewoon uitproberen :) "),
        QString(),
        QStringLiteral("Op- of aanmerkingen, bugs, tips, verbeteringen, koninklijke onderscheidingen,  huldigingen, donaties etc. :"),
        QStringLiteral("e-mail :  ") + MakerContactAddress,
        QString(),
        QStringLiteral("Veel succes met de ronde(s), "),
        MakerSignature,
    };
}

// Every line gets its own CR LF, the last one included, so the text ends with a line break. An
// empty entry adds nothing but the CR LF and so shows as a blank line.
QString tipsScreenText()
{
    QString text;
    // The list is returned by value, and the range-for keeps that temporary alive until the loop
    // ends.
    for (const QString &line : tipsScreenLines())
        text += line + QStringLiteral("\r\n");
    return text;
}

// Begins with a heading and a blank line that the screen list lacks, which accounts for 30 lines
// against 28. The heading must stay at index 0, because printTips() picks the bold line by its
// position.
QStringList tipsPrintedLines()
{
    // Blank lines carry one space here instead of an empty string, so print() is handed some text
    // for every line.
    const QString blank = QStringLiteral(" ");
    return {
        QStringLiteral("Korte tips voor de netvoerder:"),
        blank,
        QStringLiteral("Bij de start van dit programma kan je 2 dingen doen:"),
        QStringLiteral(" 1 - Bekijken van oude rondes (die automatisch bewaard worden)"),
        QStringLiteral("      Bekijken kan met het scrollblok links onderaan de pagina op de pijltjes."),
        QStringLiteral(" 2 - Een nieuwe ronde beginnen"),
        QStringLiteral("      Dit start je bij de keuze tijdens opstarten, of je kijkt bij OPTIES , NIEUWE RONDE STARTEN (Ctrl S kan ook)"),
        blank,
        QStringLiteral("Tijdens een nieuwe ronde kan je het CALL-invoerveld uitzetten met de ESCAPE toets."),
        QStringLiteral("Dit veld zet je weer aan door op de knop DEELNEMER TOEVOEGEN te klikken."),
        blank,
        QStringLiteral("Als de amateurs toegevoegd zijn, kan je op BEURT klikken om de amateur de mike te geven, de teller laat zien hoe vaak."),
        blank,
        QStringLiteral("Bij een (deels) ingevulde rondelijst, kan je op de naam dubbelklikken en de details van deze HAM bekijken/bijwerken."),
        QStringLiteral("Bij het dubbelklikken op de CALL in de rondelijst of in de Hamlijst, kom je op QRZ terecht van de betreffende amateur. "),
        QStringLiteral("Druk je op MAP in de HAMlijst dan laat het de locatie van de amateur zien, mits ingevuld in de Hamlijst."),
        QStringLiteral("De afstand tussen Clubzender en betreffende amateur wordt door de berekening van 2 grid locaties automatisch berekend,"),
        QStringLiteral("mits (juist) ingevuld in de Hamlijst."),
        blank,
        QStringLiteral("Dus voor optimale werking is het raadzaam zo veel mogelijk gegevens in te voeren in de HAMlijst."),
        blank,
        QStringLiteral("Via PRINTERSETUP eenmalig op jouw juiste printernaam rechtsklikken en ALS STANDAARD RINTER INSTELLEN drukken."),
        blank,
        QStringLiteral("De rest wijst zich vanzelf, gewoon uitproberen :) "),
        blank,
        QStringLiteral("Op- of aanmerkingen, bugs, tips, verbeteringen, koninklijke onderscheidingen,  huldigingen, donaties etc. :"),
        QStringLiteral("e-mail :  ") + MakerContactAddress,
        blank,
        QStringLiteral("Veel succes met de ronde(s),"),
        MakerSignature,
    };
}

// Sets every font property and the colour it needs first, so nothing left over from an earlier
// printout shows up in the tips. Exceptions are not caught here: a PrinterFailure goes straight to
// the caller, and endDoc() is then not reached.
void printTips(Printer &printer)
{
    printer.setFontName(QStringLiteral("verdana"));
    printer.setFontSize(8);
    printer.setFontBold(false);
    printer.setForeColor(Qt::black);
    // The vertical position is set just once. The loop sets only X, so moving down to the next
    // line is left to print().
    printer.setCurrentY(1500);
    const QStringList lines = tipsPrintedLines();
    for (int i = 0; i < lines.size(); ++i) {
        // Bold is on for i = 0 and switched off again at i = 1, before the second line is printed.
        printer.setFontBold(i == 0);
        // The left margin is set again for each line, so it does not depend on where the previous
        // print() left X.
        printer.setCurrentX(500);
        printer.print(lines.at(i));
    }
    // Reached only after all lines have been printed; it closes the document.
    printer.endDoc();
}

} // namespace output
