#include "output/roundprintout.h"

#include "output/maker.h"
#include "output/printerservice.h"
#include "output/roundlogo.h"
#include "output/wholenumberformat.h"
#include "platform/messages.h"
#include "platform/services.h"

#include <QDateTime>
#include <algorithm>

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
// Room kept free before the next column, so texts never touch it.
constexpr int ColumnGap = 90;
// The title's largest size, and the smallest it may shrink to so that a
// long club call and date stay on the page.
constexpr double TitleSize = 16;
constexpr double SmallestTitleSize = 10;
// The list's lines and footer, and the smallest size a text too long for its
// column is set in: still read easily on paper.
constexpr double LineSize = 11;
constexpr double SmallestLineSize = 8;
constexpr double SizeStep = 0.5;
// Ends a text that had to be cut even at the smallest size, so a cut call
// (PA3WWW/M…) never reads as another valid call.
const QString CutMark = QString(QChar(0x2026));

// The system's button-shadow grey.
const QColor MakerMarkColor(160, 160, 160);

void printAt(Printer &printer, int x, int y, const QString &text)
{
    printer.setCurrentX(x);
    printer.setCurrentY(y);
    printer.print(text);
}

// The text as far as it fits in width twips in the current font, followed
// by the cut mark; the whole text when it fits.
QString cutToWidth(Printer &printer, const QString &text, int width)
{
    if (printer.textWidth(text) <= width)
        return text;
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (printer.textWidth(text.left(middle).trimmed() + CutMark) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return text.left(fits).trimmed() + CutMark;
}

// The size a text is set in so that it fits in width twips: the current size
// when it fits, else smaller in half points down to smallest. Leaves the
// printer at the size found.
double shrinkToWidth(Printer &printer, const QString &text, int width, double smallest)
{
    double size = printer.font().size;
    while (size - SizeStep >= smallest && printer.textWidth(text) > width)
        printer.setFontSize(size -= SizeStep);
    return size;
}

// Prints the text at x so that it ends before the next column: whole in the
// current size, else set smaller down to smallest, else cut and marked. The
// size is restored afterwards. Returns the width printed.
int printInColumn(Printer &printer, int x, int y, const QString &text, int nextColumn,
                  double smallest = SmallestLineSize)
{
    const double size = printer.font().size;
    const int width = nextColumn - ColumnGap - x;
    shrinkToWidth(printer, text, width, smallest);
    const QString printed = cutToWidth(printer, text, width);
    printAt(printer, x, y, printed);
    const int printedWidth = printer.textWidth(printed);
    printer.setFontSize(size);
    return printedWidth;
}

void printSlot(Printer &printer, SlotLine &slot, int y)
{
    if (!slot.call.isEmpty())
        printInColumn(printer, TextLeft, y, slot.call, TitleLeft);
    if (!slot.naam.isEmpty())
        printInColumn(printer, TitleLeft, y, slot.naam, QthLeft);
    if (!slot.qth.isEmpty())
        printInColumn(printer, QthLeft, y, slot.qth, DistanceLeft);
    if (!slot.distance.isEmpty()) {
        slot.distance = formatWholeNumber(slot.distance);
        const QString km = QStringLiteral(" Km");
        // A distance wider than its room pushes " Km" (with its blank) to the
        // right, up to where a three-digit turn count may begin.
        const int turnsColumn = TurnsLeft - TurnDigitWidth;
        const int distanceWidth =
            printInColumn(printer, DistanceLeft, y, slot.distance, turnsColumn - printer.textWidth(km));
        printAt(printer, std::max(KmLeft, DistanceLeft + distanceWidth), y, km);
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
    printer.setFontSize(TitleSize);
    printer.setFontBold(false);
    printer.setForeColor(Qt::black);
    printAt(printer, TitleLeft, 1300, QStringLiteral("Deelnemers"));
    // A long title is set smaller, so it stays within the page's rules.
    const QString title = QStringLiteral("Radioronde ") + sheet.groepsCall + QStringLiteral(" van ") + sheet.datum;
    printInColumn(printer, TitleLeft, 1700, title, RuleRight + ColumnGap, SmallestTitleSize);

    printer.line(RuleLeft, 2800, RuleRight, 2800, Qt::black);
    printer.line(RuleLeft, 3200, RuleRight, 3200, Qt::black);

    printer.setFontSize(12);
    printAt(printer, TextLeft, 2850, RoundListHeader);

    printer.setFontSize(LineSize);
    for (int i = 0; i < int(sheet.rows.size()); ++i)
        printSlot(printer, sheet.rows[size_t(i)], FirstSlotTop + SlotPitch * i);

    printer.line(RuleLeft, 15000, RuleRight, 15000, Qt::black);
    printInColumn(printer, TextLeft, 15070,
                  QStringLiteral("Netvoerder: ") + sheet.netvoerderCall + QStringLiteral(", ")
                      + sheet.netvoerderNaam + QStringLiteral(" via ") + sheet.groepsCall
                      + QStringLiteral(" op ") + sheet.frequentie + QLatin1Char(' ') + sheet.band,
                  RuleRight + ColumnGap);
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
