/*
 * Holds the tips for the user to their exact wording, once as the window shows them and once as
 * they go to paper, and checks the state a printer is left in after a document. The expected lines
 * stand in two constant lists that the slots only read. The printed wording is compared twice: as
 * the list from tipsPrintedLines(), and as the operations a RecordingPrinter has recorded after
 * printTips(). Qt Test runs each private slot by itself, and each slot that prints makes its own
 * printer, so the order of the slots does not matter.
 */
#include "output/maker.h"
#include "output/recordingprinter.h"
#include "output/tips.h"

#include <QtTest>

using namespace output;
using Kind = RecordingPrinter::Kind;

namespace {

// Both lists use this line, so a new address in maker.h needs no change here. The label is
// compared exactly, including the two blanks after the colon.
const QString Contact = QStringLiteral("e-mail :  ") + MakerContactAddress;

// The tips as the window shows them, line by line.
const QStringList ScreenLines = {
    "Bij de start van dit programma kan je 2 dingen doen:",
    "  1 - Bekijken van gemaakte rondes (die automatisch bewaard worden)",
    "       Bekijken kan met het scrollblok links onderaan de pagina op de pijltjes.",
    "  2 - Een nieuwe ronde beginnen",
    "       Dit start je bij de keuze tijdens opstarten, of je kijkt bij OPTIES , NIEUWE RONDE STARTEN (Ctrl S kan ook)",
    "",
    "Tijdens een nieuwe ronde kan je het CALL-invoerveld weghalen met de ESCAPE toets.",
    "Dit veld zet je weer aan door op de knop DEELNEMER TOEVOEGEN te klikken.",
    "",
    "Als de amateurs toegevoegd zijn, kan je op BEURT klikken om de amateur de mike te geven, de teller laat zien hoe vaak.",
    "",
    "Bij een (deels) ingevulde rondelijst, kan je op de NAAM dubbelklikken en de details van deze HAM bekijken/bijwerken.",
    "Bij het dubbelklikken op de CALL in de rondelijst of in de Hamlijst, kom je op QRZ terecht van de betreffende amateur. ",
    "Druk je op MAP in de HAMlijst dan laat het de locatie van de amateur zien, mits ingevuld in de Hamlijst.",
    "De afstand tussen Clubzender en betreffende amateur wordt door de berekening van 2 grid locaties automatisch ",
    "berekend, mits (juist) ingevuld in de Hamlijst.",
    "",
    "Dus voor optimale werking is het raadzaam zo veel mogelijk gegevens in te voeren in de HAMlijst.",
    "",
    "Via PRINTERSETUP eenmalig op de juiste printernaam rechtsklikken en ALS STANDAARD RINTER INSTELLEN drukken.",
    "",
    "De rest wijst zich vanzelf, gewoon uitproberen :) ",
    "",
    "Op- of aanmerkingen, bugs, tips, verbeteringen, koninklijke onderscheidingen,  huldigingen, donaties etc. :",
    Contact,
    "",
    "Veel succes met de ronde(s), ",
    MakerSignature,
};

// The printed wording, line by line.
const QStringList PrintedLines = {
    "Korte tips voor de netvoerder:",
    " ",
    "Bij de start van dit programma kan je 2 dingen doen:",
    " 1 - Bekijken van oude rondes (die automatisch bewaard worden)",
    "      Bekijken kan met het scrollblok links onderaan de pagina op de pijltjes.",
    " 2 - Een nieuwe ronde beginnen",
    "      Dit start je bij de keuze tijdens opstarten, of je kijkt bij OPTIES , NIEUWE RONDE STARTEN (Ctrl S kan ook)",
    " ",
    "Tijdens een nieuwe ronde kan je het CALL-invoerveld uitzetten met de ESCAPE toets.",
    "Dit veld zet je weer aan door op de knop DEELNEMER TOEVOEGEN te klikken.",
    " ",
    "Als de amateurs toegevoegd zijn, kan je op BEURT klikken om de amateur de mike te geven, de teller laat zien hoe vaak.",
    " ",
    "Bij een (deels) ingevulde rondelijst, kan je op de naam dubbelklikken en de details van deze HAM bekijken/bijwerken.",
    "Bij het dubbelklikken op de CALL in de rondelijst of in de Hamlijst, kom je op QRZ terecht van de betreffende amateur. ",
    "Druk je op MAP in de HAMlijst dan laat het de locatie van de amateur zien, mits ingevuld in de Hamlijst.",
    "De afstand tussen Clubzender en betreffende amateur wordt door de berekening van 2 grid locaties automatisch berekend,",
    "mits (juist) ingevuld in de Hamlijst.",
    " ",
    "Dus voor optimale werking is het raadzaam zo veel mogelijk gegevens in te voeren in de HAMlijst.",
    " ",
    "Via PRINTERSETUP eenmalig op jouw juiste printernaam rechtsklikken en ALS STANDAARD RINTER INSTELLEN drukken.",
    " ",
    "De rest wijst zich vanzelf, gewoon uitproberen :) ",
    " ",
    "Op- of aanmerkingen, bugs, tips, verbeteringen, koninklijke onderscheidingen,  huldigingen, donaties etc. :",
    Contact,
    " ",
    "Veel succes met de ronde(s),",
    MakerSignature,
};

} // namespace

