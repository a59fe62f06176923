/*
 * Fills the options menu with the history and guide items, and carries out printing, PDF export,
 * printer choice, tips, the directory window and the web pages. The constructor wraps the live
 * round and the header fields in callbacks, so the history code gets the values of the moment it
 * asks. Printing and export both work on a copy of the round and then bring changed distances back
 * to the live round.
 */
#include "app/mainmenu.h"

#include "app/frmMain.h"
#include "app/userguide.h"
#include "settings/webaddresses.h"
#include "directory/fileactions.h"
#include "directory/frmAmateur.h"
#include "history/historymenu.h"
#include "history/roundexport.h"
#include "history/roundfacts.h"
#include "output/frmTip.h"
#include "output/pdfexport.h"
#include "output/printerservice.h"
#include "output/printersetup.h"
#include "output/roundprintout.h"
#include "platform/modal.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "round/liveround.h"
#include "round/printlines.h"
#include "round/roundsheet.h"
#include "store/recordset.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>

namespace app {

MainMenu::MainMenu(frmMain &main, QMenu &options, QAction &exitItem, QWidget &page,
                   std::unique_ptr<output::PrinterService> printers)
    : QObject(&main), main_(main), printers_(std::move(printers))
{
    history::ShownRound shown;
    // Saving comes before reading the id, so the id returned is the one that holds after the save.
    shown.writtenId = [this] {
        main_.liveRound().saveNow();
        return main_.liveRound().shownId();
    };
    shown.liveTurns = [this] {
        QStringList turns;
        if (main_.liveRound().mode() != ronde::LiveRound::Mode::Entry)
            return turns;
        // One text per row, in row order; a row without turns gives an empty text so later rows
        // keep their index. Turns 2, 0, 1 become "2", "", "1". Outside Entry mode the list is
        // empty.
        for (const ronde::Slot &slot : main_.liveRound().round().rows)
            turns << (slot.turns > 0 ? QString::number(slot.turns) : QString());
        return turns;
    };
    shown.liveAway = [this] {
        QVector<bool> away;
        if (main_.liveRound().mode() == ronde::LiveRound::Mode::Entry)
            for (const ronde::Slot &slot : main_.liveRound().round().rows)
                away << slot.away;
        return away;
    };
    // The mode is chosen beside the net's frequency, in the free space right of the unit box.
    QComboBox *mode = history::makeModeBox(&page, main_.context().settings.netMode(),
                                           [this](const QString &text) { main_.context().settings.writeNetMode(text); });
    mode->setGeometry(platform::twRect(12420, 760, 870, 385));
    mode->setFont(platform::verdana(8));
    shown.frequency = [this] { return main_.headerFields().frequentie; };
    shown.band = [this] { return main_.headerFields().band; };
    // The lambda holds the plain pointer, so the box must live as long as anything that still
    // calls it.
    shown.mode = [mode] { return mode->currentText(); };
    auto *facts = new history::RoundFactsKeeper(
        main_.context().database, main_.liveRound(),
        [this, mode] {
            // The local copy must stay: frequency and unit are references into it. The header's
            // band field serves as the unit here, and the band proper is worked out from frequency
            // and unit together. The time is left null.
            const output::RoundHeaderFields header = main_.headerFields();
            const QString &frequency = header.frequentie, &unit = header.band;
            return store::RoundFacts{frequency, unit, history::readRadioFields(frequency, unit).band,
                                     mode->currentText(), QDateTime()};
        },
        this);
    if (main_.roundWriter())
        facts->writeThrough(main_.roundWriter());
    history_ = new history::HistoryMenu(options, &exitItem, main_.context().database, main_.stationDirectory(),
                                        main_.context().folder, shown, main_);
    // Beside "Geschiedenis", the program's own items keeping their order.
    handleiding = new QAction(QStringLiteral("Handleiding"), this);
    // addOption() in nethelpwiring.cpp finds the item by this name to place its own items above
    // it.
    handleiding->setObjectName(QStringLiteral("handleiding"));
    // Each insertion lands directly above the exit item, so the guide comes first and the
    // separator ends up between the two.
    options.insertAction(&exitItem, handleiding);
    options.insertSeparator(&exitItem);
    connect(handleiding, &QAction::triggered, this, &MainMenu::openGuide);
    // The directory window offers the same export and import in its own menu.
    directory::setFileActions({[this] { history_->exportDirectory(); }, [this] { history_->importMembers(); }});
}

MainMenu::~MainMenu()
{
    // The registered actions capture this object, so they must be gone before it is.
    directory::setFileActions({});
}

output::RoundPrintSheet MainMenu::sheetFromWindow() const
{
    // The round's own value, not what the sheet's boxes and buttons read.
    return {main_.headerFields(), ronde::printLines(main_.liveRound().round())};
}

void MainMenu::distancesBack(const output::RoundPrintSheet &sheet)
{
    // The printout rewrites the distances like an edit on the sheet.
    ronde::LiveRound &live = main_.liveRound();
    // Only rows that differ go through editSlot(): if just row 4 came back changed, there is one
    // edit, with index 4. Unchanged rows cause no edit.
    for (int i = 0; i < Rows; ++i)
        if (live.round().rows[i].distance != sheet.rows[i].distance)
            live.editSlot(i, ronde::SlotField::Distance, sheet.rows[i].distance);
}

void MainMenu::printRound()
{
    output::RoundPrintSheet sheet = sheetFromWindow();
    output::printRoundOnCurrent(sheet, main_.shownRoundNumber(), *printers_);
    distancesBack(sheet);
}

void MainMenu::exportRound()
{
    output::RoundPrintSheet sheet = sheetFromWindow();
    output::exportRoundToPdf(sheet, main_.shownRoundNumber(), *printers_);
    distancesBack(sheet);
}

void MainMenu::choosePrinter()
{
    output::printerSetup(*printers_, [this] { main_.close(); });
}

void MainMenu::showTips()
{
    output::showTips(*printers_, &main_);
}

void MainMenu::openGuide()
{
    // The guide is looked up from the executable's folder, not from the program folder that holds
    // the settings.
    openUserGuide(QCoreApplication::applicationDirPath());
}

void MainMenu::showDirectory()
{
    // The window is a local, so it is destroyed as soon as the modal run returns.
    directory::frmAmateur window(main_.stationDirectory(), main_.context().folder, &main_);
    platform::runModal(window);
}

void MainMenu::openMessenger()
{
    platform::openWebAddress(settings::webAddresses().messengerWebAddress);
}

void MainMenu::openMeetingRoom()
{
    platform::openWebAddress(settings::webAddresses().meetingRoomAddress);
}

} // namespace app
