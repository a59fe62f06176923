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
#include "platform/modal.h"

#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace output;

namespace {

QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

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

class PdfPrinterTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void cleanup() { platform::setModalHook({}); }

    void exportWritesOneSearchableA4Page()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the PDF back");
        testsupport::FakePlatform fake;
        PaperAndPdf printers;
        const QString path = dir.filePath(QStringLiteral("Ronde-12.pdf"));
        fake.dialogs.saveAnswers.enqueue(path);
        RoundPrintSheet sheet = clubSheet();

        exportRoundToPdf(sheet, 12, printers.service);

        QCOMPARE(fake.dialogs.saveTitles, QStringList{"Opslaglocatie Ronde-12.pdf"});
        QVERIFY(fake.dialogs.saveProposals.first().endsWith(QStringLiteral("/Ronde-12.pdf")));
        QCOMPARE(fake.dialogs.texts(), QStringList{"Ronde succesvol opgeslagen"});
        QCOMPARE(printers.service.current().deviceName(), QStringLiteral("Kantoor"));
        QVERIFY(printers.paper->operations.isEmpty());

        const QString info = runTool(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))),
                 qPrintable(info));

        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Deelnemers")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Radioronde PI4ABC van 3-2-2025")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("CALL +Naam +QTH +Afstand +Spreektijd\\n"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("PA3XYZ +Piet +UTRECHT +95 +Km +3 x\\n"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("PD0AAA +Anna +ZWOLLE +Km +105 ?x\\n"))));
        QVERIFY(text.contains(QStringLiteral("Netvoerder: PA3XYZ, Piet via PI4ABC op 145.500 MHz")));
    }

    void cancelledSaveDialogWritesNothingAndSaysNothing()
    {
        testsupport::FakePlatform fake;   // no save answer: the dialog is cancelled
        PaperAndPdf printers;
        RoundPrintSheet sheet = clubSheet();

        exportRoundToPdf(sheet, 5, printers.service);

        QCOMPARE(fake.dialogs.saveTitles.size(), 1);
        QVERIFY(fake.dialogs.messages.isEmpty());
        QCOMPARE(printers.service.current().deviceName(), QStringLiteral("Kantoor"));
        QVERIFY(printers.paper->operations.isEmpty());
    }

    void unwritableFileIsReportedWithoutSuccess()
    {
        testsupport::FakePlatform fake;
        PaperAndPdf printers;
        const QString path = dir.filePath(QStringLiteral("bestaat/niet/Ronde-5.pdf"));
        fake.dialogs.saveAnswers.enqueue(path);
        RoundPrintSheet sheet = clubSheet();

        exportRoundToPdf(sheet, 5, printers.service);

        QCOMPARE(fake.dialogs.messages.size(), 1);
        const platform::Message &message = fake.dialogs.messages.first();
        QCOMPARE(message.text, QStringLiteral("Er is een fout opgetreden"));
        QCOMPARE(message.title, QStringLiteral("Het bestand %1 kan niet worden geschreven 75").arg(path));
        QCOMPARE(message.icon, platform::MessageIcon::Critical);
        QCOMPARE(printers.service.current().deviceName(), QStringLiteral("Kantoor"));
        QVERIFY(!QFile::exists(path));
    }

    void nameWithoutSuffixGetsPdf()
    {
        testsupport::FakePlatform fake;
        PdfFilePrinter printer;
        fake.dialogs.saveAnswers.enqueue(dir.filePath(QStringLiteral("lijst")));
        printer.print(QStringLiteral("Deelnemers"));
        printer.endDoc();
        QCOMPARE(printer.outputFile(), dir.filePath(QStringLiteral("lijst.pdf")));
        QVERIFY(QFileInfo(printer.outputFile()).size() > 0);
    }

    // Each document asks for its own file; a printer line moves down by the
    // font's own line height.
    void everyDocumentAsksAgain()
    {
        testsupport::FakePlatform fake;
        PdfFilePrinter printer;
        printer.setFileProposal(QStringLiteral("Opslaglocatie Netvoerder-tips.pdf"),
                                QStringLiteral("Netvoerder-tips.pdf"));
        fake.dialogs.saveAnswers << dir.filePath(QStringLiteral("een.pdf")) << dir.filePath(QStringLiteral("twee.pdf"));
        for (int i = 0; i < 2; ++i) {
            printer.setFontSize(8);
            printer.setCurrentY(1500);
            printer.print(QStringLiteral("regel"));
            QVERIFY(printer.currentY() > 1500 + 8 * 20);
            QVERIFY(printer.currentY() < 1500 + 8 * 20 * 2);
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
        QueuePrinter printer(QStringLiteral("Netvoerder_bestaat_niet"));
        try {
            printer.print(QStringLiteral("Deelnemers"));
            QFAIL("printing on a queue that is not there must fail");
        } catch (const PrinterFailure &failure) {
            QCOMPARE(failure.number(), PrinterErrorNumber);
            QVERIFY(failure.description().contains(QStringLiteral("Netvoerder_bestaat_niet")));
        }
    }

    void choiceDialogChoosesOrCancels_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("ok") << true << std::optional<int>(1);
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
            selectedAtStart = list->currentRow();
            list->setCurrentRow(1);
            dialog.findChild<QPushButton *>(accept ? QStringLiteral("cmdOK") : QStringLiteral("cmdAnnuleren"))->click();
        });
        QCOMPARE(choosePrinter({"Kantoor", PdfPrinterName}, 0, nullptr), expected);
        QCOMPARE(shown, (QStringList{"Kantoor", PdfPrinterName}));
        QCOMPARE(selectedAtStart, 0);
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

        const int pdfIndex = first->count() - 1;
        const bool change = first->currentIndex() != pdfIndex;
        platform::setModalHook([&](QDialog &dialog) {
            dialog.findChild<QListWidget *>(QStringLiteral("lstPrinters"))->setCurrentRow(pdfIndex);
            dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        int closes = 0;
        QCOMPARE(printerSetup(*first, [&] { ++closes; }), change);
        QCOMPARE(closes, change ? 1 : 0);
        QCOMPARE(readRememberedPrinter(remember), PdfPrinterName);

        auto second = makeDesktopPrinters(remember);
        QCOMPARE(second->current().deviceName(), PdfPrinterName);
    }
};

QTEST_MAIN(PdfPrinterTest)
#include "test_pdfprinter.moc"
