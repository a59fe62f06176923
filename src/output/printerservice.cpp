/*
 * Owns the printers and tracks the current one by its index, which stays valid because printers
 * are only appended. The dialog's answer passes through select(), so its range check covers that
 * too.
 */
#include "output/printerservice.h"

namespace output {

void PrinterService::add(std::unique_ptr<Printer> printer)
{
    printers_.push_back(std::move(printer));
}

QStringList PrinterService::deviceNames() const
{
    QStringList names;
    for (const auto &printer : printers_)
        names << printer->deviceName();
    return names;
}

void PrinterService::select(int index)
{
    // An index out of range is ignored and the current printer stays.
    if (index >= 0 && index < count())
        current_ = index;
}

void PrinterService::showPrinterDialog()
{
    // Calling an empty std::function would throw.
    if (!chooser_)
        return;
    if (const std::optional<int> chosen = chooser_(deviceNames(), current_))
        select(*chosen);
}

void PrinterService::setFileProposal(const QString &title, const QString &fileName)
{
    for (const auto &printer : printers_)
        printer->setFileProposal(title, fileName);
}

int startPrinterIndex(const QStringList &deviceNames, const QString &remembered,
                      const QString &systemDefault)
{
    if (!remembered.isEmpty() && deviceNames.contains(remembered))
        return deviceNames.indexOf(remembered);
    if (!systemDefault.isEmpty() && deviceNames.contains(systemDefault))
        return deviceNames.indexOf(systemDefault);
    // Also the result for an empty list, so 0 does not prove that a printer exists.
    return 0;
}

} // namespace output
