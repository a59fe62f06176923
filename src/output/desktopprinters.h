#pragma once

#include "output/printerservice.h"

#include <memory>

namespace output {

// The printers of this computer: the installed queues in the system's order
// and the built-in PDF printer last. Current at start is the printer
// remembered in rememberFile (see rememberedprinter.h) when it is still
// installed, otherwise the system's default. The printer dialog is the
// program's own list and remembers what the user chooses there.
std::unique_ptr<PrinterService> makeDesktopPrinters(const QString &rememberFile);

} // namespace output
