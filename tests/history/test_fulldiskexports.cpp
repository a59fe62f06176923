// Every export onto a full disk: the failure is told in Dutch, no success
// message follows, an existing file keeps its bytes and no new or half file
// is left. The target folder is a small tmpfs of its own (root only).

#include "fakeplatform.h"
#include "maincontrols.h"
#include "history/frmExport.h"
#include "output/pdfexport.h"
#include "output/pdffileprinter.h"
#include "output/printerservice.h"
#include "output/recordingprinter.h"
#include "output/roundprintout.h"
#include "platform/modal.h"
#include "programfixture.h"
#include "sheetcontrols.h"
#include "round/checkin.h"
#include "round/liveround.h"
#include "scratchdisk.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::FakePlatform;
using testsupport::Program;

// Each data row goes through one body in a fixed order: build a program with a round, fill the
// disk, export, check, free the disk and, for the kinds other than pdf, export again. Later steps
// rely on earlier ones, so a failed check in the body ends the row.
class FullDiskExportsTest : public QObject {
    Q_OBJECT

    static QStringList filesIn(const QString &folder)
    {
        // Hidden files are listed too, so a leftover temporary file with a dot in front of its
        // name also counts.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    // Runs after each row, also when a check ended it early. The hook holds references to locals
    // of the test body, so it must not stay set for the next row.
    void cleanup() { platform::setModalHook({}); }

    void exportsOntoAFullDiskSayWhyAndKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("existing");
        for (const char *kind : {"ronde-csv", "adi", "adx", "hamlijst-csv", "pdf"}) {
            QTest::addRow("%s, new file", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, existing file", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void exportsOntoAFullDiskSayWhyAndKeepTheOldFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, existing);
        testsupport::ScratchDisk disk(512);
        // Without a scratch disk the row is skipped with the reason, before any program is built.
        if (!disk.available())
            QSKIP(qPrintable(disk.whyNot()));
        FakePlatform fakes;
        fakes.clock.setLocal(QDateTime(QDate(2026, 12, 16), QTime(20, 31, 5)), 3600);
        // The program gets a folder outside the small disk, so saving the round still works and
        // only the export meets the full disk.
        QTemporaryDir programFolder;
        Program program(programFolder.path());
        QList<QStringList> stations;
        // The calls run from PA3A000 to PA3A059; the first twenty of them are checked in below.
        for (int i = 0; i < 60; ++i)
            stations << QStringList{QStringLiteral("PA3A%1").arg(i, 3, 10, QLatin1Char('0')), "JAN", "ZWOLLE", "JO32ce", ""};
        testsupport::storeStations(*program.database, stations);
        app::frmMain &w = program.quietWindow();
        QVERIFY(w.liveRound().beginNew());
        testsupport::headerBox(w, "txtNetvoerderCall")->setText("PA0NET");
        testsupport::headerBox(w, "txtDatum")->setText("woensdag 16 december 2026");
        testsupport::sheetBox(w, "Text1", 0)->setText("PA0NET");
        for (int i = 0; i < 20; ++i)
            QVERIFY(w.checkIn().placeEntry(QStringLiteral("PA3A%1").arg(i, 3, 10, QLatin1Char('0'))));
        QVERIFY(w.liveRound().saveNow());

        // Both csv kinds fall through to the last branch and use export.csv. They cannot clash,
        // since each row makes its own disk.
        const QString suffix = kind == "adi" ? "adi" : kind == "adx" ? "adx" : kind == "pdf" ? "pdf" : "csv";
        const QString target = disk.filePath("export." + suffix);
        const QByteArray old = "de vorige export\r\n";
        // The old file must be written and closed while there is room: QFile buffers, so bytes not
        // yet flushed would otherwise meet the full disk.
        if (existing) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
            file.close();
        }
        // Taken before fill() and compared after freeUp(), so that what fills the disk is not
        // counted. The list is empty for a new file and holds just the export's name for an
        // existing one.
        const QStringList before = filesIn(disk.path());
        disk.fill();
        fakes.dialogs.saveAnswers.enqueue(target);

        // The PDF export is called directly, with a sheet and printers made here, so the round
        // stored above plays no part in it.
        if (kind == "pdf") {
            output::PrinterService printers;
            printers.emplace<output::RecordingPrinter>(QStringLiteral("Kantoor"));
            printers.emplace<output::PdfFilePrinter>();
            output::RoundPrintSheet sheet;
            sheet.netvoerderCall = "PA0NET";
            for (int i = 0; i < 20; ++i)
                sheet.rows[i] = {QStringLiteral("PA3A%1").arg(i), "JAN", "ZWOLLE", "6", "Beurt"};
            output::exportRoundToPdf(sheet, 1, printers);
        } else if (kind == "hamlijst-csv") {
            w.findChild<QAction *>("hamlijstexporteren")->trigger();
        } else {
            // The hook works the export window from inside trigger(), and reject() closes it
            // again. A failing QVERIFY in here leaves only the lambda, so the checks after it
            // still run. The hook stays set and serves the second export too.
            platform::setModalHook([&](QDialog &dialog) {
                auto *window = qobject_cast<history::frmExport *>(&dialog);
                QVERIFY(window);
                (kind == "adi" ? window->optAdif : kind == "adx" ? window->optAdx : window->optCsv)->setChecked(true);
                window->cmdExporteren->click();
                window->reject();
            });
            w.findChild<QAction *>("rondesexporteren")->trigger();
        }

        const QString shown = QDir::toNativeSeparators(target);
        QCOMPARE(fakes.dialogs.messages.size(), 1);
        const platform::Message message = fakes.dialogs.messages.first();
        QCOMPARE(message.icon, platform::MessageIcon::Critical);
        // For pdf the sentence only has to occur in the message. The other kinds must match to the
        // last character, including the closing sentence that depends on whether the file existed.
        if (kind == "pdf")
            QVERIFY2(message.text.contains(QStringLiteral("Het bestand %1 kan niet worden geschreven: de schijf is vol.").arg(shown)),
                     qPrintable(message.text));
        else
            QCOMPARE(message.text, QStringLiteral("Het bestand %1 kon niet worden geschreven: de schijf is vol.\n\n%2")
                                       .arg(shown, existing ? QStringLiteral("Het bestaande bestand is niet veranderd.")
                                                            : QStringLiteral("Er is geen bestand gemaakt.")));
        disk.freeUp();
        QCOMPARE(filesIn(disk.path()), before);
        if (existing) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), old);
        }
        // With room again the same export is written whole.
        fakes.dialogs.messages.clear();
        // The first answer was meant for the failed export, so the second one needs its own.
        fakes.dialogs.saveAnswers.enqueue(target);
        if (kind == "hamlijst-csv")
            w.findChild<QAction *>("hamlijstexporteren")->trigger();
        else if (kind != "pdf")
            w.findChild<QAction *>("rondesexporteren")->trigger();
        if (kind != "pdf") {
            QCOMPARE(fakes.dialogs.messages.size(), 1);
            QCOMPARE(fakes.dialogs.messages.first().icon, platform::MessageIcon::Information);
            // The old file held 18 bytes, so a size above 1000 cannot come from it.
            QVERIFY(QFileInfo(target).size() > 1000);
        }
    }
};

// Starts a full application instead of a console one, because the test opens windows.
QTEST_MAIN(FullDiskExportsTest)
#include "test_fulldiskexports.moc"
