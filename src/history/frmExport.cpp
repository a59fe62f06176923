/*
 * Builds the export dialog and carries an export through: gather the rounds, ask for a path, write
 * the file, report the counts. exportNow drives this on the window's thread, and gather turns the
 * state of the controls into an ExportInput. Reading and writing both go through runAside, which
 * puts the work beside the window, while running_ and cancelRunning_ tie it to the buttons and to
 * the closing of the window. A cancel or failure on the way leaves the dialog open with its
 * choices intact; a written file closes it.
 */
#include "history/frmExport.h"

#include "history/exportgathering.h"
#include "history/progressrun.h"
#include "history/rounddate.h"
#include "history/attendance.h"
#include "history/dutchcount.h"
#include "platform/checkedfile.h"
#include "platform/messages.h"
#include "platform/services.h"
#include "store/checkinstore.h"
#include "store/historystore.h"
#include "store/roundfactsstore.h"
#include "store/roundturnsstore.h"
#include "version.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace history {

namespace {
const QString Title = QStringLiteral("Rondes exporteren");
}

// The database is kept by reference and used again at each export, so it has to outlive the
// dialog. The callbacks in shown may be empty: gather tests each before calling it and falls back
// to a default. Building the window already reads the store once, for the usual start time.
frmExport::frmExport(store::Database &database, ShownRound shown, QWidget *owner)
    : QDialog(owner), database_(database), shown_(std::move(shown))
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(Title);
    auto *layout = new QVBoxLayout(this);

    auto *which = new QGroupBox(QStringLiteral("Welke rondes"), this);
    auto *whichLayout = new QGridLayout(which);
    optGetoond = new QRadioButton(QStringLiteral("De getoonde ronde"), which);
    optGetoond->setObjectName(QStringLiteral("optGetoond"));
    optPeriode = new QRadioButton(QStringLiteral("Alle rondes van de periode"), which);
    optPeriode->setObjectName(QStringLiteral("optPeriode"));
    optGetoond->setChecked(true);
    // One reading of the clock serves both boxes, so the period ends on the same day its start was
    // derived from.
    const QDate today = platform::clock().localNow().date();
    dtpVan = new QDateEdit(defaultPeriodStart(today), which);
    dtpVan->setObjectName(QStringLiteral("dtpVan"));
    dtpTot = new QDateEdit(today, which);
    dtpTot->setObjectName(QStringLiteral("dtpTot"));
    // optPeriode starts unchecked and sends no signal at first, so the boxes are disabled by hand
    // here and follow its toggled signal from then on.
    for (QDateEdit *box : {dtpVan, dtpTot}) {
        box->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        box->setCalendarPopup(true);
        box->setEnabled(false);
        connect(optPeriode, &QRadioButton::toggled, box, &QWidget::setEnabled);
    }
    whichLayout->addWidget(optGetoond, 0, 0, 1, 4);
    whichLayout->addWidget(optPeriode, 1, 0, 1, 4);
    whichLayout->addWidget(new QLabel(QStringLiteral("van"), which), 2, 0);
    whichLayout->addWidget(dtpVan, 2, 1);
    whichLayout->addWidget(new QLabel(QStringLiteral("tot en met"), which), 2, 2);
    whichLayout->addWidget(dtpTot, 2, 3);
    layout->addWidget(which);

    auto *format = new QGroupBox(QStringLiteral("Bestandssoort"), this);
    auto *formatLayout = new QGridLayout(format);
    optCsv = new QRadioButton(QStringLiteral("CSV, voor een rekenblad"), format);
    optCsv->setObjectName(QStringLiteral("optCsv"));
    cboScheidingsteken = new QComboBox(format);
    cboScheidingsteken->setObjectName(QStringLiteral("cboScheidingsteken"));
    // A Dutch spreadsheet splits on semicolons; others on commas.
    cboScheidingsteken->addItem(QStringLiteral("puntkomma ( ; )"), QChar(QLatin1Char(';')));
    // Each item carries its character as data, which gather reads back with toChar, so the shown
    // text can change without touching the separator in the file. The item added first becomes the
    // current one, which makes the semicolon the default.
    cboScheidingsteken->addItem(QStringLiteral("komma ( , )"), QChar(QLatin1Char(',')));
    auto *separatorLabel = new QLabel(QStringLiteral("Scheidingsteken:"), format);
    separatorLabel->setBuddy(cboScheidingsteken);
    optAdif = new QRadioButton(QStringLiteral("ADIF (.adi), voor een logboekprogramma"), format);
    optAdif->setObjectName(QStringLiteral("optAdif"));
    optAdx = new QRadioButton(QStringLiteral("ADIF als XML (.adx), met letters als é en ü in de namen"), format);
    optAdx->setObjectName(QStringLiteral("optAdx"));
    tijBegintijd = new QTimeEdit(format);
    tijBegintijd->setObjectName(QStringLiteral("tijBegintijd"));
    tijBegintijd->setDisplayFormat(QStringLiteral("HH:mm"));
    // Derived from the first check-in of each stored round. When that gives no valid time, the box
    // starts at 20:00.
    const QTime usual = usualStartTime(store::CheckInStore(database_).firstOfEachRound());
    tijBegintijd->setTime(usual.isValid() ? usual : QTime(20, 0));
    auto *startLabel = new QLabel(QStringLiteral("Begintijd van rondes zonder opgeslagen tijden:"), format);
    startLabel->setBuddy(tijBegintijd);
    optCsv->setChecked(true);
    formatLayout->addWidget(optCsv, 0, 0, 1, 2);
    formatLayout->addWidget(separatorLabel, 1, 0);
    formatLayout->addWidget(cboScheidingsteken, 1, 1);
    formatLayout->addWidget(optAdif, 2, 0, 1, 2);
    formatLayout->addWidget(optAdx, 3, 0, 1, 2);
    formatLayout->addWidget(startLabel, 4, 0);
    formatLayout->addWidget(tijBegintijd, 4, 1);
    // The separator belongs to CSV and the start time to the two ADIF kinds, so one signal drives
    // both boxes in opposite ways. optCsv was checked before these connections were made, so no
    // signal has passed yet and the time box is disabled by hand below.
    connect(optCsv, &QRadioButton::toggled, cboScheidingsteken, &QWidget::setEnabled);
    connect(optCsv, &QRadioButton::toggled, tijBegintijd, &QWidget::setDisabled);
    tijBegintijd->setEnabled(false);
    layout->addWidget(format);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdExporteren = new QPushButton(QStringLiteral("Exporteren"), this);
    cmdExporteren->setObjectName(QStringLiteral("cmdExporteren"));
    cmdExporteren->setDefault(true);
    cmdAnnuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    cmdAnnuleren->setObjectName(QStringLiteral("cmdAnnuleren"));
    buttons->addWidget(cmdExporteren);
    buttons->addWidget(cmdAnnuleren);
    layout->addLayout(buttons);
    connect(cmdExporteren, &QPushButton::clicked, this, &frmExport::exportNow);
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

