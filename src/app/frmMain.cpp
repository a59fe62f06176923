#include "app/frmMain.h"

#include "app/clubindicator.h"
#include "app/frmNewOld.h"
#include "app/frmSplash.h"
#include "app/greeting.h"
#include "app/mainmenu.h"
#include "app/livepagepanel.h"
#include "app/screenfit.h"
#include "app/nethelpwiring.h"
#include "app/passingnote.h"
#include "app/speechwiring.h"
#include "callbook/callbooklookups.h"
#include "callbook/callbooksettingsdialog.h"
#include "settings/seatid.h"
#include "settings/webaddresses.h"
#include "output/desktopprinters.h"
#include "output/printerservice.h"
#include "output/rememberedprinter.h"
#include "output/roundlogo.h"
#include "directory/directory.h"
#include "directory/frmAmateur.h"
#include "notes/frmNotities.h"
#include "geo/homestation.h"
#include "history/checkintimes.h"
#include "history/checkintips.h"
#include "platform/eventhooks.h"
#include "platform/fixedcolours.h"
#include "platform/menuletters.h"
#include "platform/formcontrols.h"
#include "round/checkin.h"
#include "round/frmDialog.h"
#include "round/liveround.h"
#include "round/roundjournal.h"
#include "round/roundrules.h"
#include "round/roundseat.h"
#include "round/roundsheet.h"
#include "round/roundprogress.h"
#include "round/roundtiming.h"
#include "round/stationfill.h"
#include "round/sheetrows.h"
#include "round/turnsandmarks.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/recordnavigator.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "round/calendar.h"
#include "round/roundheader.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/roundwriter.h"
#include "store/schema.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace app {

using platform::tw;
using platform::twRect;

namespace {

// Outer size of the window in twips; the toolkit's size excludes the title bar and frame.
constexpr int OuterWidth = 18810;
constexpr int OuterHeight = 13995;
constexpr int FrameAllowanceX = 120;
constexpr int FrameAllowanceY = 510;



} // namespace

