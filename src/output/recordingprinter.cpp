/*
 * Turns each drawing call into an Operation and passes it through record(), the one place where
 * operations are counted, made to fail or stored. Text widths are calculated from fixed factors,
 * so measuring needs no font or device. The queries work on the stored list and rebuild their
 * result on each call.
 */
#include "output/recordingprinter.h"

#include <QtMath>

namespace output {

RecordingPrinter::RecordingPrinter(QString deviceName) : deviceName_(std::move(deviceName)) {}

int RecordingPrinter::textWidthFor(const QString &text, double points)
{
    // Verdana's advance widths in ems: blank 0.35, digit 0.64, capital 0.72,
    // small letter and the rest 0.6. A point is 20 twips.
    double ems = 0;
    for (const QChar c : text)
        ems += c.isSpace() ? 0.35 : c.isDigit() ? 0.64 : c.isUpper() ? 0.72 : 0.6;
    // Rounded up to whole twips: "A 1" at 9 points is 0.72 + 0.35 + 0.64 = 1.71 ems, times 180 is
    // 307.8, giving 308.
    return qCeil(ems * points * 20);
}

void RecordingPrinter::setFileProposal(const QString &title, const QString &fileName)
{
    proposalTitle = title;
    proposalFileName = fileName;
}

void RecordingPrinter::failAt(int operationIndex, PrinterError error)
{
    // Stored as an absolute index: after 3 attempts, failAt(1) gives 4, the fifth operation. A
    // later call replaces a failure still pending.
    failIndex_ = attempted_ + operationIndex;
    failure_ = std::move(error);
}

QStringList RecordingPrinter::texts() const
{
    QStringList result;
    for (const Operation &operation : operations) {
        if (operation.kind == Kind::Text)
            result << operation.text;
    }
    return result;
}

QList<QList<RecordingPrinter::Operation>> RecordingPrinter::documents() const
{
    QList<QList<Operation>> result;
    QList<Operation> document;
    for (const Operation &operation : operations) {
        // The end mark closes a document but is not part of it. Operations after the last mark are
        // left out, and two marks in a row give an empty document.
        if (operation.kind == Kind::EndDoc) {
            result << document;
            document.clear();
        } else {
            document << operation;
        }
    }
    return result;
}

int RecordingPrinter::documentCount() const
{
    return documents().size();
}

void RecordingPrinter::record(Operation operation)
{
    // Failed attempts count too, so this number can run ahead of the size of operations.
    const int index = attempted_++;
    if (failIndex_ && *failIndex_ == index) {
        // Cleared before the throw, so the failure happens once; the failed operation is never
        // stored.
        failIndex_.reset();
        throw PrinterFailure(failure_);
    }
    operations << operation;
}

void RecordingPrinter::applyOrientation(PageOrientation orientation)
{
    Operation operation;
    operation.kind = Kind::Orientation;
    operation.orientation = orientation;
    record(operation);
}

void RecordingPrinter::drawText(int x, int y, const QString &text)
{
    Operation operation;
    operation.kind = Kind::Text;
    operation.x = x;
    operation.y = y;
    operation.text = text;
    // Font and colour are copied now, because the printer's settings may change before the
    // operations are looked at.
    operation.font = font();
    operation.color = foreColor();
    record(operation);
}

void RecordingPrinter::drawLine(int x1, int y1, int x2, int y2, const QColor &color)
{
    Operation operation;
    operation.kind = Kind::Line;
    operation.x = x1;
    operation.y = y1;
    operation.x2 = x2;
    operation.y2 = y2;
    operation.color = color;
    record(operation);
}

void RecordingPrinter::drawPicture(const QImage &picture, int x, int y, int width, int height)
{
    Operation operation;
    operation.kind = Kind::Picture;
    operation.x = x;
    operation.y = y;
    operation.x2 = width;
    operation.y2 = height;
    operation.pictureSize = picture.size();
    record(operation);
}

void RecordingPrinter::finishDocument()
{
    Operation operation;
    operation.kind = Kind::EndDoc;
    record(operation);
}

} // namespace output