// Escape, the close button of the window and cmdAnnuleren all arrive here. During a run the dialog
// stays: the work refers to this object and to locals of the function that started it, so it has
// to end before the window may go. The next step call returns false, and closing the dialog itself
// takes a second request once the work has stopped.
void frmExport::reject()
{
    // Closing the window while it works asks the work to stop first.
    if (running_) {
        cancelRunning_ = true;
        return;
    }
    QDialog::reject();
}

// Wraps one run so that two sources can stop it: the progress box, through step, and this window,
// through cancelRunning_. Work learns of either when its step call returns false and has to return
// by itself; nothing here breaks it off. Control comes back after the work has ended, so locals it
// captured by reference stay valid.
bool frmExport::runAside(ProgressRun &progress, const std::function<void(const ProgressRun::Step &)> &work)
{
    running_ = &progress;
    // Cleared before the work starts, or the cancel of an earlier run would stop this one at its
    // first step. The flag is atomic because the work reads it away from the window's thread.
    cancelRunning_ = false;
    const bool finished = progress.runAside([&](const ProgressRun::Step &step) {
        work([&](int done, int total) { return !cancelRunning_ && step(done, total); });
    });
    // From here on a close request closes the window again and a new click on Exporteren is taken.
    running_ = nullptr;
    progress.close();
    // A cancel through the window counts even when the work reached its end before noticing it.
    // gather then drops what was read; exportNow ignores this value and looks at the writer's
    // result.
    return finished && !cancelRunning_;
}