frmMain::frmMain(ProgramContext &context, std::unique_ptr<output::PrinterService> printers, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      context_(context)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("VUD ozedevividuv"));
    setFont(platform::verdana(9));
    Picture1 = output::roundLogo();
    setWindowIcon(QIcon(QPixmap::fromImage(Picture1)));

    rounds_ = std::make_unique<store::RecordSet>(context.database, store::RondeTable, store::rondeColumns());
    directory_ = std::make_unique<directory::Directory>(context.database);

    live_ = new ronde::LiveRound(
        *rounds_, [this](const QString &flag) { return context_.settings.writeFlag(flag); }, this);
    // A club database's rounds are written on a thread of their own: the
    // window never waits for the server.
    if (context.database.isServer()) {
        // This folder's seat; one folder, one seat, whoever's computer it is on.
        seatId_ = settings::programFolderSeatId(context.folder);
        roundWriter_ = new store::RoundWriter(context.database.serverAddress(),
                                              {seatId_, ronde::RoundSeat::thisComputersSeat()}, this);
    }
    buildWindow();
    buildMenu();
    // On a laptop the net's status stays in view under the scrolling sheet.
    QScrollArea *sheetScroller =
        fitToScreen(*this, {{lblSaveNotice, lblFollow, lblMelding}, {Data1, &timing_->progress(), lblCallbook}});
    buildTimers();
    sheet_ = new ronde::SheetRows(
        *roundSheet_, *live_, *directory_, locatorPanel_,
        [this](int row, const QString &name, const QString &call) {
            directory::frmAmateur window(*directory_, context_.folder, this);
            window.handOver(row, name, call);
            // A visitor the callbook described is added with its details.
            if (const auto known = callbook_ ? callbook_->knownStation(call) : std::nullopt)
                window.handOverDetails(known->qth, known->grid, known->land);
            platform::runModal(window);
        },
        [] { return settings::webAddresses().callPageAddress; });
    turns_ = new ronde::TurnsAndMarks(*roundSheet_, *live_);
    connect(Command2, &QPushButton::clicked, this, [this] { notes::showNotes(context_.database, this); });
    connect(Command3, &QPushButton::clicked, live_, &ronde::LiveRound::emptyAll);
    checkIn_ = new ronde::CheckIn(*roundSheet_, *live_, *Command1, *txtGridHome,
                                  [] { return settings::webAddresses().gridHelpAddress; });
    // A call landing in the live round is a check-in; its time shows on the call box.
    checkInTimes_ = new history::CheckInTimes(context.database, *live_, this);
    if (roundWriter_)
        checkInTimes_->writeThrough(roundWriter_);
    history::showCheckInTips(*checkInTimes_, *live_);
    live_->setCheckInTimeRestorer([this](int row, const QString &call, const QDateTime &utc) {
        checkInTimes_->restore(row, call, utc);
    });
    if (!printers)
        printers = output::makeDesktopPrinters(QDir(context.folder).filePath(output::RememberedPrinterFileName));
    menu_ = new MainMenu(*this, *opties, *exitProgramma, *txtBand->parentWidget(), std::move(printers));
    connect(rondeuitprinten, &QAction::triggered, menu_, &MainMenu::printRound);
    connect(rondeexporteren, &QAction::triggered, menu_, &MainMenu::exportRound);
    connect(printerselect, &QAction::triggered, menu_, &MainMenu::choosePrinter);
    connect(help, &QAction::triggered, menu_, &MainMenu::showTips);
    connect(hamlijst, &QAction::triggered, menu_, &MainMenu::showDirectory);
    connect(whatsapp, &QAction::triggered, menu_, &MainMenu::openMessenger);
    connect(jitsy, &QAction::triggered, menu_, &MainMenu::openMeetingRoom);
    platform::onFocusOut(txtGridHome, [this] { gridHomeLeft(); });
    platform::onFocusOut(txtBand, [this] { bandLeft(); });
    // A box left for a menu, a shortcut or another window keeps its rule
    // pending until the fields are used.
    connect(txtGridHome, &QLineEdit::textEdited, this, [this] { gridEdited_ = true; });
    connect(txtBand, &QLineEdit::textEdited, this, [this] { bandEdited_ = true; });
    connect(live_, &ronde::LiveRound::homeFieldsNeeded, this, &frmMain::applyPendingHomeFieldRules);
    connect(nieuweRonde, &QAction::triggered, this, &frmMain::startNewRoundFromMenu);
    // The sheet follows the work: the newest check-in (with the row it goes
    // to next) and the row given a turn are scrolled into view.
    connect(live_, &ronde::LiveRound::callPlaced, this, [this, sheetScroller](int slot, const QString &) {
        const QRect callBox = roundSheet_->callBoxArea(slot - 1);
        showInView(*sheetScroller, *roundSheet_, callBox, callBox.height() + 16);
    });
    connect(roundSheet_, &ronde::RoundSheet::turnRequested, this, [this, sheetScroller](int row) {
        showInView(*sheetScroller, *roundSheet_, roundSheet_->turnButtonArea(row));
    });
    // A station saved in the HAM-lijst during the net completes its row.
    new ronde::StationFill(directory_->records(), *live_, [this] { return locatorPanel_.txtLoc[0]; }, this);

    // The live round reports failed writes and retries them itself; this
    // window shows its notice line.
    connect(live_, &ronde::LiveRound::saveNoticeChanged, this, [this](const QString &notice) {
        lblSaveNotice->setText(notice);
        lblSaveNotice->setVisible(!notice.isEmpty());
    });
    connect(live_, &ronde::LiveRound::modeChanged, this, &frmMain::followMode);
    connect(live_, &ronde::LiveRound::liveRoundDeleted, timing_, &ronde::RoundTiming::endRound);
    // What a removal took and how it comes back, for a few seconds.
    connect(live_, &ronde::LiveRound::removalHint, this, [this](const QString &hint) {
        if (hint.isEmpty())
            lblMelding->clearNote();
        else
            lblMelding->tell(hint);
    });
    // The busy pointer shows while the round set works. It goes when the
    // round shows, and on every other path (an empty store, a write that
    // failed) as soon as the work is done and control is back in the event loop.
    auto busy = std::make_shared<bool>(false);
    auto notBusy = [busy] {
        if (*busy) {
            *busy = false;
            QApplication::restoreOverrideCursor();
        }
    };
    connect(rounds_.get(), &store::RecordSet::aboutToLeave, this, [this, busy, notBusy] {
        if (*busy)
            return;
        *busy = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTimer::singleShot(0, qApp, notBusy);
    });
    connect(rounds_.get(), &store::RecordSet::currentChanged, this, notBusy);
    connect(rounds_.get(), &store::RecordSet::currentChanged, this, &frmMain::afterRoundBecameCurrent);
    // A new round gets its place among the stored ones once it is written.
    connect(live_, &ronde::LiveRound::saved, this, [this](qint64, bool added) {
        if (added)
            showNavigatorCaption();
    });
    // A new round's first save taken back takes its place with it.
    connect(live_, &ronde::LiveRound::saveFailed, this, &frmMain::showNavigatorCaption);

    wireCallbook();
    load();
    takeSeat();
    rounds_->open();
    if (seat_)
        seat_->start();
    followMode();
    wireSpeech(*this, *spraak, *opties);
    // The live page for listeners, beside the other items before the exit.
    livePage_ = new LivePagePanel(*txtBand->parentWidget(), *opties, exitProgramma, context_.settings, *live_,
                                  [this] {
                                      const output::RoundHeaderFields header = headerFields();
                                      return qMakePair(header.frequentie, header.band);
                                  },
                                  this);
    for (QLineEdit *box : {txtFrequentie, txtBand})
        connect(box, &QLineEdit::textChanged, livePage_, &LivePagePanel::radioChanged);
    wireNetHelp(*this, *opties);
    // What the start found is told over the window, once it is shown and a
    // signal can close it, never from inside its making.
    if (!startNotices_.isEmpty())
        QTimer::singleShot(0, this, &frmMain::showStartNotices);
}

