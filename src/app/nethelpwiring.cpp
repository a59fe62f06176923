/*
 * Creates the net history, the list of regulars, the first-timer marks and the net script window,
 * and connects them to the live round, the check-in and the menu. The history comes first because
 * the regulars and the marks are built on it, and the marks precede the script, which asks them
 * for the first-timers. Changes in the round or the history redraw the script only while it is
 * visible.
 */
#include "app/nethelpwiring.h"

#include "app/frmMain.h"
#include "app/mainmenu.h"
#include "app/passingnote.h"
#include "history/firsttimermarks.h"
#include "history/nethistory.h"
#include "history/regularswindow.h"
#include "notes/netscriptwindow.h"
#include "platform/services.h"
#include "round/checkin.h"
#include "round/roundannouncer.h"
#include "round/liveround.h"
#include "round/roundsheet.h"
#include "store/recordset.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace app {

namespace {

// Before "Handleiding", so the Parts' items keep their places.
void addOption(QMenu &options, QAction *item)
{
    // Stays null when no item has that name, and insertAction() then appends at the end. Each new
    // item goes directly above the guide, so the items appear in the order of the calls.
    QAction *before = nullptr;
    for (QAction *action : options.actions()) {
        if (action->objectName() == QLatin1String("handleiding"))
            before = action;
    }
    options.insertAction(before, item);
}

} // namespace

void wireNetHelp(frmMain &main, QMenu &options)
{
    // Callbacks below capture this by reference and run after the function has returned; that
    // holds because it refers to the window's own round, not to a local object.
    ronde::LiveRound &live = main.liveRound();
    auto *history = new history::NetHistory(main.context().database, &main);
    history->setObjectName(QStringLiteral("netHistory"));

    auto *regulars = new history::RegularsWindow(*history, live, main.context().folder, &main);
    QObject::connect(regulars, &history::RegularsWindow::checkInRequested, &main,
                     [&main](const QString &call) { main.checkIn().placeEntry(call); });
    auto *regularsItem = new QAction(QStringLiteral("Nog niet aangemeld"), &options);
    regularsItem->setObjectName(QStringLiteral("nognietaangemeld"));
    regularsItem->setShortcut(QKeySequence(Qt::Key_F9));
    addOption(options, regularsItem);
    QObject::connect(regularsItem, &QAction::triggered, regulars, &history::RegularsWindow::showList);

    // The window hands out its sheet as const while the marks need a changeable one. The id
    // callback gives the followed round's id while following, otherwise that of the shown round.
    auto *marks = new history::FirstTimerMarks(
        *history, live, const_cast<ronde::RoundSheet &>(main.roundSheet()),
        [&live] { return live.isFollowing() ? live.followedId() : live.shownId(); }, &main);
    marks->setObjectName(QStringLiteral("firstTimerMarks"));
    // Said too, when speech is on.
    if (auto *announcer = main.findChild<ronde::RoundAnnouncer *>(QStringLiteral("roundAnnouncer")))
        announcer->setFirstTime([marks](int, const QString &call) { return marks->isFirstTime(call); });
    QObject::connect(marks, &history::FirstTimerMarks::firstTimerCheckedIn, &main, [&main](int, const QString &call) {
        main.passingNote().tell(QStringLiteral("%1 doet voor het eerst mee").arg(call));
    });

    // The net script, filled from what the main window shows.
    auto sources = [&main, &live, marks] {
        // Built anew on every call, so the script gets the round, clock and fields as they are
        // then.
        ronde::ScriptSources sources;
        sources.round = live.round();
        sources.roundNumber = main.shownRoundNumber();
        sources.now = platform::clock().localNow();
        sources.utcNow = platform::clock().utcNow();
        const output::RoundHeaderFields header = main.headerFields();
        sources.stationCall = header.groepsCall;
        sources.frequency = header.frequentie;
        sources.band = header.band;
        if (const auto *location = main.findChild<QLineEdit *>(QStringLiteral("txtLocatie")))
            sources.location = location->text();
        sources.firstTimers = marks->firstTimers();
        return sources;
    };
    auto *script = new notes::NetScriptWindow(main.context().database, main.context().folder,
                                              main.mainMenu().printers(), sources, &main);
    // One braced list works only because both signals have the same type.
    for (auto change : {&ronde::LiveRound::roundShown, &ronde::LiveRound::begun})
        QObject::connect(&live, change, script, [script] {
            if (script->isVisible())
                script->refresh();
        });
    QObject::connect(&live, &ronde::LiveRound::slotChanged, script, [script] {
        if (script->isVisible())
            script->refresh();
    });
    QObject::connect(history, &history::NetHistory::historyRead, script, [script] {
        if (script->isVisible())
            script->refresh();
    });
    auto *scriptItem = new QAction(QStringLiteral("Draaiboek…"), &options);
    scriptItem->setObjectName(QStringLiteral("draaiboek"));
    addOption(options, scriptItem);
    QObject::connect(scriptItem, &QAction::triggered, script, &notes::NetScriptWindow::showBeside);
}

} // namespace app
