#pragma once

#include "output/paintedprinter.h"

namespace output {

// An installed printer (a queue of the system's print service), named by
// its queue name.
class QueuePrinter : public PaintedPrinter {
public:
    explicit QueuePrinter(const QString &queueName);

protected:
    void prepareDocument(QPrinter &printer) override;
    PrinterError startFailure() const override;
    void documentEnded(bool painterEnded) override;
};

} // namespace output
