/*
 * Checks the printed list of a radio round by printing to a RecordingPrinter and comparing the
 * operations it noted down, and the questions put to the FakePlatform dialogs. The printout tests
 * fill a sheet, usually from clubSheet(), call printRoundList() or printRoundOnCurrent(), then
 * look the result up with lineAt() or textOperation(). Positions follow a fixed grid: slot i of
 * the sheet prints at y = 3400 + 350 * i, so slot 2 is at 4100. Printing also changes its input,
 * because the rounded distance is written back into the sheet. The rounding by formatWholeNumber()
 * has its own table as well.
 */
#include "fakeplatform.h"
#include "output/printerservice.h"
#include "output/recordingprinter.h"
#include "output/roundlogo.h"
#include "output/roundprintout.h"
#include "output/wholenumberformat.h"

#include <QtTest>

using namespace output;
using Kind = RecordingPrinter::Kind;
using Operation = RecordingPrinter::Operation;

namespace {

// Leaves the rows at their defaults, so a test sets just the slots it needs and the others print
// nothing. The title joins groepsCall and datum; the footer joins netvoerderCall, netvoerderNaam,
// groepsCall, frequentie and band.
RoundPrintSheet clubSheet()
{
    RoundPrintSheet sheet;
    sheet.groepsCall = QStringLiteral("PI4ABC");
    sheet.frequentie = QStringLiteral("145.500");
    sheet.band = QStringLiteral("MHz");
    sheet.datum = QStringLiteral("maandag 3 februari 2025");
    sheet.netvoerderCall = QStringLiteral("PA3XYZ");
    sheet.netvoerderNaam = QStringLiteral("Piet");
    return sheet;
}

// The texts printed on one line of the list, as "x:text".
QStringList lineAt(const RecordingPrinter &printer, int y)
{
    // Matches y exactly and keeps the order of printing, so comparing the result with a list also
    // proves the column order and that no further text stands on that line. An empty list means
    // that no text was printed there; rules are not counted.
    QStringList result;
    for (const Operation &op : printer.operations) {
        // The x is filled in before the text, because a text holding something like "%1" would
        // otherwise be taken for a place marker by the second arg().
        if (op.kind == Kind::Text && op.y == y)
            result << QStringLiteral("%1:%2").arg(op.x).arg(op.text);
    }
    return result;
}

// Gives the first text operation that matches in full, or nullptr when there is none. The pointer
// leads into printer.operations, so it must not be used after that list changes or the printer is
// gone.
const Operation *textOperation(const RecordingPrinter &printer, const QString &text)
{
    for (const Operation &op : printer.operations) {
        if (op.kind == Kind::Text && op.text == text)
            return &op;
    }
    return nullptr;
}

} // namespace

