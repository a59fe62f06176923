#pragma once

#include <QObject>

#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace output {
class PrinterService;
struct RoundPrintSheet;
}

namespace history {
class HistoryMenu;
}

namespace app {

class frmMain;

// The menu items that lead out of the round sheet: printing and PDF export,
// printer choice, the tips, the station directory and the web apps. The
// window connects its own items to these; "Geschiedenis" and "Handleiding"
// are added to options, above its exit item.
class MainMenu : public QObject {
    Q_OBJECT
public:
    // The net's mode box is placed on page, beside the band.
    MainMenu(frmMain &main, QMenu &options, QAction &exitItem, QWidget &page,
             std::unique_ptr<output::PrinterService> printers);
    ~MainMenu() override;

    output::PrinterService &printers() { return *printers_; }
    history::HistoryMenu &historyMenu() { return *history_; }

    QAction *handleiding = nullptr;   // "Opties", after "Geschiedenis"

    void printRound();        // "Ronde Uitprinten"
    void exportRound();       // "Ronde Exporteren naar PDF"
    void choosePrinter();     // "Printer Setup"
    void showTips();          // "Help"
    void openGuide();         // "Handleiding"
    void showDirectory();     // "HAM-lijst"
    void openMessenger();     // "WhatsApp"
    void openMeetingRoom();   // "Jitsy"

private:
    output::RoundPrintSheet sheetFromWindow() const;
    void distancesBack(const output::RoundPrintSheet &sheet);
    frmMain &main_;
    std::unique_ptr<output::PrinterService> printers_;
    history::HistoryMenu *history_ = nullptr;
};

} // namespace app
