#include "output/paintedprinter.h"

#include <QFontMetricsF>
#include <QtMath>

namespace output {

PaintedPrinter::PaintedPrinter(QString deviceName) : deviceName_(std::move(deviceName)) {}

// A painter must end before its device goes. A document still open here is ended without telling
// documentEnded.
PaintedPrinter::~PaintedPrinter()
{
    if (painter_.isActive())
        painter_.end();
}

double PaintedPrinter::toDevice(int twips) const
{
    // An inch is 1440 twips, so at 600 dots per inch 720 twips become 300 dots.
    return twips * printer_.resolution() / 1440.0;
}

QFont PaintedPrinter::currentFont() const
{
    QFont font(this->font().name);
    font.setPointSizeF(this->font().size);
    font.setBold(this->font().bold);
    return font;
}

void PaintedPrinter::ensureDocument()
{
    if (painter_.isActive())
        return;
    prepareDocument(printer_);
    if (!painter_.begin(&printer_))
        throw PrinterFailure(startFailure());
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    // The printer's engine outlives the painter and keeps the last document's
    // pen (the round's grey maker mark), while a painter just begun takes its
    // pen for the default black and would not pass a black pen on. Changing
    // the pen twice makes the engine take it anew on every page.
    painter_.setPen(Qt::NoPen);
    painter_.setPen(QPen(Qt::black));
}

void PaintedPrinter::applyOrientation(PageOrientation orientation)
{
    // The page of a document already started keeps its orientation.
    if (painter_.isActive())
        return;
    printer_.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
}

void PaintedPrinter::drawText(int x, int y, const QString &text)
{
    ensureDocument();
    painter_.setFont(currentFont());
    painter_.setPen(foreColor());
    // Qt places text by its baseline, so the ascent is added to make y the top of the line.
    const QFontMetricsF metrics(painter_.font(), &printer_);
    painter_.drawText(QPointF(toDevice(x), toDevice(y) + metrics.ascent()), text);
}

int PaintedPrinter::lineHeight()
{
    const QFontMetricsF metrics(currentFont(), &printer_);
    return qRound(metrics.lineSpacing() * 1440.0 / printer_.resolution());
}

int PaintedPrinter::measureText(const QString &text)
{
    const QFontMetricsF metrics(currentFont(), &printer_);
    // Rounded up so that the text is not reported narrower than it is: at 600 dots per inch, 101
    // dots are 242.4 twips and give 243.
    return qCeil(metrics.horizontalAdvance(text) * 1440.0 / printer_.resolution());
}

void PaintedPrinter::drawLine(int x1, int y1, int x2, int y2, const QColor &color)
{
    ensureDocument();
    // One screen pixel wide, as thin lines look on the screen.
    painter_.setPen(QPen(color, printer_.resolution() / 96.0));
    painter_.drawLine(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)));
}

void PaintedPrinter::drawPicture(const QImage &picture, int x, int y, int width, int height)
{
    ensureDocument();
    painter_.drawImage(QRectF(toDevice(x), toDevice(y), toDevice(width), toDevice(height)), picture);
}

void PaintedPrinter::finishDocument()
{
    // Nothing drawn, nothing to hand over.
    if (!painter_.isActive())
        return;
    documentEnded(painter_.end());
}

} // namespace output