// Fills input from the controls, the store and the live round. False means there is nothing to
// export; except after a cancel, the user has then been told why. undated counts the rounds left
// out for want of a readable date, and proposedName has no extension yet.
bool frmExport::gather(ExportInput &input, QString &proposedName, int &undated)
{
    undated = 0;
    RoundChoice choice;
    if (optGetoond->isChecked()) {
        // A negative id stands for no stored round, whether the callback is absent or returns one
        // itself. Testing it here avoids a progress box for nothing.
        choice.roundId = shown_.writtenId ? shown_.writtenId() : -1;
        if (choice.roundId < 0) {
            platform::showMessage(QStringLiteral("Er wordt geen opgeslagen ronde getoond."), Title,
                                  platform::MessageIcon::Exclamation);
            return false;
        }
    } else {
        choice.from = dtpVan->date();
        choice.to = dtpTot->date();
    }
    // Grids are asked for with ADI and ADX; a CSV export does without them.
    choice.grids = !optCsv->isChecked();
    // Read beside the window, over a connection of its own: thousands of
    // rounds take a while.
    GatheredRounds gathered;
    // The address is taken on the window's thread and the connection is opened inside the work, so
    // the thread that reads is the one that opened it. The unique_ptr lets go of the connection
    // before the run ends.
    const store::Database::AsideAddress ownConnection = database_.asideAddress();
    ProgressRun progress(QStringLiteral("Rondes exporteren..."), this);
    const bool read = runAside(progress, [&](const ProgressRun::Step &step) {
        QString error;
        // A failed open is handed on in gathered.error, because a message box belongs on the
        // window's thread; it is shown after the run.
        const std::unique_ptr<store::Database> aside = ownConnection.open(&error);
        if (!aside) {
            gathered.error = error;
            return;
        }
        gathered = gatherRounds(*aside, choice, step);
    });
    // A cancel needs no message, and whatever was read is dropped together with gathered.
    if (!read)
        return false;
    undated = gathered.undated;
    // The id tells the two choices apart from here on. A single round gives its number as the
    // name, so number 12 becomes Ronde-12. A period gives both dates in year, month, day order, so
    // the proposed names sort by start date.
    if (choice.roundId >= 0) {
        if (gathered.rounds.size() == 1)
            proposedName = QStringLiteral("Ronde-%1").arg(gathered.rounds.first().number);
    } else {
        proposedName = QStringLiteral("Rondes-%1-%2").arg(choice.from.toString(QStringLiteral("yyyyMMdd")),
                                                          choice.to.toString(QStringLiteral("yyyyMMdd")));
    }
    // Tested before the empty list: a failed read can leave no rounds at all and would otherwise
    // be reported as a period without rounds.
    if (!gathered.error.isEmpty()) {
        platform::showMessage(QStringLiteral("De rondes konden niet worden gelezen.\n\nReden: %1").arg(gathered.error),
                              Title, platform::MessageIcon::Critical);
        return false;
    }
    if (gathered.rounds.isEmpty()) {
        platform::showMessage(QStringLiteral("Er zijn geen rondes in deze periode."), Title,
                              platform::MessageIcon::Information);
        return false;
    }
    input.rounds = std::move(gathered.rounds);
    if (choice.roundId >= 0) {
        // Slots are numbered from 1 and the live lists from 0, so slot 3 takes element 2. Short
        // lists differ: with a non-empty turns list, value() gives an empty text for a slot past
        // its end and that replaces the stored turns, while a short away list leaves the stored
        // value alone. An empty list changes nothing in either case.
        const QStringList turns = shown_.liveTurns ? shown_.liveTurns() : QStringList();
        const QVector<bool> away = shown_.liveAway ? shown_.liveAway() : QVector<bool>();
        // The live round's own value is fresher than the store's.
        for (ExportSlot &slot : input.rounds.first().participants) {
            if (!turns.isEmpty())
                slot.turns = turns.value(slot.slot - 1);
            if (slot.slot - 1 < away.size())
                slot.away = away.at(slot.slot - 1) ? QStringLiteral("ja") : QStringLiteral("nee");
        }
    }
    input.grids = std::move(gathered.grids);
    // Rounds without radio facts of their own get the station fields of now.
    input.contacts.radio = readRadioFields(shown_.frequency ? shown_.frequency() : QString(),
                                           shown_.band ? shown_.band() : QString());
    input.contacts.mode = shown_.mode ? shown_.mode() : QString();
    input.contacts.usualStart = tijBegintijd->time();
    input.separator = cboScheidingsteken->currentData().toChar();
    // Taken once, at gathering, so the moment of creation does not shift while the file dialog is
    // open.
    input.createdUtc = platform::clock().utcNow();
    input.programVersion = QStringLiteral("%1.%2.%3").arg(app::VersionMajor).arg(app::VersionMinor).arg(app::VersionRevision);
    return true;
}

