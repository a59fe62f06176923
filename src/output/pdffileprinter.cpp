#include "output/pdffileprinter.h"

#include "output/printerservice.h"
#include "platform/messages.h"
#include "platform/services.h"

#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageSize>
#include <QStandardPaths>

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

    outputFile_ = chosen;
    folder_ = QFileInfo(chosen).absolutePath();
    printer.setOutputFileName(chosen);
    printer.setDocName(QFileInfo(chosen).completeBaseName());
}

PrinterError PdfFilePrinter::startFailure() const
{
    return {FileAccessErrorNumber,
            QStringLiteral("Het bestand %1 kan niet worden geschreven").arg(QDir::toNativeSeparators(outputFile_))};
}

void PdfFilePrinter::documentEnded(bool painterEnded)
{
    if (!painterEnded || QFileInfo(outputFile_).size() <= 0)
        throw PrinterFailure(startFailure());
}

} // namespace output
