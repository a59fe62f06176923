#include "output/pdffileprinter.h"

#include "output/printerservice.h"
#include "platform/checkedfile.h"
#include "platform/messages.h"
#include "platform/services.h"

#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageSize>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace output {

PdfFilePrinter::PdfFilePrinter()
    : PaintedPrinter(PdfPrinterName),
      title_(QStringLiteral("Opslaglocatie Netvoerder.pdf")),
      proposedName_(QStringLiteral("Netvoerder.pdf"))
{
    QPrinter &printer = qprinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // About the unprintable edge of a paper printer, so the page looks the same.
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    printer.setCreator(QStringLiteral("Netvoerder"));

    folder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder_.isEmpty() || !QDir(folder_).exists())
        folder_ = QDir::homePath();
}

void PdfFilePrinter::setFileProposal(const QString &title, const QString &fileName)
{
    title_ = title;
    proposedName_ = fileName;
}

void PdfFilePrinter::prepareDocument(QPrinter &printer)
{
    QString chosen = platform::dialogs().saveFileName(
        title_, QDir(folder_).filePath(proposedName_), QStringLiteral("PDF-bestanden (*.pdf)"));
    if (chosen.isEmpty())
        throw PrinterFailure({PrinterErrorNumber, QStringLiteral("Opslaan als PDF afgebroken")});
    if (QFileInfo(chosen).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        chosen += QStringLiteral(".pdf");

    // The folder is remembered for the next dialog only once the file is written.
    outputFile_ = chosen;
    // The page is drawn into a file of its own and takes the chosen file's
    // place only when complete: a failure leaves an existing file whole.
    drawnFile_ = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("netvoerder-XXXXXX.pdf")));
    if (!drawnFile_->open())
        throw PrinterFailure(startFailure());
    drawnFile_->close();
    printer.setOutputFileName(drawnFile_->fileName());
    printer.setDocName(QFileInfo(chosen).completeBaseName());
}

PrinterError PdfFilePrinter::startFailure() const
{
    return failure(platform::writeFailureReason(outputFile_));
}

PrinterError PdfFilePrinter::failure(const QString &reason) const
{
    return {FileAccessErrorNumber, QStringLiteral("Het bestand %1 kan niet worden geschreven: %2.")
                                       .arg(QDir::toNativeSeparators(outputFile_), reason)};
}

void PdfFilePrinter::documentEnded(bool painterEnded)
{
    const std::unique_ptr<QTemporaryFile> drawn = std::move(drawnFile_);
    QByteArray bytes;
    if (drawn && drawn->open())
        bytes = drawn->readAll();
    // A PDF ends with its end-of-file mark: without it the drawing was cut short.
    if (!painterEnded || !bytes.trimmed().endsWith("%%EOF"))
        throw PrinterFailure(failure(drawn ? platform::writeFailureReason(drawn->fileName())
                                           : platform::writeFailureReason(outputFile_)));
    QString reason;
    if (!platform::writeFileWhole(outputFile_, bytes, &reason))
        throw PrinterFailure(failure(reason));
    folder_ = QFileInfo(outputFile_).absolutePath();
}

} // namespace output
