#pragma once

#include "output/printer.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace output {

// The device name of the built-in PDF printer, listed with every printer
// list: it writes each document to a PDF file the user names.
inline const QString PdfPrinterName = QStringLiteral("Afdrukken naar PDF");

// The printers of the run in their order and the current one, which all
// output goes to until another is selected.
class PrinterService {
public:
    // The printer dialog: the device names and the index of the current
    // printer in, the chosen index out (nothing when cancelled).
    using Chooser = std::function<std::optional<int>(const QStringList &deviceNames, int currentIndex)>;

    void add(std::unique_ptr<Printer> printer);
    // Makes a printer at the end of the list and returns it.
    template <typename Kind, typename... Arguments>
    Kind &emplace(Arguments &&...arguments)
    {
        auto printer = std::make_unique<Kind>(std::forward<Arguments>(arguments)...);
        Kind &kept = *printer;
        add(std::move(printer));
        return kept;
    }

    int count() const { return static_cast<int>(printers_.size()); }
    Printer &printer(int index) { return *printers_.at(static_cast<size_t>(index)); }
    QStringList deviceNames() const;

    int currentIndex() const { return current_; }
    // The current printer; the service always holds at least one printer.
    Printer &current() { return printer(current_); }
    void select(int index);

    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    // Lets the user choose the current printer; no chooser, no change.
    void showPrinterDialog();

    // Passed to every printer; only the ones that write a file use it.
    void setFileProposal(const QString &title, const QString &fileName);

private:
    std::vector<std::unique_ptr<Printer>> printers_;
    int current_ = 0;
    Chooser chooser_;
};

// The printer that is current at start: the one remembered from the
// printer dialog when it is still there, otherwise the system default,
// otherwise the first.
int startPrinterIndex(const QStringList &deviceNames, const QString &remembered,
                      const QString &systemDefault);

} // namespace output