void frmMain::showStartNotices()
{
    if (startNoticesOpen_)
        return;
    startNoticesOpen_ = true;
    // The splash would cover the box; the start choice waits for the answer.
    tmrSplash->stop();
    while (!startNotices_.isEmpty() && !closed_)
        platform::showMessage(startNotices_.takeFirst(), QStringLiteral("Bewaarde ronde"),
                              platform::MessageIcon::Exclamation);
    startNoticesOpen_ = false;
    if (startChoiceWaiting_ && !closed_) {
        startChoiceWaiting_ = false;
        startupTimerTick();
    }
}

void frmMain::wireCallbook()
{
    callbook_ = new callbook::CallbookLookups(context_.database, *live_, [this] { return locatorPanel_.txtLoc[0]; },
                                              this);
    auto applySetup = [this] {
        const settings::CallbookSetup setup = context_.settings.callbookSetup();
        callbook_->setSetup(setup, QUrl(settings::callbookAddress(setup.service, settings::webAddresses())));
    };
    applySetup();
    // Asked once the call is in its slot, never inside the change rule.
    connect(sheet_, &ronde::SheetRows::stationNotFound, callbook_, &callbook::CallbookLookups::stationNotInDirectory,
            Qt::QueuedConnection);
    connect(callbook_, &callbook::CallbookLookups::statusLineChanged, this, [this](const QString &line) {
        lblCallbook->setText(line);
        lblCallbook->setVisible(!line.isEmpty());
    });
    // With the other settings near the end of "Opties", above the line before the exit.
    QAction *callbookItem = new QAction(QStringLiteral("Callbook…"), opties);
    callbookItem->setObjectName(QStringLiteral("callbookinstellen"));
    const QList<QAction *> items = opties->actions();
    const qsizetype exitAt = items.indexOf(exitProgramma);
    QAction *before = exitAt > 0 && items.at(exitAt - 1)->isSeparator() ? items.at(exitAt - 1) : exitProgramma;
    opties->insertAction(before, callbookItem);
    connect(callbookItem, &QAction::triggered, this, [this] {
        callbook::CallbookSettingsDialog window(context_.settings, *callbook_, this);
        platform::runModal(window);
    });
}

void frmMain::takeSeat()
{
    if (!context_.database.isServer())
        return;
    addClubIndicator(centralWidget(), twRect(14600, 40, 2100, 700), context_.database);
    // A round left on this disk by a run that ended while the server was
    // away goes aside at once, so this run's journal never writes over it,
    // and to the server from the writer's thread; told when it cannot.
    // It is told once the window is up, before the start choice.
    const QString damaged = ronde::keepLastJournalAside(context_.folder, context_.database.path());
    if (!damaged.isEmpty())
        startNotices_ << damaged;
    const QString folder = context_.folder;
    roundWriter_->runOnServer([folder](store::Database &club) { return ronde::writeKeptAside(folder, club); });
    connect(roundWriter_, &store::RoundWriter::jobDone, this, [this](const QString &told) {
        rounds_->forgetKeys();   // a kept round written now is among the rounds
        showNavigatorCaption();
        if (told.isEmpty())
            return;
        startNotices_ << told;
        if (!startNoticesOpen_)
            showStartNotices();
    });
    journal_ = std::make_unique<ronde::RoundJournal>(context_.folder, context_.database.path());
    live_->keepChangesIn(journal_.get());
    live_->writeThrough(roundWriter_);
    // The radio facts of the net are kept with it too.
    connect(roundWriter_, &store::RoundWriter::factsNoted, this, [this](const store::RoundFacts &facts) {
        if (live_->mode() == ronde::LiveRound::Mode::Entry)
            journal_->keepFacts(facts);
    });
    roundWriter_->start();
    // Check-in times taken while the server is away are kept with their calls.
    connect(checkInTimes_, &history::CheckInTimes::timesChanged, this, [this] {
        if (live_->mode() == ronde::LiveRound::Mode::Entry)
            journal_->keepTimes(checkInTimes_->shownTimes());
    });
    seat_ = new ronde::RoundSeat(*live_, *rounds_, context_.database, {seatId_, ronde::RoundSeat::thisComputersSeat()},
                                 this);
    seat_->writeThrough(roundWriter_);
    seat_->keepMissingIn(context_.folder);
    // Check-ins a seat back from a cut-off handed over: told as they arrive.
    connect(seat_, &ronde::RoundSeat::handOverArrived, lblMelding, &PassingNote::tell);
    connect(seat_, &ronde::RoundSeat::followLineChanged, this, [this](const QString &line) {
        // Shortened in its middle where it does not fit (a small screen, a
        // long name): its end says whether the running seat is still heard.
        const QFontMetrics metrics(lblFollow->font());
        const int room = lblFollow->contentsRect().width() - metrics.averageCharWidth();
        lblFollow->setText(metrics.horizontalAdvance(line) > room ? metrics.elidedText(line, Qt::ElideMiddle, room)
                                                                  : line);
        lblFollow->setToolTip(line);
        lblFollow->setVisible(!line.isEmpty());
    });
}

frmMain::~frmMain() = default;

void frmMain::buildWindow()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    buildHeader(central);
    buildSheet(central);
    buildFooter(central);
    setFixedSize(tw(OuterWidth - FrameAllowanceX), tw(OuterHeight - FrameAllowanceY));
}

