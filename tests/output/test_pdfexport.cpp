/*
 * Checks what happens around a round's PDF export: which printer gets the list, which one is
 * current afterwards and which messages appear. Recording printers stand in for real ones, so the
 * export tests write no file; a failure is planted in the PDF printer to tell the silent printer
 * error from one that is shown. The later tests cover choosing another printer, picking the one to
 * start with and the file that remembers it. The fake platform has to exist before the call under
 * test, since the messages are read from it.
 */
#include "fakeplatform.h"
#include "output/pdfexport.h"
#include "output/printerservice.h"
#include "output/printersetup.h"
#include "output/recordingprinter.h"
#include "output/rememberedprinter.h"
#include "output/roundprintout.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace output;

namespace {

// A paper printer, the PDF printer and a second paper printer, the first
// one current.
struct ThreePrinters {
    // The service owns the printers; the pointers below are borrowed and last as long as it does.
    PrinterService service;
    RecordingPrinter *kantoor = nullptr;
    RecordingPrinter *pdf = nullptr;
    RecordingPrinter *zolder = nullptr;

    // The order of adding fixes the indexes the tests select by: Kantoor 0, the PDF printer 1,
    // Zolder 2. Without the PDF printer Zolder moves to 1 and its pointer pdf stays null.
    explicit ThreePrinters(bool withPdf = true)
    {
        kantoor = add(QStringLiteral("Kantoor"));
        if (withPdf)
            pdf = add(PdfPrinterName);
        zolder = add(QStringLiteral("Zolder"));
    }

    RecordingPrinter *add(const QString &name) { return &service.emplace<RecordingPrinter>(name); }
};

RoundPrintSheet sheetWithDistance(const QString &distance)
{
    RoundPrintSheet sheet;
    sheet.groepsCall = QStringLiteral("PI4ABC");
    sheet.rows[0] = {"PA3XYZ", "Piet", "UTRECHT", distance, "Beurt  2"};
    return sheet;
}

// A mismatch in here returns from this helper only, not from the test that called it, so it is
// called as the last step.
void verifySuccessMessage(const platform::Message &message)
{
    QCOMPARE(message, (platform::Message{QStringLiteral("Ronde succesvol opgeslagen"),
                                         QStringLiteral("Bestand geëxporteerd naar PDF bestand"),
                                         platform::MessageIcon::Information, platform::MessageButtons::Ok}));
}

} // namespace

class PdfExportTest : public QObject {
    Q_OBJECT

private slots:
    void exportPrintsOnThePdfPrinterAndSelectsThePreviousAgain()
    {
        testsupport::FakePlatform fake;
        ThreePrinters printers;
        RoundPrintSheet sheet = sheetWithDistance(QStringLiteral("095"));

        exportRoundToPdf(sheet, 7, printers.service);

        QCOMPARE(printers.pdf->documentCount(), 1);
        QVERIFY(printers.kantoor->operations.isEmpty());
        QCOMPARE(printers.pdf->proposalTitle, QStringLiteral("Opslaglocatie Ronde-7.pdf"));
        QCOMPARE(printers.pdf->proposalFileName, QStringLiteral("Ronde-7.pdf"));
        QCOMPARE(printers.service.current().deviceName(), QStringLiteral("Kantoor"));
        // The export works on the caller's own sheet, so the leading zero is gone from its first
        // row too: "095" went in, "95" is left.
        QCOMPARE(sheet.rows[0].distance, QStringLiteral("95"));
        QCOMPARE(fake.dialogs.messages.size(), 1);   // no question, only the success
        verifySuccessMessage(fake.dialogs.messages.first());
    }

    void printerErrorPassesSilently()
    {
        testsupport::FakePlatform fake;
        ThreePrinters printers;
        // Zolder is made current so that going back to the previous printer can't be mistaken for
        // falling back to the first in the list.
        printers.service.select(2);
        // Index 3 lets the list begin before the printer fails; the broken-off document is not
        // counted as a document below.
        printers.pdf->failAt(3, {PrinterErrorNumber, QStringLiteral("Printerfout")});
        RoundPrintSheet sheet = sheetWithDistance(QStringLiteral("7"));

        exportRoundToPdf(sheet, 1, printers.service);

        QVERIFY(fake.dialogs.messages.isEmpty());
        QCOMPARE(printers.service.current().deviceName(), QStringLiteral("Zolder"));
        QCOMPARE(printers.pdf->documentCount(), 0);
    }

    void otherFailureIsShownWithoutSuccess()
    {
        testsupport::FakePlatform fake;
        ThreePrinters printers;
        // This number is not the plain printer error, so the failure is shown. The message text
        // carries the description after a fixed opening, and the title is the description followed
        // by the number, 75.
        printers.pdf->failAt(
            0, {FileAccessErrorNumber, QStringLiteral("Het bestand /x/Ronde-3.pdf kan niet worden geschreven")});
        RoundPrintSheet sheet = sheetWithDistance(QStringLiteral("095"));

        exportRoundToPdf(sheet, 3, printers.service);

        QCOMPARE(fake.dialogs.messages.size(), 1);
        QCOMPARE(fake.dialogs.messages.first(),
                 (platform::Message{QStringLiteral("Er is een fout opgetreden.\n\nHet bestand /x/Ronde-3.pdf kan niet worden geschreven"),
                                    QStringLiteral("Het bestand /x/Ronde-3.pdf kan niet worden geschreven 75"),
                                    platform::MessageIcon::Critical, platform::MessageButtons::Ok}));
        QCOMPARE(printers.service.current().deviceName(), QStringLiteral("Kantoor"));
    }

