/*
 * Prints round lists and tips to PDF files and reads the results back with the poppler tools, as
 * text, word positions or pixels. The save dialog is answered from a queue in FakePlatform, one
 * answer for each document, so answers must be queued before printing starts. Tests of the export
 * pair the PDF printer with a recording paper printer, to show that the paper one stays current
 * and gets nothing. The last tests cover a missing print queue, the printer choice dialog and
 * remembering the chosen printer.
 */
#include "fakeplatform.h"
#include "output/desktopprinters.h"
#include "output/pdfexport.h"
#include "output/pdffileprinter.h"
#include "output/printerchoicedialog.h"
#include "output/printersetup.h"
#include "output/queueprinter.h"
#include "output/recordingprinter.h"
#include "output/rememberedprinter.h"
#include "output/roundprintout.h"
#include "output/tips.h"
#include "platform/modal.h"

#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <unistd.h>

using namespace output;

namespace {

// Gives the tool's standard output, or an empty string when it cannot start, takes over a minute
// or ends with an error. Callers see a failure only as text that does not match.
QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The two rows try the conversions of the printout: distance "095" is printed as 95 Km, "0" as
// "Km" alone, "Beurt  3" as "3 x" and "Beurt  105" as "105 x". Row 1 between them stays blank.
RoundPrintSheet clubSheet()
{
    RoundPrintSheet sheet;
    sheet.groepsCall = QStringLiteral("PI4ABC");
    sheet.frequentie = QStringLiteral("145.500");
    sheet.band = QStringLiteral("MHz");
    sheet.datum = QStringLiteral("3-2-2025");
    sheet.netvoerderCall = QStringLiteral("PA3XYZ");
    sheet.netvoerderNaam = QStringLiteral("Piet");
    sheet.rows[0] = {"PA3XYZ", "Piet", "UTRECHT", "095", "Beurt  3"};
    sheet.rows[2] = {"PD0AAA", "Anna", "ZWOLLE", "0", "Beurt  105"};
    return sheet;
}

// A paper printer that records, current, and the built-in PDF printer.
struct PaperAndPdf {
    // Must stay declared before the two pointers: members are initialised in order of declaration,
    // and both pointers come from emplace() on this service, which owns the printers.
    PrinterService service;
    RecordingPrinter *paper = nullptr;
    PdfFilePrinter *pdf = nullptr;

    PaperAndPdf()
        : paper(&service.emplace<RecordingPrinter>(QStringLiteral("Kantoor"))),
          pdf(&service.emplace<PdfFilePrinter>())
    {
    }
};

} // namespace

