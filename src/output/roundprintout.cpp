#include "output/roundprintout.h"

#include "output/maker.h"
#include "output/printerservice.h"
#include "output/roundlogo.h"
#include "output/wholenumberformat.h"
#include "platform/messages.h"
#include "platform/services.h"

#include <QDateTime>

namespace output {

namespace {

// Page geometry in twips from the top left of the printable area.
constexpr int RuleLeft = 600;
constexpr int RuleRight = 11000;
constexpr int TextLeft = 780;        // call, column header, footer, maker mark
constexpr int TitleLeft = 2300;      // name column and titles
constexpr int QthLeft = 5600;
constexpr int DistanceLeft = 8400;
constexpr int KmLeft = 9000;
constexpr int TurnsLeft = 10240;
constexpr int TurnsMarkLeft = 10550;
constexpr int FirstSlotTop = 3400;
constexpr int SlotPitch = 350;
// Counts of three digits and more are moved left by this much per extra
// digit (a Verdana 11 digit), so they end where two digits end and do not
// run into the "x".
constexpr int TurnDigitWidth = 140;

// The system's button-shadow grey.
const QColor MakerMarkColor(160, 160, 160);

void printAt(Printer &printer, int x, int y, const QString &text)
{
    printer.setCurrentX(x);
    printer.setCurrentY(y);
    printer.print(text);
}

void printSlot(Printer &printer, SlotLine &slot, int y)
{
    if (!slot.call.isEmpty())
        printAt(printer, TextLeft, y, slot.call);
    if (!slot.naam.isEmpty())
        printAt(printer, TitleLeft, y, slot.naam);
    if (!slot.qth.isEmpty())
        printAt(printer, QthLeft, y, slot.qth);
    if (!slot.distance.isEmpty()) {
        slot.distance = formatWholeNumber(slot.distance);
        printAt(printer, DistanceLeft, y, slot.distance);
        printAt(printer, KmLeft, y, QStringLiteral(" Km"));
    }
    if (slot.turnCaption.size() > 5) {
        const QString count = turnCountText(slot.turnCaption);
        const int extraDigits = qMax(0, int(count.size()) - 2);
        printAt(printer, TurnsLeft - extraDigits * TurnDigitWidth, y, count);
        printAt(printer, TurnsMarkLeft, y, QStringLiteral("x"));
    }
}

} // namespace

QString turnCountText(const QString &turnCaption)
{
    if (turnCaption.size() <= 5)
        return QString();
    return formatWholeNumber(turnCaption.mid(5).trimmed());
}

bool printRoundList(RoundPrintSheet &sheet, Printer &printer)
{
    if (printer.deviceName() != PdfPrinterName) {
        const auto answer = platform::showMessage(
            QStringLiteral("Je gaat deze ronde uitprinten"), QStringLiteral("Deelnemers ronde"),
            platform::MessageIcon::None, platform::MessageButtons::OkCancel);
        if (answer == platform::MessageAnswer::Cancel)
            return false;
    }

    printer.setOrientation(PageOrientation::Portrait);
    printer.paintPicture(roundLogo(), 600, 700, 1450, 1450);

    printer.setFontName(QStringLiteral("Verdana"));
    printer.setFontSize(16);
    printer.setFontBold(false);
    printer.setForeColor(Qt::black);
    printAt(printer, TitleLeft, 1300, QStringLiteral("Deelnemers"));
    printAt(printer, TitleLeft, 1700,
            QStringLiteral("Radioronde ") + sheet.groepsCall + QStringLiteral(" van ") + sheet.datum);

    printer.line(RuleLeft, 2800, RuleRight, 2800, Qt::black);
    printer.line(RuleLeft, 3200, RuleRight, 3200, Qt::black);

    printer.setFontSize(12);
    printAt(printer, TextLeft, 2850, RoundListHeader);

    printer.setFontSize(11);
    for (int i = 0; i < int(sheet.rows.size()); ++i)
        printSlot(printer, sheet.rows[size_t(i)], FirstSlotTop + SlotPitch * i);

    printer.line(RuleLeft, 15000, RuleRight, 15000, Qt::black);
    printAt(printer, TextLeft, 15070,
            QStringLiteral("Netvoerder: ") + sheet.netvoerderCall + QStringLiteral(", ")
                + sheet.netvoerderNaam + QStringLiteral(" via ") + sheet.groepsCall
                + QStringLiteral(" op ") + sheet.frequentie + QLatin1Char(' ') + sheet.band);
    printer.line(RuleLeft, 15400, RuleRight, 15400, Qt::black);

    printer.setFontSize(7);
    printer.setForeColor(MakerMarkColor);
    printAt(printer, TextLeft, 15800,
            MakerMark + platform::clock().localNow().toString(QStringLiteral("yyyy")));

    printer.endDoc();
    return true;
}

QString roundFileName(int roundNumber)
{
    return QStringLiteral("Ronde-%1.pdf").arg(roundNumber);
}

QString roundSaveTitle(int roundNumber)
{
    return QStringLiteral("Opslaglocatie ") + roundFileName(roundNumber);
}

bool printRoundOnCurrent(RoundPrintSheet &sheet, int roundNumber, PrinterService &printers)
{
    printers.setFileProposal(roundSaveTitle(roundNumber), roundFileName(roundNumber));
    try {
        return printRoundList(sheet, printers.current());
    } catch (const PrinterFailure &) {
        // The menu's printout reports nothing of its own.
        return false;
    }
}

} // namespace output
