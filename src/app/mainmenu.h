#pragma once

#include <QObject>

class QAction;
#include <memory>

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
// printer choice, the tips, the station directory and the web apps.
class MainMenu : public QObject {
    Q_OBJECT
public:
    MainMenu(frmMain &main, std::unique_ptr<output::PrinterService> printers);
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
