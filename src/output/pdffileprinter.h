#pragma once

#include "output/paintedprinter.h"

namespace output {

// The built-in PDF printer: each document becomes one A4 portrait page in a
// PDF file, whose name the user gives in a save dialog when the document
// starts. A cancelled dialog is a printer error (482); a file that cannot
// be written is a file error (75).
class PdfFilePrinter : public PaintedPrinter {
public:
    PdfFilePrinter();

    void setFileProposal(const QString &title, const QString &fileName) override;

    // The file of the last document started.
    QString outputFile() const { return outputFile_; }

protected:
    void prepareDocument(QPrinter &printer) override;
    PrinterError startFailure() const override;
    void documentEnded(bool painterEnded) override;

private:
    QString title_;
    QString proposedName_;
    QString folder_;   // where the last file was written: the next dialog opens there
    QString outputFile_;
};

// Why a file cannot be written there, in plain Dutch, as the end of a sentence.
QString unwritableReason(const QString &path);

} // namespace output