void frmMain::buildHeader(QWidget *central)
{
    Command1 = new QPushButton(QStringLiteral("Deelnemer Toevoegen"), central);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twRect(120, 60, 2950, 1100));
    Command1->setIcon(QIcon(QStringLiteral(":/netvoerder/toevoegen.png")));
    Command1->setIconSize(QSize(tw(400), tw(400)));
    Command2 = new QPushButton(QStringLiteral("Notities"), central);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twRect(3130, 60, 1350, 1100));
    Command2->setIcon(QIcon(QStringLiteral(":/netvoerder/notities.png")));
    Command2->setIconSize(QSize(tw(400), tw(400)));
    for (QPushButton *button : {Command1, Command2})
        button->setFont(platform::verdana(9, true));

    // The round header.
    platform::formLabel(central, QStringLiteral("lblRonde"), QStringLiteral("Ronde"), twRect(4560, 90, 800, 300));
    txtRondeNR = platform::formLineEdit(central, QStringLiteral("txtRondeNR"), twRect(5400, 60, 900, 345), true);
    platform::setFixedTextColour(txtRondeNR, QColor(255, 0, 0));
    txtNetvoerderCall = platform::formLineEdit(central, QStringLiteral("txtNetvoerderCall"), twRect(4560, 450, 1700, 345), true);
    txtNetvoerderNaam = platform::formLineEdit(central, QStringLiteral("txtNetvoerderNaam"), twRect(6300, 450, 2100, 345), true);
    txtDatum = platform::formLineEdit(central, QStringLiteral("txtDatum"), twRect(4560, 840, 3840, 345), true);
    for (QLineEdit *box : {txtNetvoerderCall, txtNetvoerderNaam, txtDatum})
        box->setFrame(false);

    // The home station fields.
    platform::formLabel(central, QStringLiteral("lblZenderCall"), QStringLiteral("Zender Call"), twRect(8600, 90, 1200, 300));
    platform::formLabel(central, QStringLiteral("lblLocatie"), QStringLiteral("Locatie"), twRect(8600, 450, 1200, 300));
    platform::formLabel(central, QStringLiteral("lblFrequentie"), QStringLiteral("Frequentie"), twRect(8600, 810, 1200, 300));
    txtGroepsCall = platform::formLineEdit(central, QStringLiteral("txtGroepsCall"), twRect(9840, 60, 1500, 345), true);
    txtLocatie = platform::formLineEdit(central, QStringLiteral("txtLocatie"), twRect(9840, 420, 2900, 345));
    txtFrequentie = platform::formLineEdit(central, QStringLiteral("txtFrequentie"), twRect(9840, 780, 1500, 345));
    platform::formLabel(central, QStringLiteral("lblGrid"), QStringLiteral("Grid"), twRect(11450, 90, 500, 300));
    txtGridHome = platform::formLineEdit(central, QStringLiteral("txtGridHome"), twRect(11950, 60, 1000, 345), true);
    txtGridHome->setAlignment(Qt::AlignRight);
    txtBand = platform::formLineEdit(central, QStringLiteral("txtBand"), twRect(11400, 780, 1000, 345));
    for (QLineEdit *box : {txtGroepsCall, txtLocatie, txtFrequentie, txtBand, txtGridHome})
        box->setFrame(false);
    // What a screen reader says for each box: the text of its label, or for
    // the boxes without one what they hold.
    const std::pair<QLineEdit *, QString> spokenNames[] = {
        {txtRondeNR, QStringLiteral("Ronde")},
        {txtNetvoerderCall, QStringLiteral("Netvoerder call")},
        {txtNetvoerderNaam, QStringLiteral("Netvoerder naam")},
        {txtDatum, QStringLiteral("Datum")},
        {txtGroepsCall, QStringLiteral("Zender Call")},
        {txtLocatie, QStringLiteral("Locatie")},
        {txtFrequentie, QStringLiteral("Frequentie")},
        {txtGridHome, QStringLiteral("Grid")},
        {txtBand, QStringLiteral("Band")}};
    for (const auto &[box, name] : spokenNames)
        box->setAccessibleName(name);

    Picture2 = new QLabel(central);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(twRect(13300, 60, 1100, 1100));
    Picture2->setPixmap(QPixmap::fromImage(Picture1).scaled(tw(1100), tw(1100), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
    Picture2->setToolTip(QStringLiteral("Netvoerder, gemaakt door radioamateurs voor netvoerders"));

    // The clock block.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    Label7 = platform::formLabel(central, QStringLiteral("Label7"), QStringLiteral("Huidige Tijd:"), twRect(14600, 30, 3900, 280), right);
    lblKlok = platform::formLabel(central, QStringLiteral("lblKlok"), QString(), twRect(14600, 280, 3900, 480), right);
    lblKlok->setFont(platform::verdana(18));
    lblWeek = platform::formLabel(central, QStringLiteral("lblWeek"), QStringLiteral("52"), twRect(14600, 760, 3900, 260), right);
    Label20 = platform::formLabel(central, QStringLiteral("Label20"), QStringLiteral("UTC Tijd : "), twRect(14600, 1000, 2500, 260), right);
    lblUTC = platform::formLabel(central, QStringLiteral("lblUTC"), QString(), twRect(17100, 1000, 1400, 260), right);
    lblUTC->setFont(platform::verdana(9.75, true));
}

void frmMain::buildSheet(QWidget *central)
{
    roundSheet_ = new ronde::RoundSheet(central);
    // The header and the rows show the live round's value (RoundHeader,
    // SheetRows) and change it only through its requests.
    header_ = new ronde::RoundHeader(*live_, *txtNetvoerderCall, *txtNetvoerderNaam, *txtDatum, this);
}

void frmMain::buildFooter(QWidget *central)
{
    Command3 = new QPushButton(QStringLiteral("wis"), central);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(twRect(120, 12620, 900, 375));
    Command3->setAutoDefault(false);

    Data1 = new platform::RecordNavigator(central);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setGeometry(twRect(1100, 12620, 4100, 375));
    // A move asked for while a check-in series runs (a navigator key typed
    // ahead) is dropped: the series would go on in another round.
    const auto navigate = [this](bool (store::RecordSet::*move)()) {
        return [this, move] {
            if (checkIn_ && checkIn_->seriesRunning())
                return;
            (rounds_.get()->*move)();
        };
    };
    connect(Data1, &platform::RecordNavigator::firstClicked, this, navigate(&store::RecordSet::moveFirst));
    connect(Data1, &platform::RecordNavigator::previousClicked, this, navigate(&store::RecordSet::movePrevious));
    connect(Data1, &platform::RecordNavigator::nextClicked, this, navigate(&store::RecordSet::moveNext));
    connect(Data1, &platform::RecordNavigator::lastClicked, this, navigate(&store::RecordSet::moveLast));

    // The timer line and its bar.
    timing_ = new ronde::RoundTiming(*central,
                                     {[this] { return context_.settings.plannedTime(); },
                                      [this](const QString &minutes) { context_.settings.writePlannedTime(minutes); }},
                                     this);

    // Notice lines over the sheet frame's top edge, so they show without
    // moving anything.
    auto noticeLine = [central](const QString &name, const QColor &colour) {
        QLabel *line = platform::formLabel(central, name, QString(), twRect(2400, 1150, 9000, 300));
        line->setFont(platform::verdana(9, true));
        line->setAutoFillBackground(true);
        platform::setFixedTextColour(line, colour);
        line->hide();
        return line;
    };
    lblSaveNotice = noticeLine(QStringLiteral("lblSaveNotice"), QColor(192, 0, 0));
    // While following another seat's net, in the notice's place: a seat that
    // follows writes nothing, so the two never show at once.
    lblFollow = noticeLine(QStringLiteral("lblFollow"), QColor(0, 0, 160));
    // The callbook's own line, at the right end of the timer line in the
    // strip that stays in view; without a background of its own, so it
    // never hides the timer's text.
    lblCallbook = noticeLine(QStringLiteral("lblCallbook"), QColor(128, 64, 0));
    lblCallbook->setGeometry(twRect(11500, 12560, 6900, 270));
    lblCallbook->setFont(platform::verdana(8, true));
    lblCallbook->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCallbook->setAutoFillBackground(false);
    lblCallbook->raise();
    lblMelding = new PassingNote(central, twRect(11500, 1150, 4400, 250));   // short of the clock
}

void frmMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    opties = bar->addMenu(QStringLiteral("Opties"));
    opties->setObjectName(QStringLiteral("opties"));
    auto item = [](QMenu *menu, const char *name, const QString &text, const QKeySequence &keys = {}) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        return action;
    };
    nieuweRonde = item(opties, "nieuweronde", QStringLiteral("Nieuwe Ronde Starten"), QKeySequence(QStringLiteral("Ctrl+S")));
    rondeuitprinten = item(opties, "rondeuitprinten", QStringLiteral("Ronde Uitprinten"), QKeySequence(QStringLiteral("Ctrl+P")));
    printerselect = item(opties, "printerselect", QStringLiteral("Printer Setup"));
    rondeexporteren = item(opties, "rondeexporteren", QStringLiteral("Ronde Exporteren naar PDF"), QKeySequence(QStringLiteral("Ctrl+E")));
    spraak = item(opties, "spraak", QStringLiteral("Spraak "));
    spraak->setCheckable(true);
    spraak->setChecked(true);
    verwijderRonde = item(opties, "verwijderronde", QStringLiteral("Verwijder onderliggende ronde"), QKeySequence(QStringLiteral("Ctrl+D")));
    ongedaanMaken = item(opties, "ongedaanmaken", QStringLiteral("Ongedaan maken"), QKeySequence(QStringLiteral("Ctrl+Z")));
    exitProgramma = item(opties, "exitprogramma", QStringLiteral("Exit  programma"), QKeySequence(QStringLiteral("Ctrl+X")));

    rondetijd = bar->addAction(QStringLiteral("Ronde Tijd"));
    rondetijd->setObjectName(QStringLiteral("rondetijd"));
    apps = bar->addMenu(QStringLiteral("Apps"));
    apps->setObjectName(QStringLiteral("apps"));
    whatsapp = item(apps, "whatsapp", QStringLiteral("WhatsApp"));
    jitsy = item(apps, "jitsy", QStringLiteral("Jitsy"));
    hamlijst = bar->addAction(QStringLiteral("HAM-lijst"));
    hamlijst->setObjectName(QStringLiteral("hamlijst"));
    help = bar->addAction(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("help"));
    versieInfo = bar->addAction(QStringLiteral("Versie Info"));
    versieInfo->setObjectName(QStringLiteral("versieinfo"));

    connect(spraak, &QAction::triggered, this, &frmMain::toggleSpeech);
    connect(verwijderRonde, &QAction::triggered, this, &frmMain::deleteShownRound);
    // An undo typed ahead during a check-in series waits for no one: it is
    // dropped, as a move is (the series goes on in its round).
    connect(ongedaanMaken, &QAction::triggered, this, [this] {
        if (checkIn_ && checkIn_->seriesRunning())
            return;
        live_->undoRemoval();
    });
    connect(exitProgramma, &QAction::triggered, this, &QWidget::close);
    connect(versieInfo, &QAction::triggered, this, &frmMain::showVersionInfo);
    connect(rondetijd, &QAction::triggered, timing_, &ronde::RoundTiming::newPlannedTime);
    platform::makeMenusKeyboardReady(*bar);   // items added later get their letters too
}

