#pragma once

#include "output/printer.h"

#include <QPainter>
#include <QPrinter>

namespace output {

// A printer drawn with the toolkit's painter on a QPrinter: twips are turned
// into device units of the printable area, each document is one page, and
// the painter runs from the first drawing until endDoc().
class PaintedPrinter : public Printer {
public:
    explicit PaintedPrinter(QString deviceName);
    // A document still open is handed over, as at the end of a print run.
    ~PaintedPrinter() override;

    QString deviceName() const override { return deviceName_; }

protected:
    // Gets the printer ready for a new document; throws PrinterFailure when
    // no document can be started.
    virtual void prepareDocument(QPrinter &printer) = 0;
    // The error for a painter that would not start on the prepared printer.
    virtual PrinterError startFailure() const = 0;
    // Checks a handed-over document; throws PrinterFailure when it failed.
    virtual void documentEnded(bool painterEnded) = 0;

    QPrinter &qprinter() { return printer_; }

    void applyOrientation(PageOrientation orientation) override;
    void drawText(int x, int y, const QString &text) override;
    int lineHeight() override;
    int measureText(const QString &text) override;
    void drawLine(int x1, int y1, int x2, int y2, const QColor &color) override;
    void drawPicture(const QImage &picture, int x, int y, int width, int height) override;
    void finishDocument() override;

private:
    void ensureDocument();
    double toDevice(int twips) const;
    QFont currentFont() const;

    QString deviceName_;
    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
};

} // namespace output