// All tests share one folder, so each uses file names of its own, and a file made by one data row
// is still there for the next.
class PdfPrinterTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // The hooks below hold references to local variables of their test, so none may stay set after
    // it.
    void cleanup() { platform::setModalHook({}); }

    void exportWritesOneSearchableA4Page()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the PDF back");
        testsupport::FakePlatform fake;
        PaperAndPdf printers;
        const QString path = dir.filePath(QStringLiteral("Ronde-12.pdf"));
        // This is the path the save dialog returns when exportRoundToPdf() asks for one.
        fake.dialogs.saveAnswers.enqueue(path);
        RoundPrintSheet sheet = clubSheet();

        exportRoundToPdf(sheet, 12, printers.service);

        QCOMPARE(fake.dialogs.saveTitles, QStringList{"Opslaglocatie Ronde-12.pdf"});
        QVERIFY(fake.dialogs.saveProposals.first().endsWith(QStringLiteral("/Ronde-12.pdf")));
        QCOMPARE(fake.dialogs.texts(), QStringList{"Ronde succesvol opgeslagen"});
        // The export goes to the PDF printer, yet afterwards the paper printer is the current one
        // and has recorded nothing.
        QCOMPARE(printers.service.current().deviceName(), QStringLiteral("Kantoor"));
        QVERIFY(printers.paper->operations.isEmpty());

        const QString info = runTool(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        // A4 is 210 by 297 mm, which is 595.28 by 841.89 points; the pattern takes both a rounded
        // and a cut height.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))),
                 qPrintable(info));

        // With -layout the words of one printed line stay on one line of text, which the row
        // patterns below rely on.
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Deelnemers")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Radioronde PI4ABC van 3-2-2025")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("CALL +Naam +QTH +Afstand +Spreektijd\\n"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("PA3XYZ +Piet +UTRECHT +95 +Km +3 x\\n"))));
        // The distance "0" of this row leaves no figure before "Km".
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("PD0AAA +Anna +ZWOLLE +Km +105 ?x\\n"))));
        QVERIFY(text.contains(QStringLiteral("Netvoerder: PA3XYZ, Piet via PI4ABC op 145.500 MHz")));
    }

    // The longest texts a round holds, on a rendered page: every word stays
    // in its column, a call is printed whole (set smaller), a text cut even at
    // the smallest size ends in "…", a distance keeps its blank before "Km",
    // and the title ends within the page's rules.
    void longTextsStayInTheirColumns()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the PDF back");
        testsupport::FakePlatform fake;
        PaperAndPdf printers;
        const QString path = dir.filePath(QStringLiteral("Ronde-lang.pdf"));
        fake.dialogs.saveAnswers.enqueue(path);
        RoundPrintSheet sheet;
        sheet.groepsCall = QStringLiteral("PI4WWWWW");
        sheet.datum = QStringLiteral("donderdag 30 september 2026");
        sheet.frequentie = QStringLiteral("1296.500.000");
        sheet.band = QStringLiteral("MHz");
        sheet.netvoerderCall = QStringLiteral("PA3WWWWW/P");
        sheet.netvoerderNaam = QStringLiteral("Wilhelmina Maximiliaan-Wouterse van Wassenaer");
        // Even rows get one call and distance, odd rows the other. The turns run from 88 up to 117
        // over the 30 rows, so both two and three digits are tried.
        for (int i = 0; i < int(sheet.rows.size()); ++i)
            sheet.rows[size_t(i)] = {i % 2 ? "PA/ON4WWW/M" : "PA3WWW/MM", "Wilhelmina Maximiliaan-Wouterse van Wassenaer",
                                     "WESTERHAAR-VRIEZENVEENSEWIJK", i % 2 ? "19999" : "16572",
                                     "Beurt  " + QString::number(i + 88)};
        exportRoundToPdf(sheet, 7, printers.service);
        QCOMPARE(fake.dialogs.texts(), QStringList{"Ronde succesvol opgeslagen"});
        // With NETVOERDER_GRAB_DIR set the page is left there for a person to look at.
        if (const QString keep = qEnvironmentVariable("NETVOERDER_GRAB_DIR"); !keep.isEmpty()) {
            QDir().mkpath(keep);
            // QFile::copy() does not overwrite, so a page left by an earlier run has to go first.
            QFile::remove(QDir(keep).filePath(QStringLiteral("Ronde-lang.pdf")));
            QFile::copy(path, QDir(keep).filePath(QStringLiteral("Ronde-lang.pdf")));
        }

        // Positions are in points, with y growing downwards from the top of the page.
        struct Word {
            double xMin, yMin, xMax;
            QString text;
        };
        QList<Word> words;
        const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        static const QRegularExpression wordTag(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
        for (auto match = wordTag.globalMatch(html); match.hasNext();) {
            const auto m = match.next();
            words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4)});
        }
        // Guards the loops below: if the pattern matched nothing, they would pass without checking
        // a word.
        QVERIFY2(words.size() > 200, qPrintable(html.left(400)));

        // Page positions in points from the word "CALL", printed at 780 twips.
        double left = -1;
        // Stays -1 when the heading is not found, which the check after the loop catches.
        double top = -1;
        for (const Word &w : words)
            if (w.text == QLatin1String("CALL")) {
                // A point is 20 twips, so 780 twips is 39 points and 2850 twips is 142.5 points.
                // Taking these off the word's place gives the printer's origin on the page,
                // whatever margin the printer adds.
                left = w.xMin - 780 / 20.0;
                top = w.yMin - 2850 / 20.0;
            }
        QVERIFY(left >= 0 && top >= 0);
        // Turns a printer position into a page position: 2300 twips lies 115 points right of the
        // origin.
        auto at = [left](int twips) { return left + twips / 20.0; };
        // Column starts of the participant lines: call, name, QTH, distance
        // and "Km", turns; the last column ends at the rules' right end.
        const QList<double> columns = {at(780), at(2300), at(5600), at(8400), at(10240 - 140), at(11000)};
        int lines = 0;
        for (const Word &w : words) {
            // The lines lie between 3400 and 14000 twips, or 170 and 700 points below the origin;
            // three points are given at the top because yMin can lie a little above the line's
            // position.
            if (w.yMin < top + 3400 / 20.0 - 3 || w.yMin > top + 14000 / 20.0)
                continue;   // only the participant lines
            int column = 0;
            // Moves on while the word starts at or past the next bound, with half a point of play:
            // a word 114.6 points from the origin counts as starting in the name column at 115.
            while (column + 1 < columns.size() && w.xMin >= columns[column + 1] - 0.5)
                ++column;
            QVERIFY2(column + 1 < columns.size(), qPrintable(w.text));
            QVERIFY2(w.xMax <= columns[column + 1] + 0.1,
                     qPrintable(QStringLiteral("\"%1\" ends at %2, the next column begins at %3")
                                    .arg(w.text).arg(w.xMax).arg(columns[column + 1])));
            if (w.text == QLatin1String("Km"))
                ++lines;
            // A distance set too close to its unit would be read back as one word, such as
            // "19999Km".
            QVERIFY2(!w.text.contains(QRegularExpression(QStringLiteral("\\dKm"))), qPrintable(w.text));
        }
        // One "Km" for each of the 30 rows, which also shows that the height limits above leave no
        // row out.
        QCOMPARE(lines, 30);
        // A distance and its "Km" keep a blank between them.
        for (int i = 0; i + 1 < words.size(); ++i)
            if (words[i + 1].text == QLatin1String("Km") && words[i].text.contains(QRegularExpression("^\\d+$")))
                QVERIFY2(words[i + 1].xMin - words[i].xMax >= 2.0, qPrintable(words[i].text));
        // Title and footer end within the rules.
        for (const Word &w : words)
            QVERIFY2(w.xMax <= at(11000) + 0.1, qPrintable(w.text));
        // Read a second time as lines, since the word list does not say which words belong
        // together.
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Radioronde PI4WWWWW van donderdag 30 september 2026")), qPrintable(text));
        // Whole calls, never a shorter one.
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("PA3WWW/MM +Wilhelmina Maximiliaan-"))), 15);
        // Half of the 30 rows carry each call; a call that was cut or ran into the name would
        // lower the count.
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("PA/ON4WWW/M +Wilhelmina Maximiliaan-"))), 15);
        // Every word of a participant line is a word of its texts, or the
        // beginning of one followed by the cut mark.
        const QStringList known = QStringLiteral("PA3WWW/MM PA/ON4WWW/M Wilhelmina Maximiliaan-Wouterse van Wassenaer "
                                                 "WESTERHAAR-VRIEZENVEENSEWIJK 19999 16572 Km x")
                                      .split(' ');
        int marked = 0;
        for (const Word &w : words) {
            // Words outside the participant lines, whole known words and plain numbers need no
            // further check; what remains must be a cut text.
            if (w.yMin < top + 3400 / 20.0 - 3 || w.yMin > top + 14000 / 20.0 || known.contains(w.text)
                || w.text.contains(QRegularExpression(QStringLiteral("^\\d+$"))))
                continue;
            QVERIFY2(w.text.endsWith(QChar(0x2026)), qPrintable(w.text));
            // Without the mark the stem must begin a known word. A text cut just after a blank
            // leaves the mark alone, and its empty stem matches too.
            const QString stem = w.text.chopped(1);
            QVERIFY2(std::any_of(known.cbegin(), known.cend(), [&](const QString &k) { return k.startsWith(stem); }),
                     qPrintable(w.text));
            ++marked;
        }
        QVERIFY(marked >= 30);   // every name is cut and marked at this length
    }

    void cancelledSaveDialogWritesNothingAndSaysNothing()
    {
        testsupport::FakePlatform fake;   // no save answer: the dialog is cancelled
        PaperAndPdf printers;
        RoundPrintSheet sheet = clubSheet();

        exportRoundToPdf(sheet, 5, printers.service);

        // The dialog did come up once, so the silence below is the result of cancelling and not of
        // an export that never began.
        QCOMPARE(fake.dialogs.saveTitles.size(), 1);
        QVERIFY(fake.dialogs.messages.isEmpty());
        QCOMPARE(printers.service.current().deviceName(), QStringLiteral("Kantoor"));
        QVERIFY(printers.paper->operations.isEmpty());
    }

    // A file that cannot be written: the message says which and why in its
    // text; the next save dialog opens where the last file was written.
    void unwritableFileIsReportedWithoutSuccess_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        // The reason names the folder in full, so it is built from the same temporary folder that
        // the test uses for the path.
        QTest::newRow("missing folder") << "bestaat/niet/Ronde-5.pdf"
                                        << "de map " + QDir::toNativeSeparators(dir.filePath("bestaat/niet")) + " bestaat niet";
        QTest::newRow("folder of that name") << "een map.pdf" << "er staat al een map met die naam";
        if (geteuid() != 0) {   // root writes everywhere
            QTest::newRow("read-only file") << "alleen-lezen.pdf" << "het bestand is alleen-lezen of in gebruik";
            QTest::newRow("read-only folder") << "dicht/Ronde-5.pdf"
                                              << "je mag niet schrijven in de map " + QDir::toNativeSeparators(dir.filePath("dicht"));
        }
    }
    void unwritableFileIsReportedWithoutSuccess()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // This setup runs again for each data row; mkpath() also succeeds when the folder is
        // already there.
        QDir(dir.path()).mkpath(QStringLiteral("een map.pdf"));
        QDir(dir.path()).mkpath(QStringLiteral("dicht"));
        // Without write permission, but with read and execute, the folder can be entered while no
        // file can be made in it.
        QFile(dir.filePath("dicht")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        QFile readOnly(dir.filePath("alleen-lezen.pdf"));
        // Made only once: on the next data row the file is read-only already, and opening it for
        // writing would fail.
        if (!readOnly.exists()) {
            QVERIFY(readOnly.open(QIODevice::WriteOnly));
            readOnly.close();
            readOnly.setPermissions(QFile::ReadOwner);
        }
        testsupport::FakePlatform fake;
        PaperAndPdf printers;
        const QString path = dir.filePath(file);
        const QString written = dir.filePath(QStringLiteral("Ronde-4.pdf"));
        // Three exports follow, and each takes one answer: a file that works, the failing one, and
        // one more that works.
        fake.dialogs.saveAnswers << written << path << dir.filePath(QStringLiteral("Ronde-6.pdf"));
        RoundPrintSheet sheet = clubSheet();
        exportRoundToPdf(sheet, 4, printers.service);
        QCOMPARE(fake.dialogs.texts(), QStringList{"Ronde succesvol opgeslagen"});
        // Clears the success message, so that the count below is about the failing export alone.
        fake.dialogs.messages.clear();

        exportRoundToPdf(sheet, 5, printers.service);

        QCOMPARE(fake.dialogs.messages.size(), 1);
        const platform::Message &message = fake.dialogs.messages.first();
        const QString description =
            QStringLiteral("Het bestand %1 kan niet worden geschreven: %2.").arg(QDir::toNativeSeparators(path), reason);
        QCOMPARE(message.text, QStringLiteral("Er is een fout opgetreden.\n\n") + description);
        QCOMPARE(message.title, description + QStringLiteral(" 75"));
        QCOMPARE(message.icon, platform::MessageIcon::Critical);
        // The paper printer is current again after a failure too, not just after a successful
        // export.
        QCOMPARE(printers.service.current().deviceName(), QStringLiteral("Kantoor"));
        // Either there is no ordinary file at the path, or it is the read-only one, which must
        // still be empty.
        QVERIFY(!QFileInfo(path).isFile() || QFileInfo(path).size() == 0);

        // The next dialog proposes the folder that worked, not the one that failed.
        exportRoundToPdf(sheet, 6, printers.service);
        QCOMPARE(fake.dialogs.saveProposals.size(), 3);
        QCOMPARE(fake.dialogs.saveProposals[2], dir.filePath(QStringLiteral("Ronde-6.pdf")));
        // The failing export was itself offered the folder of the first file; its failure must not
        // change that folder for the third.
        QCOMPARE(fake.dialogs.saveProposals[1], dir.filePath(QStringLiteral("Ronde-5.pdf")));
    }

    // The tips printed after a round in the same run come out black, as when
    // printed alone: the round's grey maker mark does not carry over. Both
    // painted pages are read back as pixels.
    void tipsAfterARoundPrintBlack()
    {
        // The skip comes before anything is printed, because the check works on pixels that only
        // this tool delivers.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) is needed to read the page back");
        testsupport::FakePlatform fake;
        PdfFilePrinter printer;
        const QString round = dir.filePath(QStringLiteral("kleur-ronde.pdf"));
        const QString tips = dir.filePath(QStringLiteral("kleur-tips.pdf"));
        fake.dialogs.saveAnswers << round << tips;
        RoundPrintSheet sheet = clubSheet();
        // Both documents go through the same printer object on purpose: a colour left over from
        // the first could only show in the second that way.
        QVERIFY(printRoundList(sheet, printer));
        printTips(printer);

        // The page read back at 100 dpi: for each band of rows with ink (a
        // line of text, a rule, the logo) its darkest grey level, 0 black.
        auto bands = [](const QString &pdf) {
            // Dropping the four characters of ".pdf" gives the output name; with -singlefile the
            // tool adds just ".pgm", so kleur-ronde.pdf becomes kleur-ronde.pgm.
            const QString stem = pdf.chopped(4);
            runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                                 QStringLiteral("-singlefile"), pdf, stem});
            // If the tool failed, the image is empty, the loop does not run and the size checks
            // below fail on the empty list.
            const QImage page(stem + QStringLiteral(".pgm"));
            QList<int> levels;
            bool inBand = false;
            for (int y = 0; y < page.height(); ++y) {
                // Starts at white, so a row without ink stays at 255.
                int level = 255;
                for (int x = 0; x < page.width(); ++x)
                    level = std::min(level, qGray(page.pixel(x, y)));
                // Below 240 a row counts as inked. Rows with levels 255, 30, 10, 255, 150 give two
                // bands, 10 and 150: the first inked row opens a band, later ones can only darken
                // it, and a white row closes it.
                if (level < 240) {
                    if (!inBand)
                        levels << level;
                    levels.last() = std::min(levels.last(), level);
                }
                inBand = level < 240;
            }
            return levels;
        };
        // The round: black down to the footer, then its grey maker mark.
        const QList<int> roundPage = bands(round);
        QVERIFY2(roundPage.size() > 5, qPrintable(QString::number(roundPage.size())));
        // The mark must be grey, neither black nor nearly white; the band just above it has to be
        // black, so the grey begins at the mark.
        QVERIFY2(roundPage.last() > 120 && roundPage.last() < 200, qPrintable(QString::number(roundPage.last())));
        QVERIFY(roundPage.at(roundPage.size() - 2) < 60);
        // The tips: every printed line black, the last ones too.
        const QList<int> tipsPage = bands(tips);
        // Makes sure that enough lines were found before each is checked, as the loop would pass
        // on an empty list.
        QVERIFY2(tipsPage.size() >= 15, qPrintable(QString::number(tipsPage.size())));
        for (int i = 0; i < tipsPage.size(); ++i)
            QVERIFY2(tipsPage.at(i) < 60, qPrintable(QStringLiteral("line band %1 of %2 has grey level %3")
                                                          .arg(i + 1).arg(tipsPage.size()).arg(tipsPage.at(i))));
    }

    void nameWithoutSuffixGetsPdf()
    {
        testsupport::FakePlatform fake;
        PdfFilePrinter printer;
        // The answer has no suffix, as when a user types a bare name; outputFile() must report the
        // name with ".pdf" added.
        fake.dialogs.saveAnswers.enqueue(dir.filePath(QStringLiteral("lijst")));
        printer.print(QStringLiteral("Deelnemers"));
        printer.endDoc();
        QCOMPARE(printer.outputFile(), dir.filePath(QStringLiteral("lijst.pdf")));
        // Looked at after endDoc(), when the document has been completed.
        QVERIFY(QFileInfo(printer.outputFile()).size() > 0);
    }

    // Each document asks for its own file; a printer line moves down by the
    // font's own line height.
    void everyDocumentAsksAgain()
    {
        testsupport::FakePlatform fake;
        PdfFilePrinter printer;
        // Set once for both documents: the second dialog must show the same title, so the proposal
        // survives endDoc().
        printer.setFileProposal(QStringLiteral("Opslaglocatie Netvoerder-tips.pdf"),
                                QStringLiteral("Netvoerder-tips.pdf"));
        fake.dialogs.saveAnswers << dir.filePath(QStringLiteral("een.pdf")) << dir.filePath(QStringLiteral("twee.pdf"));
        for (int i = 0; i < 2; ++i) {
            // Font size and position are set anew for each document, so the second does not depend
            // on what the first left behind.
            printer.setFontSize(8);
            printer.setCurrentY(1500);
            printer.print(QStringLiteral("regel"));
            // Eight points are 160 twips, so from 1500 the next line must begin between 1660 and
            // 1820: more than the bare font size, less than twice that.
            QVERIFY(printer.currentY() > 1500 + 8 * 20);
            QVERIFY(printer.currentY() < 1500 + 8 * 20 * 2);
            // print() also ends the line, so the next text starts at the left again.
            QCOMPARE(printer.currentX(), 0);
            printer.endDoc();
        }
        QCOMPARE(fake.dialogs.saveTitles,
                 (QStringList{"Opslaglocatie Netvoerder-tips.pdf", "Opslaglocatie Netvoerder-tips.pdf"}));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("een.pdf"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("twee.pdf"))));
    }

    void queueThatIsGoneFailsWithThePrinterError()
    {
        // Built outside the try block: making a printer for an unknown queue must work, and the
        // error comes only with the first print.
        QueuePrinter printer(QStringLiteral("Netvoerder_bestaat_niet"));
        try {
            printer.print(QStringLiteral("Deelnemers"));
            QFAIL("printing on a queue that is not there must fail");
        } catch (const PrinterFailure &failure) {
            QCOMPARE(failure.number(), PrinterErrorNumber);
            // The message has to name the queue, so the user can tell which printer is gone.
            QVERIFY(failure.description().contains(QStringLiteral("Netvoerder_bestaat_niet")));
        }
    }

    void choiceDialogChoosesOrCancels_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("ok") << true << std::optional<int>(1);
        // Cancelling gives an empty optional, which differs from index 0, a valid choice.
        QTest::newRow("annuleren") << false << std::optional<int>();
    }

    void choiceDialogChoosesOrCancels()
    {
        QFETCH(bool, accept);
        QFETCH(std::optional<int>, expected);
        QStringList shown;
        int selectedAtStart = -1;
        platform::setModalHook([&](QDialog &dialog) {
            auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstPrinters"));
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->text();
            // Read before the selection is changed, to see that the dialog opens on the current
            // index passed to it.
            selectedAtStart = list->currentRow();
            // The second row is selected in both cases, so cancelling must also discard a choice
            // already made in the list.
            list->setCurrentRow(1);
            dialog.findChild<QPushButton *>(accept ? QStringLiteral("cmdOK") : QStringLiteral("cmdAnnuleren"))->click();
        });
        QCOMPARE(choosePrinter({"Kantoor", PdfPrinterName}, 0, nullptr), expected);
        QCOMPARE(shown, (QStringList{"Kantoor", PdfPrinterName}));
        QCOMPARE(selectedAtStart, 0);
    }

    // OK on the printer already current changes nothing: no restart, and
    // nothing is remembered, so the next start follows the system default.
    void okWithoutAChangeRemembersNothing()
    {
        testsupport::FakePlatform fake;
        const QString remember = dir.filePath(RememberedPrinterFileName);
        // A file left by another test would decide which printer is current at the start.
        QFile::remove(remember);
        auto printers = makeDesktopPrinters(remember);
        const QString before = printers->current().deviceName();
        // Clicks OK without touching the list, so the preselected printer is the one confirmed.
        platform::setModalHook([&](QDialog &dialog) {
            dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        int closes = 0;
        QVERIFY(!printerSetup(*printers, [&] { ++closes; }));
        // The callback counts how often the program is told to close for a restart; without a
        // change that must not happen.
        QCOMPARE(closes, 0);
        QVERIFY(fake.dialogs.messages.isEmpty());
        QCOMPARE(printers->current().deviceName(), before);
        QVERIFY(!QFile::exists(remember));
    }

    // The desktop list always ends with the PDF printer; a printer chosen
    // in Printer Setup is current again at the next start.
    void desktopPrintersRememberTheChoice()
    {
        testsupport::FakePlatform fake;
        const QString remember = dir.filePath(RememberedPrinterFileName);
        QFile::remove(remember);
        auto first = makeDesktopPrinters(remember);
        QCOMPARE(first->deviceNames().last(), PdfPrinterName);
        if (first->count() == 1)
            QCOMPARE(first->current().deviceName(), PdfPrinterName);

        // The PDF printer is the last in the list, whatever printers the machine has.
        const int pdfIndex = first->count() - 1;
        // False on a machine where the PDF printer is current already, for instance as the only
        // one; the expectations below follow from it, so the test holds with and without installed
        // printers.
        const bool change = first->currentIndex() != pdfIndex;
        platform::setModalHook([&](QDialog &dialog) {
            dialog.findChild<QListWidget *>(QStringLiteral("lstPrinters"))->setCurrentRow(pdfIndex);
            dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        int closes = 0;
        QCOMPARE(printerSetup(*first, [&] { ++closes; }), change);
        QCOMPARE(closes, change ? 1 : 0);
        // Only a change is remembered.
        QCOMPARE(readRememberedPrinter(remember), change ? PdfPrinterName : QString());

        // Stands for the next start, with the same file. After a change the file names the PDF
        // printer; without one nothing was stored, and the PDF printer is current as it was the
        // first time.
        auto second = makeDesktopPrinters(remember);
        QCOMPARE(second->current().deviceName(), PdfPrinterName);
    }
};

QTEST_MAIN(PdfPrinterTest)
#include "test_pdfprinter.moc"