void frmMain::buildTimers()
{
    auto timer = [this](const char *name, int interval, bool singleShot) {
        auto *t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(interval);
        t->setSingleShot(singleShot);
        return t;
    };
    tmrSplash = timer("tmrSplash", 175, true);
    tmrRonde = timer("tmrRonde", 333, true);
    startupTimer = timer("startupTimer", 2600, true);
    Timer1 = timer("Timer1", 100, false);
    connect(tmrSplash, &QTimer::timeout, this, &frmMain::tmrSplashTick);
    connect(tmrRonde, &QTimer::timeout, this, &frmMain::tmrRondeTick);
    connect(startupTimer, &QTimer::timeout, this, &frmMain::startupTimerTick);
    connect(Timer1, &QTimer::timeout, this, &frmMain::clockTick);
}

void frmMain::load()
{
    const QDateTime now = platform::clock().localNow();
    // Step 1, the value of pi for the distances, lives with the locator math.
    txtDatum->setText(ronde::longDate(now.date()));
    startupTimer->start();
    spraak->setChecked(context_.settings.speechMark());
    tmrRonde->start();
    timing_->readPlannedTime();
    const settings::StationFields fields = context_.settings.stationFields();
    txtGroepsCall->setText(fields.groepsCall);
    txtLocatie->setText(fields.locatie);
    txtFrequentie->setText(fields.frequentie);
    txtBand->setText(fields.band);
    txtGridHome->setText(fields.gridHome.isEmpty() ? QStringLiteral("JO32cd") : fields.gridHome);
    locatorPanel_.txtLoc[0] = txtGridHome->text().trimmed();
    roundSheet_->layOutRows();
    lblWeek->setText(ronde::weekLabel(now.date()));
    tmrSplash->start();
    Timer1->start();
}