    void previousPrinterWasThePdfPrinter()
    {
        testsupport::FakePlatform fake;
        ThreePrinters printers;
        printers.service.select(1);
        RoundPrintSheet sheet = sheetWithDistance(QString());

        exportRoundToPdf(sheet, 2, printers.service);

        QCOMPARE(printers.pdf->documentCount(), 1);
        QCOMPARE(printers.service.current().deviceName(), PdfPrinterName);
        QCOMPARE(fake.dialogs.messages.size(), 1);
        verifySuccessMessage(fake.dialogs.messages.first());
    }

    // Without a PDF printer the list goes to the current printer after the
    // question, and even a Cancel there counts as no failure.
    void withoutPdfPrinterTheCurrentOneAsks_data()
    {
        QTest::addColumn<platform::MessageAnswer>("answer");
        QTest::addColumn<int>("documents");
        QTest::newRow("ok") << platform::MessageAnswer::Ok << 1;
        QTest::newRow("cancel") << platform::MessageAnswer::Cancel << 0;
    }

    void withoutPdfPrinterTheCurrentOneAsks()
    {
        QFETCH(platform::MessageAnswer, answer);
        QFETCH(int, documents);
        testsupport::FakePlatform fake;
        ThreePrinters printers(false);
        fake.dialogs.answers.enqueue(answer);
        RoundPrintSheet sheet = sheetWithDistance(QStringLiteral("095"));

        exportRoundToPdf(sheet, 4, printers.service);

        QCOMPARE(printers.kantoor->documentCount(), documents);
        QCOMPARE(fake.dialogs.texts(),
                 (QStringList{"Je gaat deze ronde uitprinten", "Ronde succesvol opgeslagen"}));
        QCOMPARE(printers.service.current().deviceName(), QStringLiteral("Kantoor"));
    }

    void printerSetup_data()
    {
        QTest::addColumn<std::optional<int>>("choice");
        QTest::addColumn<bool>("changed");
        QTest::newRow("another printer") << std::optional<int>(2) << true;
        QTest::newRow("the same printer") << std::optional<int>(0) << false;
        // An empty choice is a cancelled dialog; index 0 is the printer already current, and both
        // must leave everything as it was.
        QTest::newRow("cancelled") << std::optional<int>() << false;
    }

    void printerSetup()
    {
        QFETCH(std::optional<int>, choice);
        QFETCH(bool, changed);
        testsupport::FakePlatform fake;
        ThreePrinters printers;
        QStringList offered;
        int offeredCurrent = -1;
        printers.service.setChooser([&](const QStringList &names, int current) {
            offered = names;
            offeredCurrent = current;
            return choice;
        });
        int closes = 0;

        // The full name is needed because this test method has the same name and would hide the
        // function. The callback counts how often the program is asked to close: once after a
        // change, otherwise not at all.
        QCOMPARE(output::printerSetup(printers.service, [&] { ++closes; }), changed);

        QCOMPARE(offered, (QStringList{"Kantoor", PdfPrinterName, "Zolder"}));
        QCOMPARE(offeredCurrent, 0);
        QCOMPARE(closes, changed ? 1 : 0);
        if (changed) {
            QCOMPARE(fake.dialogs.messages.size(), 1);
            QCOMPARE(fake.dialogs.messages.first(),
                     (platform::Message{QStringLiteral("Programma opnieuw opstarten SVP"), QStringLiteral("Printer her-initialiseren"),
                                        platform::MessageIcon::Information, platform::MessageButtons::Ok}));
        } else {
            QVERIFY(fake.dialogs.messages.isEmpty());
        }
    }

    void startPrinter_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("systemDefault");
        QTest::addColumn<int>("expected");
        // The expected number is an index into Kantoor, PDF printer, Zolder. A remembered name
        // wins if it is listed; otherwise the system default is looked up, and if that is missing
        // too the first printer, 0, is used. So "Weg" is passed over and the default "Zolder"
        // gives 2.
        QTest::newRow("remembered wins") << "Zolder" << "Kantoor" << 2;
        QTest::newRow("remembered pdf") << PdfPrinterName << "Kantoor" << 1;
        QTest::newRow("remembered gone") << "Weg" << "Zolder" << 2;
        QTest::newRow("system default") << "" << "Zolder" << 2;
        QTest::newRow("nothing known") << "" << "" << 0;
        QTest::newRow("default not listed") << "" << "Elders" << 0;
    }

    void startPrinter()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, systemDefault);
        QFETCH(int, expected);
        const QStringList names{"Kantoor", PdfPrinterName, "Zolder"};
        QCOMPARE(startPrinterIndex(names, remembered, systemDefault), expected);
    }

    void rememberedPrinterFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(RememberedPrinterFileName);
        // A file that doesn't exist yet reads as an empty name, not as an error.
        QCOMPARE(readRememberedPrinter(path), QString());
        QVERIFY(rememberPrinter(path, QStringLiteral("Kantoor_2")));
        QCOMPARE(readRememberedPrinter(path), QStringLiteral("Kantoor_2"));
        QVERIFY(rememberPrinter(path, PdfPrinterName));
        QCOMPARE(readRememberedPrinter(path), PdfPrinterName);
        // The folders are not made on the way, so this write fails and is reported as false.
        QVERIFY(!rememberPrinter(dir.filePath(QStringLiteral("geen/map/printer")), PdfPrinterName));
    }
};

QTEST_GUILESS_MAIN(PdfExportTest)
#include "test_pdfexport.moc"
