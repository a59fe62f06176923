#pragma once

#include <functional>

namespace output {

class PrinterService;

// "Printer Setup": shows the printer dialog. When another printer became
// current the user is asked to restart and closeMainWindow is called (the
// normal close, which saves the round). Returns whether the printer changed.
bool printerSetup(PrinterService &printers, const std::function<void()> &closeMainWindow);

} // namespace output
