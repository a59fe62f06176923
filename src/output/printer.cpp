#include "output/printer.h"

namespace output {

void Printer::setFileProposal(const QString &, const QString &) {}

void Printer::setOrientation(PageOrientation orientation)
{
    // Applied first: if this throws, orientation_ keeps its old value.
    applyOrientation(orientation);
    orientation_ = orientation;
}

void Printer::print(const QString &text)
{
    drawText(currentX_, currentY_, text);
    // Fetched before the position changes, so a failure leaves it untouched.
    const int height = lineHeight();
    currentX_ = 0;
    currentY_ += height;
}

void Printer::line(int x1, int y1, int x2, int y2, const QColor &color)
{
    drawLine(x1, y1, x2, y2, color);
}

void Printer::paintPicture(const QImage &picture, int x, int y, int width, int height)
{
    drawPicture(picture, x, y, width, height);
}

void Printer::endDoc()
{
    // Each page begins as a fresh printer, also after a document that failed:
    // what one printout set (the round's grey maker mark, a bold title, its
    // last position) never carries over into the next.
    try {
        finishDocument();
    } catch (...) {
        resetState();
        throw;
    }
    resetState();
}

void Printer::resetState()
{
    font_ = PrintFont();
    foreColor_ = Qt::black;
    currentX_ = 0;
    currentY_ = 0;
}

} // namespace output
