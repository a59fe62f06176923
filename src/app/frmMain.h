#pragma once

#include "app/programcontext.h"
#include "geo/locatorpanel.h"
#include "output/printerservice.h"
#include "output/roundprintout.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace platform {
class RecordNavigator;
}
namespace store {
class RecordSet;
class RoundWriter;
}
namespace directory {
class Directory;
}
namespace history {
class CheckInTimes;
}
namespace ronde {
class CheckIn;
class LiveRound;
class RoundJournal;
class RoundSeat;
class RoundHeader;
class RoundSheet;
class RoundTiming;
class SheetRows;
class TurnsAndMarks;
class frmDialog;
}

namespace callbook {
class CallbookLookups;
}

namespace app {

class LivePagePanel;
class MainMenu;
class PassingNote;
class frmSplash;
class frmNewOld;

constexpr int Rows = 30;

// The main window: it composes the round sheet (ronde::RoundSheet, the 30
// rows) with the header, the home station fields, the clock, the progress
// bar and the menus, and opens every other window.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The printers default to the installed ones plus the built-in PDF printer.
    explicit frmMain(ProgramContext &context, std::unique_ptr<output::PrinterService> printers = {},
                     QWidget *parent = nullptr);
    ~frmMain() override;

    ProgramContext &context() { return context_; }
    store::RecordSet &rounds() { return *rounds_; }
    // The writer of a club database's rounds (its own thread); null for the file.
    store::RoundWriter *roundWriter() const { return roundWriter_; }

    // What the header shows: the net's fields (for the printout and the
    // round's facts) and the number of the round shown.
    output::RoundHeaderFields headerFields() const;
    int shownRoundNumber() const;

private:
    // --- controls: kept to this window; tests find them by objectName ----
    QPushButton *Command1;   // "Deelnemer Toevoegen"
    QPushButton *Command2;   // "Notities"
    QPushButton *Command3;   // "wis"
    QLineEdit *txtRondeNR;
    QLineEdit *txtNetvoerderCall;
    QLineEdit *txtNetvoerderNaam;
    QLineEdit *txtDatum;
    QLineEdit *txtGroepsCall;
    QLineEdit *txtLocatie;
    QLineEdit *txtFrequentie;
    QLineEdit *txtBand;
    QLineEdit *txtGridHome;
    QLabel *Picture2;
    QLabel *Label7;
    QLabel *lblKlok;
    QLabel *Label20;
    QLabel *lblUTC;
    QLabel *lblWeek;
    platform::RecordNavigator *Data1;

    // Working state the user never sees.
    QImage Picture1;                  // the picture of the printout
    geo::LocatorPanel locatorPanel_;  // the distance calculator

    // --- menu -----------------------------------------------------------
    QMenu *opties;
    QAction *nieuweRonde;
    QAction *rondeuitprinten;
    QAction *printerselect;
    QAction *rondeexporteren;
    QAction *spraak;
    QAction *verwijderRonde;
    QAction *ongedaanMaken;   // Ctrl+Z: the last removal comes back
    QAction *exitProgramma;
    QAction *rondetijd;
    QMenu *apps;
    QAction *whatsapp;
    QAction *jitsy;
    QAction *hamlijst;
    QAction *help;
    QAction *versieInfo;

    // --- timers ---------------------------------------------------------
    QTimer *tmrSplash;
    QTimer *tmrRonde;
    QTimer *startupTimer;
    QTimer *Timer1;

public:
    // --- the parts of the live round -------------------------------------
    directory::Directory &stationDirectory() { return *directory_; }
    ronde::SheetRows &sheet() { return *sheet_; }
    // The 30 rows; tests and other windows find their controls by objectName.
    const ronde::RoundSheet &roundSheet() const { return *roundSheet_; }
    ronde::TurnsAndMarks &turns() { return *turns_; }
    ronde::RoundTiming &timing() { return *timing_; }
    ronde::CheckIn &checkIn() { return *checkIn_; }
    // The mode, the live round and the saving of the rounds.
    ronde::LiveRound &liveRound() { return *live_; }
    MainMenu &mainMenu() { return *menu_; }
    // The distance calculator, measuring from the home grid.
    geo::LocatorPanel &locatorPanel() { return locatorPanel_; }
    // The line that tells something for a few seconds.
    PassingNote &passingNote() { return *lblMelding; }