// Goes through gather, the file dialog and the writer in that order; the path is asked for after
// gathering because the proposed name can rest on the round that was read. Each return before
// accept leaves the window open for another try.
void frmExport::exportNow()
{
    if (running_)
        return;   // the click before is still at work
    ExportInput input;
    QString name;
    int undated = 0;
    if (!gather(input, name, undated))
        return;
    // The three buttons exclude each other, so what is neither CSV nor ADX is ADI. The suffix and
    // the filter below are chosen in the same order.
    const ExportFormat format = optCsv->isChecked() ? ExportFormat::Csv
                                : optAdx->isChecked() ? ExportFormat::Adx
                                                      : ExportFormat::Adi;
    const QString suffix = format == ExportFormat::Csv   ? QStringLiteral("csv")
                           : format == ExportFormat::Adx ? QStringLiteral("adx")
                                                         : QStringLiteral("adi");
    const QString filter = format == ExportFormat::Csv   ? QStringLiteral("CSV-bestanden (*.csv)")
                           : format == ExportFormat::Adx ? QStringLiteral("ADX-bestanden (*.adx)")
                                                         : QStringLiteral("ADIF-bestanden (*.adi)");
    // An empty path means the dialog was left without a choice, and the gathered rounds are
    // dropped.
    const QString path = chooseSaveFile(name + QLatin1Char('.') + suffix, filter, suffix);
    if (path.isEmpty())
        return;
    QString error;
    ContactCount contacts;
    // Written beside the window too; a cancelled file is never put in place.
    ProgressRun progress(QStringLiteral("Rondes exporteren..."), this);
    // Starts as Cancelled, so a run that does not reach the writer ends quietly, without a claim
    // that a file was saved.
    WriteResult result = WriteResult::Cancelled;
    // Both values are copied out first: the work moves input away, and the closing message still
    // needs them.
    const int roundCount = int(input.rounds.size());
    const QTime usualStart = input.contacts.usualStart;
    runAside(progress, [&](const ProgressRun::Step &step) {
        // Thousands of rounds are let go there too, not on the window's thread.
        const ExportInput rounds = std::move(input);
        result = writeExport(path, format, rounds, step, &error, &contacts);
    });
    // What the writer did counts: a cancel after the file was in place changes nothing.
    if (result == WriteResult::Cancelled)
        return;
    if (result == WriteResult::Failed) {
        platform::showMessage(platform::writeFailureMessage(path, error), Title, platform::MessageIcon::Critical);
        return;
    }
    // The count and the path go in together, in one pass, so a path that itself holds something
    // like %2 is left as it is.
    QString done = QStringLiteral("%1 opgeslagen in %2").arg(countText(roundCount, QStringLiteral("ronde"),
                                                                       QStringLiteral("rondes")),
                                                             QDir::toNativeSeparators(path));
    // contacts.usualStart is a number of contacts here, unlike input.contacts.usualStart, which is
    // the time itself. A count of zero adds no line to the three remarks below, and the verb
    // follows the number: 1 takes kreeg, 2 takes kregen.
    if (format != ExportFormat::Csv) {
        done += QStringLiteral("\n%1.").arg(countText(contacts.written, QStringLiteral("verbinding"),
                                                     QStringLiteral("verbindingen")));
        if (contacts.usualStart > 0)
            done += QStringLiteral("\n%1 zonder opgeslagen tijd %2 de begintijd %3.")
                        .arg(countText(contacts.usualStart, QStringLiteral("verbinding"), QStringLiteral("verbindingen")),
                             contacts.usualStart == 1 ? QStringLiteral("kreeg") : QStringLiteral("kregen"),
                             usualStart.toString(QStringLiteral("HH:mm")));
        if (contacts.withoutBand > 0)
            done += QStringLiteral("\n%1 zonder band: de frequentie is niet te lezen (bijvoorbeeld \"145.375\" met \"MHz\").")
                        .arg(countText(contacts.withoutBand, QStringLiteral("verbinding"), QStringLiteral("verbindingen")));
        if (contacts.undated > 0)
            done += QStringLiteral("\n%1 zonder leesbare datum %2 niet meegenomen.")
                        .arg(countText(contacts.undated, QStringLiteral("verbinding"), QStringLiteral("verbindingen")),
                             contacts.undated == 1 ? QStringLiteral("is") : QStringLiteral("zijn"));
    }
    // Stands outside the ADIF block because these rounds were left out while gathering, whatever
    // the format; contacts.undated above comes from the writer.
    if (undated > 0)
        done += QStringLiteral("\n%1 met %2 %3 niet meegenomen.")
                    .arg(countText(undated, QStringLiteral("ronde"), QStringLiteral("rondes")), UnknownDate,
                         undated == 1 ? QStringLiteral("is") : QStringLiteral("zijn"));
    platform::showMessage(done, Title, platform::MessageIcon::Information);
    accept();
}

} // namespace history
