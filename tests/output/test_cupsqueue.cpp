#include "fakeplatform.h"
#include "output/desktopprinters.h"
#include "output/roundprintout.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace output;

// Prints through an installed print queue: run by print_queue_test.sh,
// which starts a private print service with a PDF-writing queue and tells
// the queue and its output folder through the environment.
class CupsQueueTest : public QObject {
    Q_OBJECT

private slots:
    void roundListArrivesThroughTheQueue()
    {
        const QString queue = qEnvironmentVariable("NETVOERDER_CUPS_QUEUE");
        const QString outFolder = qEnvironmentVariable("NETVOERDER_CUPS_OUTDIR");
        if (queue.isEmpty() || outFolder.isEmpty()) {
            const QString reason = qEnvironmentVariable("NETVOERDER_CUPS_SKIP",
                                                        QStringLiteral("run through print_queue_test.sh"));
            QSKIP(qPrintable(QStringLiteral("no print queue to print to: ") + reason));
        }

        testsupport::FakePlatform fake;   // the question is answered with OK
        auto printers = makeDesktopPrinters(QString());
        const int index = printers->deviceNames().indexOf(queue);
        QVERIFY2(index >= 0, qPrintable(printers->deviceNames().join(QStringLiteral(", "))));
        printers->select(index);

        RoundPrintSheet sheet;
        sheet.groepsCall = QStringLiteral("PI4ABC");
        sheet.datum = QStringLiteral("3-2-2025");
        sheet.rows[0] = {"PA3XYZ", "Piet", "UTRECHT", "095", "Beurt  3"};
        QVERIFY(printRoundList(sheet, printers->current()));
        QCOMPARE(fake.dialogs.texts(), QStringList{"Je gaat deze ronde uitprinten"});

        // The print service works on its own time: wait for the file, bounded.
        const QDir out(outFolder);
        QTRY_VERIFY_WITH_TIMEOUT(!out.entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty(), 60000);
        const QString file = out.filePath(out.entryList({QStringLiteral("*.pdf")}, QDir::Files).first());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 0, 30000);

        if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
            // The file can show up before the print service has finished
            // writing it: read it again until it is a whole one-page PDF.
            QString text;
            const auto readInfo = [&] {
                QProcess info;
                info.start(QStringLiteral("pdfinfo"), {file});
                info.waitForFinished(60000);
                text = QString::fromUtf8(info.readAllStandardOutput());
                return text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")));
            };
            QTRY_VERIFY2_WITH_TIMEOUT(readInfo(), qPrintable(text), 30000);
        }
    }
};

QTEST_MAIN(CupsQueueTest)
#include "test_cupsqueue.moc"