void frmMain::afterRoundBecameCurrent()
{
    showNavigatorCaption();
    // A round being begun shows the number it will get.
    txtRondeNR->setText(QString::number(rounds_->isAdding() ? rounds_->count() + 1 : rounds_->position() + 1));
    // A key typed after a move belongs to no slot of the round now shown:
    // the focus leaves the call boxes, and a key pressed before the move
    // empties nothing when it is released.
    roundSheet_->releaseCallFocus();
    roundSheet_->forgetPressedKeys();
}

void frmMain::followMode()
{
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    const bool canCheckIn = live_->canCheckIn();
    Command1->setEnabled(canCheckIn);
    Command3->setEnabled(canCheckIn);
    // Call boxes outside the live round take no typing.
    if (checkIn_)
        checkIn_->applyReadOnlyRule();
    showSheetReadOnly(live_->mode() == ronde::LiveRound::Mode::Following);
    roundSheet_->keepFocusOffCallBoxes(focusBefore);
}

void frmMain::showSheetReadOnly(bool readOnly)
{
    // Another seat's round is only read: no box takes typing and no button
    // or mark reacts. This mirrors the live round, which refuses every
    // request while following; enabled flags stay with the marks that set them.
    for (QLineEdit *box : {txtNetvoerderCall, txtNetvoerderNaam, txtDatum})
        box->setReadOnly(readOnly);
    roundSheet_->setReadOnlySheet(readOnly);
}

void frmMain::applyPendingHomeFieldRules()
{
    if (gridEdited_)
        gridHomeLeft();
    if (bandEdited_)
        bandLeft();
}

void frmMain::tmrSplashTick()
{
    tmrSplash->stop();
    if (startNoticesOpen_)
        return;
    frmSplash splash(this);
    splash_ = &splash;
    platform::runModal(splash);
    splash_ = nullptr;
}