    // --- behaviour, callable directly (timers and tests) -----------------
    void load();
    void tmrSplashTick();
    void tmrRondeTick();
    void startupTimerTick();
    void clockTick();
    void deleteShownRound();
    void toggleSpeech();
    void showVersionInfo();
    // Starts a new round from the start choice (flow of "Nieuwe Ronde").
    void startNewRoundFromChoice();
    // The menu "Nieuwe Ronde Starten".
    void startNewRoundFromMenu();
    // The welcome dialog over the window, adding the new round.
    void openWelcomeDialog();
    // The welcome dialog; opening it adds the new round.
    std::unique_ptr<ronde::frmDialog> makeWelcomeDialog();
    void closeSplash();
    void gridHomeLeft();
    void bandLeft();
    // The start choice "Oud bekijken".
    void viewOldRounds();
    frmSplash *splash() const { return splash_; }
    frmNewOld *startChoice() const { return startChoice_; }
    // Runs the close as the close box does, without ending the event loop
    // when called from tests.
    void closeProgram();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWindow();
    void buildHeader(QWidget *central);
    void buildSheet(QWidget *central);
    void buildFooter(QWidget *central);
    void buildMenu();
    void buildTimers();
    void afterRoundBecameCurrent();
    void followMode();
    void takeSeat();
    void showSheetReadOnly(bool readOnly);
    void applyPendingHomeFieldRules();
    void showNavigatorCaption();
    void commitOnClose();
    void closeOtherWindows();
    // Tells what the start found (a damaged or refused kept round), in turn.
    void showStartNotices();
    void wireCallbook();

    ProgramContext &context_;
    std::unique_ptr<store::RecordSet> rounds_;
    ronde::RoundHeader *header_ = nullptr;
    std::unique_ptr<directory::Directory> directory_;
    ronde::RoundSheet *roundSheet_ = nullptr;
    ronde::SheetRows *sheet_ = nullptr;
    ronde::TurnsAndMarks *turns_ = nullptr;
    ronde::RoundTiming *timing_ = nullptr;
    ronde::CheckIn *checkIn_ = nullptr;
    ronde::LiveRound *live_ = nullptr;
    LivePagePanel *livePage_ = nullptr;   // "Live meekijken"
    QLabel *lblSaveNotice = nullptr;   // red line while the round cannot be written
    QLabel *lblFollow = nullptr;       // who runs the round shown, while following another seat
    QLabel *lblCallbook = nullptr;     // why the online callbook fills nothing now
    PassingNote *lblMelding = nullptr; // a few seconds' note beside them
    callbook::CallbookLookups *callbook_ = nullptr;
    // Club database only: this computer's seat, and the live round kept on disk.
    std::unique_ptr<ronde::RoundJournal> journal_;
    ronde::RoundSeat *seat_ = nullptr;
    store::RoundWriter *roundWriter_ = nullptr;
    QString seatId_;   // this folder's seat at the club database
    ronde::frmDialog *welcome_ = nullptr;
    bool gridEdited_ = false;   // typed in since its leave rule last ran
    bool bandEdited_ = false;
    MainMenu *menu_ = nullptr;
    history::CheckInTimes *checkInTimes_ = nullptr;
    frmSplash *splash_ = nullptr;
    frmNewOld *startChoice_ = nullptr;
    bool closed_ = false;
    QStringList startNotices_;          // told once the window is shown
    bool startNoticesOpen_ = false;     // one of them is on the screen
    bool startChoiceWaiting_ = false;   // the start choice came while it was
    bool commitFailed_ = false;
};

} // namespace app
