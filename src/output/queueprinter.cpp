/*
 * Binds a painted printer to one system queue and reports its failures under the general printer
 * error number. Availability is checked for each document, not at construction.
 */
#include "output/queueprinter.h"

#include <QPrinterInfo>

namespace output {

QueuePrinter::QueuePrinter(const QString &queueName) : PaintedPrinter(queueName)
{
    qprinter().setPrinterName(queueName);
    qprinter().setDocName(QStringLiteral("Netvoerder"));
    qprinter().setCreator(QStringLiteral("Netvoerder"));
}

void QueuePrinter::prepareDocument(QPrinter &printer)
{
    // The queue may have gone since the start of the program.
    if (QPrinterInfo::printerInfo(deviceName()).isNull() || !printer.isValid())
        throw PrinterFailure(startFailure());
}

PrinterError QueuePrinter::startFailure() const
{
    // Also thrown by prepareDocument(), so a missing queue and a painter that does not start give
    // the same message.
    return {PrinterErrorNumber,
            QStringLiteral("Printerfout: de printer %1 is niet beschikbaar").arg(deviceName())};
}

void QueuePrinter::documentEnded(bool painterEnded)
{
    // The painter's end result is the only sign of failure looked at here.
    if (!painterEnded) {
        throw PrinterFailure({PrinterErrorNumber,
                              QStringLiteral("Printerfout: de printer %1 heeft de opdracht niet aangenomen")
                                  .arg(deviceName())});
    }
}

} // namespace output