// Each private slot is run by Qt Test as a test of its own. A slot with the suffix _data fills the
// table for the slot of the same name, which then runs once per row.
class RoundPrintoutTest : public QObject {
    Q_OBJECT

private slots:
    void wholeNumberPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("leading zero") << "095" << "95";
        // A value that comes to zero gives an empty text instead of "0"; "000" and "0.4" below end
        // the same way.
        QTest::newRow("zero") << "0" << "";
        QTest::newRow("zeros") << "000" << "";
        QTest::newRow("plain") << "412" << "412";
        QTest::newRow("blanks around") << "  42 " << "42";
        // Point and comma both count as the decimal sign, and a half goes away from zero: "12.5"
        // gives 13 and "-2.5" gives -3, while "12,4" gives 12.
        QTest::newRow("point half up") << "12.5" << "13";
        QTest::newRow("comma rounds down") << "12,4" << "12";
        QTest::newRow("small fraction") << "0.4" << "";
        QTest::newRow("negative") << "-3" << "-3";
        QTest::newRow("negative half") << "-2.5" << "-3";
        QTest::newRow("plus sign") << "+7" << "7";
        QTest::newRow("empty") << "" << "";
        // From here on the text is not a number as a whole, so it must come back unchanged. "12
        // km" is not cut down to 12, and "1.2.3" is not read as 1.2.
        QTest::newRow("word") << "ver" << "ver";
        QTest::newRow("number with unit") << "12 km" << "12 km";
        QTest::newRow("lone separator") << "." << ".";
        QTest::newRow("two separators") << "1.2.3" << "1.2.3";
    }

    void wholeNumberPattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(formatWholeNumber(text), expected);
    }

    void wholePageInOrder()
    {
        testsupport::FakePlatform fake;
        RecordingPrinter printer(PdfPrinterName);
        RoundPrintSheet sheet = clubSheet();
        // Slot 1 stays empty between the two filled ones, so the text after slot 0 at y 3400 must
        // be at 4100 and not at 3750.
        sheet.rows[0] = {"PA3XYZ", "Piet", "UTRECHT", "095", "Beurt  3"};
        sheet.rows[2] = {"PD0AAA", "", "", "", "Beurt"};

        QVERIFY(printRoundList(sheet, printer));
        QVERIFY(fake.dialogs.messages.isEmpty());   // no question on the PDF printer

        // One expected operation. The kind and x, y are compared for all entries, so the
        // orientation and the end of the document must be recorded at 0, 0. The text and size
        // count for texts only.
        struct Expected {
            Kind kind;
            int x, y;
            QString text;
            double size;
        };
        // The order is part of the check. Slot 0 gives seven texts, with its distance and "Km" as
        // separate ones and its turn count split from the "x". Slot 2 gives just its call: empty
        // fields and a caption without a number leave no operation at all, not even an empty text.
        const QList<Expected> expected = {
            {Kind::Orientation, 0, 0, {}, 0},
            {Kind::Picture, 600, 700, {}, 0},
            {Kind::Text, 2300, 1300, "Deelnemers", 16},
            {Kind::Text, 2300, 1700, "Radioronde PI4ABC van maandag 3 februari 2025", 16},
            {Kind::Line, 600, 2800, {}, 0},
            {Kind::Line, 600, 3200, {}, 0},
            {Kind::Text, 780, 2850, RoundListHeader, 12},
            {Kind::Text, 780, 3400, "PA3XYZ", 11},
            {Kind::Text, 2300, 3400, "Piet", 11},
            {Kind::Text, 5600, 3400, "UTRECHT", 11},
            {Kind::Text, 8400, 3400, "95", 11},
            {Kind::Text, 9000, 3400, " Km", 11},
            {Kind::Text, 10240, 3400, "3", 11},
            {Kind::Text, 10550, 3400, "x", 11},
            {Kind::Text, 780, 4100, "PD0AAA", 11},
            {Kind::Line, 600, 15000, {}, 0},
            {Kind::Text, 780, 15070, "Netvoerder: PA3XYZ, Piet via PI4ABC op 145.500 MHz", 11},
            {Kind::Line, 600, 15400, {}, 0},
            {Kind::Text, 780, 15800, "Gemaakt met Netvoerder, het logboek voor de radioronde \u00a9 2025", 7},
            {Kind::EndDoc, 0, 0, {}, 0},
        };
        // A failing QCOMPARE leaves the test function, so the loop below can't run past the end of
        // the shorter list.
        QCOMPARE(printer.operations.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const Operation &op = printer.operations.at(i);
            const Expected &want = expected.at(i);
            QCOMPARE(int(op.kind), int(want.kind));
            QCOMPARE(op.x, want.x);
            QCOMPARE(op.y, want.y);
            if (op.kind == Kind::Text) {
                QCOMPARE(op.text, want.text);
                QCOMPARE(op.font.name, QStringLiteral("Verdana"));
                QCOMPARE(op.font.size, want.size);
                QVERIFY(!op.font.bold);
                // Size 7 occurs only in the closing line at the foot of the page, which is the one
                // grey text; the size thus serves to pick the colour.
                QCOMPARE(op.color, want.size == 7 ? QColor(160, 160, 160) : QColor(Qt::black));
            }
            if (op.kind == Kind::Line) {
                // For a rule x2, y2 is its end point. An unchanged y makes it horizontal, and
                // 11000 is the right edge which long titles and footers must respect too.
                QCOMPARE(op.x2, 11000);
                QCOMPARE(op.y2, op.y);
                QCOMPARE(op.color, QColor(Qt::black));
            }
        }
        const Operation &picture = printer.operations.at(1);
        // For a picture x2, y2 holds the printed width and height, not an end point as for a rule.
        QCOMPARE(QSize(picture.x2, picture.y2), QSize(1450, 1450));
        QCOMPARE(picture.pictureSize, roundLogo().size());
        // Needed beside the size comparison: if the logo failed to load, both sides would be the
        // same empty size and the check above would still pass.
        QVERIFY(!roundLogo().isNull());
        QCOMPARE(printer.operations.at(0).orientation, PageOrientation::Portrait);
        // The list above compares the heading with this same constant, so a change to its length
        // would go unnoticed there.
        QCOMPARE(RoundListHeader.size(), 100);
        // The sheet is passed by reference and now holds the printed form: "095" was replaced by
        // "95".
        QCOMPARE(sheet.rows[0].distance, QStringLiteral("95"));
    }

    void emptySlotsLeaveTheirLinesBlank()
    {
        testsupport::FakePlatform fake;
        RecordingPrinter printer(PdfPrinterName);
        RoundPrintSheet sheet = clubSheet();
        sheet.rows[0].call = QStringLiteral("PA3XYZ");
        sheet.rows[2].call = QStringLiteral("PD0AAA");
        // Slot 29 comes at 3400 + 350 * 29 = 13550, still above the rule at 15000 that opens the
        // footer.
        sheet.rows[29].call = QStringLiteral("ON4ZZZ");
        printRoundList(sheet, printer);

        QCOMPARE(lineAt(printer, 3400), QStringList{"780:PA3XYZ"});
        // Slot 1 has no data, yet its line is kept free: later slots don't move up.
        QCOMPARE(lineAt(printer, 3750), QStringList());
        QCOMPARE(lineAt(printer, 4100), QStringList{"780:PD0AAA"});
        QCOMPARE(lineAt(printer, 3400 + 350 * 29), QStringList{"780:ON4ZZZ"});
    }

    void distanceColumn_data()
    {
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("leading zero") << "095" << QStringList{"8400:95", "9000: Km"} << "95";
        // The choice to print "Km" is made on the distance as entered, not on its rounded form.
        // "0" becomes an empty text, but that text and "Km" are both still recorded, unlike for a
        // distance that was empty from the start.
        QTest::newRow("zero keeps Km") << "0" << QStringList{"8400:", "9000: Km"} << "";
        QTest::newRow("empty prints nothing") << "" << QStringList() << "";
        QTest::newRow("decimal") << "12,6" << QStringList{"8400:13", "9000: Km"} << "13";
        QTest::newRow("text stays") << "ver" << QStringList{"8400:ver", "9000: Km"} << "ver";
        // Five digits are wider than the room before "Km": the blank and "Km" move right.
        QTest::newRow("five digits keep the blank")
            << "16572"
            << QStringList{"8400:16572", QStringLiteral("%1: Km").arg(8400 + RecordingPrinter::textWidthFor("16572", 11))}
            << "16572";
    }

    // A text longer than its column is set smaller, down to 8 points; one
    // that still does not fit is cut and ends in "…", so it never reads as
    // another text. A long title is set smaller until it ends within the rules.
    void longTextsStayInTheirColumns()
    {
        testsupport::FakePlatform fake;
        RecordingPrinter printer(PdfPrinterName);
        RoundPrintSheet sheet = clubSheet();
        // The wide letters and long names here overfill the title, the footer and the columns at
        // their normal size.
        sheet.groepsCall = QStringLiteral("PI4WWWWW");
        sheet.datum = QStringLiteral("donderdag 30 september 2026");
        sheet.netvoerderNaam = QStringLiteral("Wilhelmina Maximiliaan-Wouterse van Wassenaer tot Obdam");
        sheet.rows[0] = {"PA3WWW/MM", "Wilhelmina Maximiliaan-Wouterse van Wassenaer",
                         "WESTERHAAR-VRIEZENVEENSEWIJK", "ver weg in het oosten", "Beurt  7"};
        printRoundList(sheet, printer);

        QList<const Operation *> line;
        for (const Operation &op : printer.operations)
            if (op.kind == Kind::Text && op.y == 3400)
                line << &op;
        // Call, name, place, distance, "Km", turn count and "x". The checks below rely on this
        // order: the first four are matched with the columns by index, and line[4] is "Km".
        QCOMPARE(line.size(), 7);
        // A column runs from its own left edge to that of the next. The full text is taken from
        // the sheet after printing; the distance is still the entered one, since words are not
        // rewritten.
        struct Column {
            int left, next;
            QString full;
        };
        const QList<Column> columns = {{780, 2300, sheet.rows[0].call},
                                       {2300, 5600, sheet.rows[0].naam},
                                       {5600, 8400, sheet.rows[0].qth},
                                       {8400, 10100, sheet.rows[0].distance}};
        const QString mark = QString(QChar(0x2026));
        for (int i = 0; i < columns.size(); ++i) {
            const Operation &op = *line[i];
            QCOMPARE(op.x, columns[i].left);
            const bool whole = op.text == columns[i].full;
            // A cut text must be the start of the full one. The mark is taken off first, and then
            // blanks, because the cut can fall just after a space.
            QVERIFY2(whole || (op.text.endsWith(mark) && columns[i].full.startsWith(op.text.chopped(1).trimmed())),
                     qPrintable(op.text));
            // Rules out a column that shows nothing but the mark.
            QVERIFY(op.text.size() > 1);
            QVERIFY2(op.font.size <= 11 && op.font.size >= 8, qPrintable(op.text));
            // Cut only at the smallest size.
            QVERIFY2(whole || op.font.size == 8, qPrintable(op.text));
            // At least 90 units stay free before the next column. For the call this means that the
            // text ends by 2300 - 90 = 2210, which leaves 1430 units from x 780.
            QVERIFY2(columns[i].left + RecordingPrinter::textWidthFor(op.text, op.font.size) <= columns[i].next - 90,
                     qPrintable(op.text));
        }
        QCOMPARE(line[0]->text, sheet.rows[0].call);   // a call fits whole
        QVERIFY(line[1]->text.endsWith(mark));
        QCOMPARE(line[4]->text, QStringLiteral(" Km"));
        QCOMPARE(line[4]->font.size, 11.0);
        // "Km" moves right behind a wide distance, so it is the last text that has to end within
        // the distance column. The limit, 10100, is also where a turn count of three digits
        // starts.
        QVERIFY(line[4]->x + RecordingPrinter::textWidthFor(" Km", 11) <= 10100 - 90);

        const Operation *title = nullptr;
        for (const Operation &op : printer.operations)
            if (op.kind == Kind::Text && op.y == 1700)
                title = &op;
        QVERIFY(title);
        QCOMPARE(title->text, QStringLiteral("Radioronde PI4WWWWW van donderdag 30 september 2026"));
        // The title has its own lower bound of 10 points, not the 8 of the columns, and it must be
        // printed uncut.
        QVERIFY(title->font.size < 16 && title->font.size >= 10);
        QVERIFY(2300 + RecordingPrinter::textWidthFor(title->text, title->font.size) <= 11000);
        // Only the long title shrinks; the heading above it keeps its 16 points.
        QCOMPARE(textOperation(printer, "Deelnemers")->font.size, 16.0);
        // The footer ends within the rules too.
        const QStringList footer = lineAt(printer, 15070);
        QCOMPARE(footer.size(), 1);
        // lineAt() puts "780:" before the text. section(':', 1) drops only that first part and
        // keeps the colon after "Netvoerder", so the rest can be looked up as a full text.
        const Operation *footerOp = textOperation(printer, footer[0].section(':', 1));
        QVERIFY(780 + RecordingPrinter::textWidthFor(footerOp->text, footerOp->font.size) <= 11000);
    }

    // (call) -> printed whole in a size from 11 down to 8 points, or cut
    // at 8 points and marked; never a shorter call without a mark.
    void aCallIsWholeOrMarked_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("whole");
        QTest::newRow("plain") << "PA3ABC" << true;
        QTest::newRow("maritime mobile") << "PA3WWW/MM" << true;
        QTest::newRow("foreign mobile") << "PA/ON4WWW/M" << true;
        QTest::newRow("foreign maritime mobile") << "PA/ON4WWW/MM" << true;
        // One W more than the row above is enough: at 8 points the call no longer ends by 2210, so
        // it must be cut and marked.
        QTest::newRow("wider than the column at 8 points") << "PA/ON4WWWW/MM" << false;
    }
    void aCallIsWholeOrMarked()
    {
        QFETCH(QString, call);
        QFETCH(bool, whole);
        testsupport::FakePlatform fake;
        RecordingPrinter printer(PdfPrinterName);
        RoundPrintSheet sheet = clubSheet();
        // The other fields are short, so that only the call has a reason to shrink.
        sheet.rows[2] = {call, "Jan", "Ede", "12", "Beurt"};
        printRoundList(sheet, printer);
        const Operation *printed = nullptr;
        for (const Operation &op : printer.operations)
            if (op.kind == Kind::Text && op.y == 3400 + 2 * 350 && op.x == 780)
                printed = &op;
        QVERIFY(printed);
        if (whole) {
            QCOMPARE(printed->text, call);
            // Up to nine characters the test leaves the size open; longer calls, such as the one
            // of eleven characters, can't be whole at 11 points.
            if (call.size() > 9)
                QVERIFY(printed->font.size < 11);   // set smaller to fit
        } else {
            QVERIFY2(printed->text.endsWith(QChar(0x2026)), qPrintable(printed->text));
            QCOMPARE(printed->font.size, 8.0);
        }
        QVERIFY(printed->font.size >= 8);
        QVERIFY(780 + RecordingPrinter::textWidthFor(printed->text, printed->font.size) <= 2300 - 90);
        // The rest of the line keeps its size.
        QCOMPARE(textOperation(printer, "Jan")->font.size, 11.0);
    }

    void distanceColumn()
    {
        QFETCH(QString, distance);
        QFETCH(QStringList, printed);
        QFETCH(QString, rewritten);
        testsupport::FakePlatform fake;
        RecordingPrinter printer(PdfPrinterName);
        RoundPrintSheet sheet = clubSheet();
        // Only the distance is filled in. The slot has no call, yet its distance is still printed,
        // at y = 3400 + 350 * 4 = 4800.
        sheet.rows[4].distance = distance;
        printRoundList(sheet, printer);
        QCOMPARE(lineAt(printer, 3400 + 350 * 4), printed);
        // Tells apart what is printed and what is stored: for "0" the line keeps "Km" while the
        // sheet gets an empty text.
        QCOMPARE(sheet.rows[4].distance, rewritten);
    }

    // The whole turn count is printed; counts of three digits and more end
    // where two digits end, left of the "x".
    void turnsColumn_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("printed");
        // The count is read from the caption, so one without a number prints neither a count nor
        // an "x".
        QTest::newRow("no turn yet") << "Beurt" << QStringList();
        QTest::newRow("one turn") << "Beurt  1" << QStringList{"10240:1", "10550:x"};
        QTest::newRow("99 turns") << "Beurt  99" << QStringList{"10240:99", "10550:x"};
        // Each digit beyond the second moves the start 140 to the left: 10240, then 10100, then
        // 9960. The "x" stays at 10550. A single digit is not shifted right to line up with two.
        QTest::newRow("100 turns") << "Beurt  100" << QStringList{"10100:100", "10550:x"};
        QTest::newRow("105 turns") << "Beurt  105" << QStringList{"10100:105", "10550:x"};
        QTest::newRow("1000 turns") << "Beurt  1000" << QStringList{"9960:1000", "10550:x"};
    }

    void turnsColumn()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, printed);
        testsupport::FakePlatform fake;
        RecordingPrinter printer(PdfPrinterName);
        RoundPrintSheet sheet = clubSheet();
        sheet.rows[1].turnCaption = caption;
        printRoundList(sheet, printer);
        QCOMPARE(lineAt(printer, 3750), printed);
    }

    void emptyClubFieldsKeepTheFixedWords()
    {
        testsupport::FakePlatform fake;
        RecordingPrinter printer(PdfPrinterName);
        RoundPrintSheet sheet;
        sheet.datum = QStringLiteral("3-2-2025");
        printRoundList(sheet, printer);
        // The fixed words and their blanks are joined whether or not a field is filled, so an
        // empty groepsCall leaves two blanks before "van". The footer below does the same with its
        // five empty fields.
        QVERIFY(textOperation(printer, QStringLiteral("Radioronde  van 3-2-2025")));
        const Operation *footer = textOperation(printer, QStringLiteral("Netvoerder: ,  via  op  "));
        QVERIFY(footer);
        QCOMPARE(footer->y, 15070);
    }

    void otherPrinterAsksFirst()
    {
        testsupport::FakePlatform fake;
        RecordingPrinter printer(QStringLiteral("Kantoor"));
        RoundPrintSheet sheet = clubSheet();
        sheet.rows[0] = {"PA3XYZ", "Piet", "", "095", ""};
        // The answer has to be queued before printing, because printRoundList() asks its question
        // while it runs.
        fake.dialogs.answers.enqueue(platform::MessageAnswer::Ok);

        QVERIFY(printRoundList(sheet, printer));
        QCOMPARE(fake.dialogs.messages.size(), 1);
        QCOMPARE(fake.dialogs.messages.first(),
                 (platform::Message{QStringLiteral("Je gaat deze ronde uitprinten"), QStringLiteral("Deelnemers ronde"),
                                    platform::MessageIcon::None, platform::MessageButtons::OkCancel}));
        QCOMPARE(printer.documentCount(), 1);
    }

    void cancelPrintsNothingAndKeepsDistances()
    {
        testsupport::FakePlatform fake;
        RecordingPrinter printer(QStringLiteral("Kantoor"));
        RoundPrintSheet sheet = clubSheet();
        sheet.rows[0] = {"PA3XYZ", "Piet", "", "095", ""};
        sheet.rows[1] = {"PD0AAA", "", "", "0", ""};
        fake.dialogs.answers.enqueue(platform::MessageAnswer::Cancel);

        // Cancel is reported as false. The question comes before any work, so neither the printer
        // nor the sheet has been touched: "095" has not become "95", nor "0" an empty text.
        QVERIFY(!printRoundList(sheet, printer));
        QVERIFY(printer.operations.isEmpty());
        QCOMPARE(sheet.rows[0].distance, QStringLiteral("095"));
        QCOMPARE(sheet.rows[1].distance, QStringLiteral("0"));
    }

    void menuPrintoutProposesTheRoundFileAndSwallowsFailures()
    {
        testsupport::FakePlatform fake;
        PrinterService printers;
        // The service owns the printer; the pointer is kept only to steer it and to read what it
        // recorded.
        RecordingPrinter *pdf = &printers.emplace<RecordingPrinter>(PdfPrinterName);
        RoundPrintSheet sheet = clubSheet();

        // Lets the very first printer operation fail. The failure is used up by one printout,
        // since the second call below succeeds without a reset.
        pdf->failAt(0, {PrinterErrorNumber, QStringLiteral("Printerfout")});
        QVERIFY(!printRoundOnCurrent(sheet, 12, printers));
        // The proposal must have reached the printer even though the printout failed. Title and
        // file name are both built from the round number, 12.
        QCOMPARE(pdf->proposalTitle, QStringLiteral("Opslaglocatie Ronde-12.pdf"));
        QCOMPARE(pdf->proposalFileName, QStringLiteral("Ronde-12.pdf"));
        // The user is not told of the failure; the return value false is the only sign of it.
        QVERIFY(fake.dialogs.messages.isEmpty());

        QVERIFY(printRoundOnCurrent(sheet, 12, printers));
        QCOMPARE(pdf->documentCount(), 1);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The include after it brings in
// the moc output, which a class with Q_OBJECT in a .cpp file needs.
QTEST_GUILESS_MAIN(RoundPrintoutTest)
#include "test_roundprintout.moc"
