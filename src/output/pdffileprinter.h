#pragma once

#include "output/paintedprinter.h"

#include <QTemporaryFile>
#include <memory>

namespace output {

// The built-in PDF printer: each document becomes one A4 portrait page in a
// PDF file, whose name the user gives in a save dialog when the document
// starts. The page is drawn into a file aside and put in place whole. A
// cancelled dialog is a printer error (482); a file that cannot be written
// is a file error (75), and an existing file of that name stays as it was.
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
    PrinterError failure(const QString &reason) const;

    QString title_;
    QString proposedName_;
    QString folder_;   // where the last file was written: the next dialog opens there
    QString outputFile_;
    std::unique_ptr<QTemporaryFile> drawnFile_;
};

} // namespace output
