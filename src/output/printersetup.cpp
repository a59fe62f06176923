/*
 * Detects a changed printer by comparing device names around the dialog, then asks for the
 * restart.
 */
#include "output/printersetup.h"

#include "output/printerservice.h"
#include "platform/messages.h"

namespace output {

bool printerSetup(PrinterService &printers, const std::function<void()> &closeMainWindow)
{
    // Kept as a copy, since current() may refer to another printer after the dialog.
    const QString before = printers.current().deviceName();
    printers.showPrinterDialog();
    if (printers.current().deviceName() == before)
        return false;
    platform::showMessage(QStringLiteral("Programma opnieuw opstarten SVP"),
                          QStringLiteral("Printer her-initialiseren"),
                          platform::MessageIcon::Information, platform::MessageButtons::Ok);
    // An empty callback is allowed; the result is still true.
    if (closeMainWindow)
        closeMainWindow();
    return true;
}

} // namespace output