void frmMain::tmrRondeTick()
{
    tmrRonde->stop();
    // A round begun before this tick (Ctrl+S at once) stays on the sheet.
    if (live_->mode() != ronde::LiveRound::Mode::Idle)
        return;
    if (rounds_->isEmpty()) {
        txtRondeNR->setText(QStringLiteral("0"));
        return;
    }
    rounds_->moveFirst();
    rounds_->moveLast();
    txtRondeNR->setText(QString::number(rounds_->count()));
}

void frmMain::startupTimerTick()
{
    startupTimer->stop();
    // A notice of the start is answered before a net can begin.
    if (startNoticesOpen_) {
        startChoiceWaiting_ = true;
        return;
    }
    // A net already begun with Ctrl+S needs no start choice any more, nor
    // does a seat that follows another seat's net.
    if ((live_->hasLiveRound() && !live_->showsNewRound()) || live_->isFollowing()) {
        closeSplash();
        return;
    }
    frmNewOld choice(this);
    startChoice_ = &choice;
    // The start choice closes the splash when it loads.
    closeSplash();
    connect(&choice, &frmNewOld::newRoundChosen, this, &frmMain::startNewRoundFromChoice);
    connect(&choice, &frmNewOld::viewOldChosen, this, &frmMain::viewOldRounds);
    platform::runModal(choice);
    startChoice_ = nullptr;
}

void frmMain::startNewRoundFromChoice()
{
    // A welcome dialog opened before the choice (Ctrl+S during start-up)
    // already holds the new round.
    if (welcome_) {
        if (startChoice_)
            startChoice_->close();
        return;
    }
    // Another seat's net running: following it instead ends the start choice.
    if (seat_ && !seat_->mayBeginOwnNet()) {
        if (startChoice_)
            startChoice_->close();
        return;
    }
    openWelcomeDialog();
}

void frmMain::startNewRoundFromMenu()
{
    if (welcome_ || startNoticesOpen_)
        return;
    if (seat_ && !seat_->mayBeginOwnNet())
        return;
    openWelcomeDialog();
}

void frmMain::openWelcomeDialog()
{
    if (welcome_ || startNoticesOpen_)
        return;
    const std::unique_ptr<ronde::frmDialog> welcome = makeWelcomeDialog();
    ronde::frmDialog &dialog = *welcome;
    if (!dialog.roundAdded()) {
        // Without unwritten changes there is no notice: the store's own cause is told.
        const QString cause =
            live_->saveNotice().isEmpty() ? ronde::LiveRound::noticeFor(live_->lastSaveError()) : live_->saveNotice();
        platform::showMessage(cause
                                  + QStringLiteral("\n\nEen nieuwe ronde begint pas als de ronde op het scherm is "
                                                   "opgeslagen. Probeer het zo opnieuw."),
                              QStringLiteral("Nieuwe Ronde Starten"), platform::MessageIcon::Exclamation);
        return;
    }
    welcome_ = &dialog;
    platform::runModal(dialog);
    welcome_ = nullptr;
}

std::unique_ptr<ronde::frmDialog> frmMain::makeWelcomeDialog()
{
    ronde::frmDialog::Steps steps;
    steps.closeStartWindows = [this] {
        if (startChoice_)
            startChoice_->close();
        closeSplash();
    };
    steps.roundBegun = [this](const QDateTime &now) {
        timing_->beginRound(now);
        checkIn_->holdKeysForAddWindow();
    };
    steps.openParticipantEntry = [this] { checkIn_->showAddWindow(); };
    return std::make_unique<ronde::frmDialog>(*live_, *directory_, std::move(steps), this);
}

void frmMain::closeSplash()
{
    if (!splash_)
        return;
    splash_->Timer1->setInterval(0);
    splash_->Timer1->stop();
    splash_->close();
}

void frmMain::gridHomeLeft()
{
    gridEdited_ = false;
    const geo::GridLeave leave = geo::gridOnLeave(txtGridHome->text());
    if (leave.showEmptyGridMessage) {
        geo::showEmptyGridMessage();
        txtGridHome->setFocus();
    }
    txtGridHome->setText(leave.newGridText);
    locatorPanel_.txtLoc[0] = leave.newGridText;
}

void frmMain::bandLeft()
{
    bandEdited_ = false;
    txtBand->setText(geo::bandOnLeave(txtBand->text()));
}

output::RoundHeaderFields frmMain::headerFields() const
{
    // The round's own header comes from its value; the station fields are the window's.
    const ronde::RoundValue &round = live_->round();
    return {txtGroepsCall->text(), txtFrequentie->text(), txtBand->text(),
            live_->showsRound() ? round.date : txtDatum->text(), round.controllerCall, round.controllerName};
}

int frmMain::shownRoundNumber() const
{
    return txtRondeNR->text().toInt();
}

void frmMain::showNavigatorCaption()
{
    Data1->setCaption(QStringLiteral("Ronde : %1 van de %2").arg(rounds_->position() + 1).arg(rounds_->count()));
}

void frmMain::viewOldRounds()
{
    if (splash_) {
        splash_->Timer1->setInterval(0);
        splash_->Timer1->stop();
    }
    txtRondeNR->clear();
    live_->viewStored();
    // A welcome dialog opened before the choice goes with its new round.
    if (welcome_)
        welcome_->closeByProgram();
    if (startChoice_)
        startChoice_->close();
}

