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

    // The folder is remembered for the next dialog only once the file is written.
    outputFile_ = chosen;
    printer.setOutputFileName(chosen);
    printer.setDocName(QFileInfo(chosen).completeBaseName());
}

PrinterError PdfFilePrinter::startFailure() const
{
    return {FileAccessErrorNumber, QStringLiteral("Het bestand %1 kan niet worden geschreven: %2.")
                                       .arg(QDir::toNativeSeparators(outputFile_), unwritableReason(outputFile_))};
}

void PdfFilePrinter::documentEnded(bool painterEnded)
{
    if (!painterEnded || QFileInfo(outputFile_).size() <= 0)
        throw PrinterFailure(startFailure());
    folder_ = QFileInfo(outputFile_).absolutePath();
}

QString unwritableReason(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString folderName = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.exists())
        return QStringLiteral("de map %1 bestaat niet").arg(folderName);
    if (!folder.isDir())
        return QStringLiteral("%1 is geen map").arg(folderName);
    if (file.isDir())
        return QStringLiteral("er staat al een map met die naam");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("het bestand is alleen-lezen of in gebruik");
    if (!file.exists() && !folder.isWritable())
        return QStringLiteral("je mag niet schrijven in de map %1").arg(folderName);
    return QStringLiteral("de schijf is vol of niet bereikbaar");
}

} // namespace output
