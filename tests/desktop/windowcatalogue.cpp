/*
 * Turns a window name into a live widget, over one program that runs on a temporary demo folder.
 * The constructor fills the folder and starts the program; open() then drops the window before,
 * takes the main window and either loads that with a busy round or builds the asked window from
 * the main window's parts, the database or the printers. The main window stays with the program,
 * while the others belong to shown_. A new window needs both an entry in names() and a branch in
 * open().
 */
#include "windowcatalogue.h"

#include "demofolder.h"
#include "programfixture.h"
#include "maincontrols.h"

#include "app/frmNewOld.h"
#include "round/liveround.h"
#include "app/frmSplash.h"
#include "app/speechsettingsdialog.h"
#include "directory/frmAmateur.h"
#include "directory/frmMessage.h"
#include "directory/frmMultiFound.h"
#include "notes/frmNotities.h"
#include "output/frmTip.h"
#include "output/printerchoicedialog.h"
#include "output/recordingprinter.h"
#include "platform/espeakspeech.h"
#include "platform/recordnavigator.h"
#include "round/frmDialog.h"
#include "round/frmToevoegen.h"
#include "sheetcontrols.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

WindowCatalogue::WindowCatalogue()
{
    // The program is started on this same path, so the demo files have to be there first.
    demo::writeDemoFolder(dir_.path());
    program_ = std::make_unique<testsupport::Program>(dir_.path());
    printers_.emplace<output::RecordingPrinter>(QStringLiteral("Kantoor"));
}

WindowCatalogue::~WindowCatalogue()
{
    // frmToevoegen is handed the main window and frmNotities the program's database, so the window
    // goes while program_ still lives.
    shown_.reset();
}

QStringList WindowCatalogue::names()
{
    return {QStringLiteral("frmMain"),    QStringLiteral("frmSplash"),     QStringLiteral("frmNewOld"),
            QStringLiteral("frmDialog"),  QStringLiteral("frmToevoegen"),  QStringLiteral("frmAmateur"),
            QStringLiteral("frmMultiFound"), QStringLiteral("frmMessage"), QStringLiteral("frmNotities"),
            QStringLiteral("frmTip"),     QStringLiteral("PrinterChoiceDialog"), QStringLiteral("speechSettingsDialog")};
}

QWidget *WindowCatalogue::busyMainWindow()
{
    app::frmMain &w = program_->quietWindow();
    emit testsupport::navigator(w)->lastClicked();
    // Turns go only to the live round: the round shown becomes it, as with a
    // check-in before the start choice.
    w.liveRound().checkInStarting();
    // Rows 1 and 2 get two clicks each and row 4 one; row 3 gets none, as its caption is set by
    // hand below.
    for (int row : {2, 2, 1, 4, 1})
        testsupport::turnButton(w, row)->click();
    // Written straight into the widget, after the clicks: a wide caption without clicking up a
    // thousand turns.
    testsupport::turnButton(w, 3)->setText(QStringLiteral("Beurt  1000"));
    QFont bold = testsupport::turnButton(w, 3)->font();
    bold.setBold(true);
    testsupport::turnButton(w, 3)->setFont(bold);
    testsupport::markBox(w, "Check2", 3)->setChecked(true);
    testsupport::mainLabel(w, "Label5")->setText(QStringLiteral("Ronde is gestart om 19:30 uur.   Verwachtte eindtijd 20:15 uur."
                                                                "  Geplande eindtijd 20:45 uur."));
    testsupport::navigator(w)->setCaption(QStringLiteral("Ronde : 999 van de 999"));
    testsupport::mainLabel(w, "lblWeek")->setText(QStringLiteral("Week 53"));
    testsupport::mainLabel(w, "lblKlok")->setText(QStringLiteral("23:59:59"));
    testsupport::mainLabel(w, "lblUTC")->setText(QStringLiteral("23:59:59"));
    testsupport::headerBox(w, "txtDatum")->setText(QStringLiteral("donderdag 30 september 2025"));
    w.show();
    return &w;
}

QWidget *WindowCatalogue::open(const QString &name)
{
    // The old window goes before a new one is built, so two catalogue windows are not alive
    // together.
    shown_.reset();
    app::frmMain &main = program_->quietWindow();
    QWidget *window = nullptr;
    // Returns early because the main window is the program's; put into shown_ it would be deleted
    // by two owners.
    if (name == QLatin1String("frmMain"))
        return busyMainWindow();
    if (name == QLatin1String("frmSplash"))
        window = new app::frmSplash;
    else if (name == QLatin1String("frmNewOld"))
        window = new app::frmNewOld;
    else if (name == QLatin1String("frmDialog"))
        window = main.makeWelcomeDialog().release();
    else if (name == QLatin1String("frmToevoegen"))
        window = new ronde::frmToevoegen(main.checkIn(), &main);
    else if (name == QLatin1String("frmAmateur")) {
        // Kept under its own type, as lblMessage cannot be reached through the QWidget pointer.
        auto *directory = new directory::frmAmateur(main.stationDirectory(), dir_.path());
        directory->lblMessage->setText(QStringLiteral("opgeslagen!"));
        window = directory;
    } else if (name == QLatin1String("frmMultiFound"))
        window = new directory::frmMultiFound;
    else if (name == QLatin1String("frmMessage"))
        window = new directory::frmMessage;
    else if (name == QLatin1String("frmNotities"))
        window = new notes::frmNotities(program_->context->database);
    else if (name == QLatin1String("frmTip"))
        window = new output::frmTip(printers_);
    else if (name == QLatin1String("PrinterChoiceDialog"))
        window = new output::PrinterChoiceDialog({output::PdfPrinterName, QStringLiteral("Kantoor")}, 0);
    else if (name == QLatin1String("speechSettingsDialog"))
        window = new app::SpeechSettingsDialog(platform::EspeakSpeech().voices(), {"nl+f4", 300});
    // A name without a branch leaves window null and stops here, with the name in the message,
    // where asserts are compiled in.
    Q_ASSERT_X(window, "WindowCatalogue::open", qPrintable(name));
    shown_.reset(window);
    window->show();
    return window;
}