void frmMain::clockTick()
{
    lblKlok->setText(platform::clock().localNow().toString(QStringLiteral("HH:mm:ss")));
    const QTime utc = platform::clock().utcNow().time();
    lblUTC->setText(QStringLiteral("%1:%2:%3")
                        .arg(utc.hour(), 2, 10, QLatin1Char('0'))
                        .arg(utc.minute(), 2, 10, QLatin1Char('0'))
                        .arg(utc.second(), 2, 10, QLatin1Char('0')));
}

void frmMain::deleteShownRound()
{
    live_->deleteShown();
}

void frmMain::toggleSpeech()
{
    // The action has already turned its tick over.
    // What the mark turns on or off is wired in speechwiring.cpp.
    context_.settings.writeSpeechMark(spraak->isChecked());
}

void frmMain::showVersionInfo()
{
    frmSplash splash(this);
    splash.Timer1->stop();
    splash_ = &splash;
    platform::runModal(splash);
    splash_ = nullptr;
}

void frmMain::keyPressEvent(QKeyEvent *event)
{
    // Only an Escape that reaches the window itself, not one typed in a control.
    QWidget *focus = QApplication::focusWidget();
    if (event->key() == Qt::Key_Escape && (focus == nullptr || focus == this || focus == centralWidget())) {
        event->accept();
        platform::showMessage(QStringLiteral("Ja"));
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMain::commitOnClose()
{
    if (live_->saveForClose())
        return;
    if (journal_ && journal_->pending()) {
        // A write still on its way (a link that hangs) has no error yet.
        QString reason = live_->lastSaveError().trimmed();
        if (reason.isEmpty())
            reason = QStringLiteral("de clubserver gaf binnen %1 seconden geen antwoord")
                         .arg(ronde::LiveRound::CloseWaitMs / 1000);
        platform::showMessage(
            QStringLiteral("De ronde staat nog niet op de clubserver.\n\nReden: %1\n\nDe ronde is op deze computer "
                           "bewaard in %2 en wordt bij de volgende start naar de server geschreven.")
                .arg(reason, QDir::toNativeSeparators(journal_->path())),
            QStringLiteral("Ronde niet opgeslagen"), platform::MessageIcon::Critical);
        commitFailed_ = true;
        return;
    }
    // Nothing typed is dropped without the controller's word: he may free
    // space (or close another program) and try again.
    for (;;) {
        const QStringList unstored = live_->unstoredCalls();
        const QString reason = live_->lastSaveError().trimmed();
        QString text = QStringLiteral("De ronde kon niet worden opgeslagen.\n\nReden: %1\n\nDe database staat in %2.")
                           .arg(reason.isEmpty() ? QStringLiteral("de database gaf geen antwoord") : reason,
                                QDir::toNativeSeparators(context_.folder));
        text += unstored.isEmpty()
                    ? QStringLiteral("\n\nMet \"Toch afsluiten\" gaan de laatste wijzigingen verloren.")
                    : QStringLiteral("\n\nMet \"Toch afsluiten\" gaan deze aanmeldingen verloren: %1.")
                          .arg(unstored.join(QStringLiteral(", ")));
        const platform::MessageAnswer answer =
            platform::showMessage(text, QStringLiteral("Ronde niet opgeslagen"), platform::MessageIcon::Critical,
                                  platform::MessageButtons::RetryOrClose);
        if (answer != platform::MessageAnswer::Ok)
            break;
        rounds_->database().reconnectIfLost();
        if (live_->saveForClose())
            return;
    }
    commitFailed_ = true;
}

void frmMain::closeOtherWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
}

void frmMain::closeProgram()
{
    if (closed_)
        return;
    closed_ = true;
    commitFailed_ = false;
    // Home fields edited and left for the close box still get their rules.
    if (gridEdited_) {
        txtGridHome->setText(geo::gridOnLeave(txtGridHome->text()).newGridText);
        gridEdited_ = false;
    }
    if (bandEdited_)
        bandLeft();
    commitOnClose();
    if (seat_)
        seat_->release();
    // Open pages say that the program stops.
    if (livePage_)
        livePage_->stop();
    const QString greeting = closingGreeting(platform::clock().localNow().time().hour());
    // Saved is reported only for a round this run began or changed.
    if (!commitFailed_ && live_->beganOrChangedRound() && context_.settings.flag() == QLatin1String("aan"))
        platform::showMessage(QStringLiteral("Ronde is opgeslagen! ") + greeting,
                              QStringLiteral("Afsluiten en opslaan van ronde ") + QString::number(live_->liveNumber()),
                              platform::MessageIcon::Information);
    context_.settings.writeStationFields({txtGroepsCall->text(), txtLocatie->text(), txtFrequentie->text(),
                                          txtBand->text(), txtGridHome->text()});
    closeOtherWindows();
    for (QTimer *timer : findChildren<QTimer *>())
        timer->stop();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    closeProgram();
    event->accept();
}

} // namespace app