class TipsTest : public QObject {
    Q_OBJECT

private slots:
    void screenLines()
    {
        // The number is compared first because QCOMPARE leaves the slot when it fails. A list that
        // is too short therefore never reaches lines.at(i), which needs an index within the list.
        // The written-out 28 also catches a line dropped from both the tips and ScreenLines.
        const QStringList lines = tipsScreenLines();
        QCOMPARE(lines.size(), 28);
        for (int i = 0; i < ScreenLines.size(); ++i)
            QCOMPARE(lines.at(i), ScreenLines.at(i));
    }

    void screenTextEndsEachLineWithCrLf()
    {
        // join() puts CR LF only between lines, so the last one is added by hand: 28 lines must
        // give 28 line ends, the signature's included.
        QCOMPARE(tipsScreenText(), ScreenLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    void printedLines()
    {
        // Two more lines than on screen: the heading and the blank line under it. Blank lines on
        // paper are a single space where the screen has an empty string, and some wording, indents
        // and line breaks differ too, so neither list can be derived from the other.
        const QStringList lines = tipsPrintedLines();
        QCOMPARE(lines.size(), 30);
        for (int i = 0; i < PrintedLines.size(); ++i)
            QCOMPARE(lines.at(i), PrintedLines.at(i));
    }

    void makerContactIsAnAddress()
    {
        // The expected lists take the address and the signature from the same constants as this
        // test, so comparing the lists cannot show that one of them has become empty. That is
        // checked here, without tying the test to a particular address.
        QVERIFY(MakerContactAddress.contains(QLatin1Char('@')));
        QVERIFY(!MakerSignature.isEmpty());
    }

    void printedPage()
    {
        RecordingPrinter printer;
        // Bold and red are set beforehand so that the page must choose its own style. If
        // printTips() relied on the printer's current state, the lines below the heading would
        // come out bold and all of them red.
        printer.setFontBold(true);
        printer.setForeColor(Qt::red);
        printTips(printer);

        // The test itself never calls endDoc(), so a count of one shows that printTips() finishes
        // its own document. It also makes sure there is a first document to take.
        QCOMPARE(printer.documentCount(), 1);
        const auto page = printer.documents().first();
        QCOMPARE(page.size(), 30);
        const int step = RecordingPrinter::lineHeightFor(8);
        for (int i = 0; i < page.size(); ++i) {
            const auto &op = page.at(i);
            QCOMPARE(int(op.kind), int(Kind::Text));
            QCOMPARE(op.text, PrintedLines.at(i));
            QCOMPARE(op.x, 500);
            QCOMPARE(op.y, 1500 + i * step);
            QCOMPARE(op.font.name, QStringLiteral("verdana"));
            QCOMPARE(op.font.size, 8.0);
            QCOMPARE(op.font.bold, i == 0);
            QCOMPARE(op.color, QColor(Qt::black));
        }
    }

    // What one printout set never carries over to the next page: endDoc()
    // gives the printer its defaults back, also when the page failed.
    void everyPageBeginsAsAFreshPrinter_data()
    {
        QTest::addColumn<bool>("pageFails");
        QTest::newRow("handed over") << false;
        QTest::newRow("failed") << true;
    }

    void everyPageBeginsAsAFreshPrinter()
    {
        QFETCH(bool, pageFails);
        RecordingPrinter printer;
        // Each value differs from the default expected further down, so anything left over after
        // endDoc() shows up in one of the comparisons.
        printer.setFontName(QStringLiteral("Courier"));
        printer.setFontSize(20);
        printer.setFontBold(true);
        printer.setForeColor(QColor(160, 160, 160));
        printer.setCurrentX(700);
        printer.setCurrentY(15800);
        printer.print(QStringLiteral("maker"));
        if (pageFails) {
            // The failure has to be arranged before endDoc(), which then throws PrinterFailure.
            // The exception is caught by the macro, so the same checks below run for both rows.
            printer.failAt(0, {});
            QVERIFY_THROWS_EXCEPTION(PrinterFailure, printer.endDoc());
        } else {
            printer.endDoc();
        }
        // Comparing with PrintFont() alone would go along with a changed default. The name and
        // size are therefore also written out: Verdana, 10 points.
        QCOMPARE(printer.font(), PrintFont());
        QCOMPARE(printer.font().name, QStringLiteral("Verdana"));
        QCOMPARE(printer.font().size, 10.0);
        QCOMPARE(printer.foreColor(), QColor(Qt::black));
        QCOMPARE(printer.currentX(), 0);
        QCOMPARE(printer.currentY(), 0);
    }

    void printingTwiceGivesTwoEqualPages()
    {
        RecordingPrinter printer;
        printTips(printer);
        printTips(printer);
        const auto pages = printer.documents();
        QCOMPARE(pages.size(), 2);
        // With equal sizes the index of the first page is valid for the second as well. Equal
        // heights show that the second page starts at the top again instead of going on below the
        // first.
        QCOMPARE(pages.at(0).size(), pages.at(1).size());
        for (int i = 0; i < pages.at(0).size(); ++i) {
            QCOMPARE(pages.at(1).at(i).text, pages.at(0).at(i).text);
            QCOMPARE(pages.at(1).at(i).y, pages.at(0).at(i).y);
            QCOMPARE(pages.at(1).at(i).font, pages.at(0).at(i).font);
        }
    }
};

// No window system is needed: only texts, colour values and recorded operations are compared. As
// the class with Q_OBJECT is declared in a .cpp, its moc output must be included after it.
QTEST_GUILESS_MAIN(TipsTest)
#include "test_tips.moc"
