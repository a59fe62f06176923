/*
 * Lists the regulars who are still missing from the round on the sheet, and asks for a check-in
 * when a line is activated. Signals from the live round and the history drive it: a net that
 * begins makes the history reload, historyRead() then looks up names, and refresh() rebuilds the
 * list, as it also does at each slot change. regulars_ and the list widget are filled together in
 * the same order, so that a row number finds its call. The stored "shown" setting is separate from
 * whether the window is visible at the moment.
 */
#include "history/regularswindow.h"

#include "history/nethistory.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "round/liveround.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace history {

namespace {

constexpr int ListWidth = 300;
constexpr int ListHeight = 320;
// Where the remark column begins on the main window (its designed place).
constexpr int RemarkColumnLeft = 600;

// Free slots are left out, so the result holds the calls of the taken slots.
QStringList callsOf(const ronde::RoundValue &round)
{
    QStringList calls;
    for (const ronde::Slot &slot : round.rows) {
        if (!slot.isFree())
            calls.append(slot.call);
    }
    return calls;
}

} // namespace

// The settings are read through folder_, not folder, which has been moved from by then. This
// relies on folder_ being declared before settings_ in the class, since members are initialised in
// that order.
RegularsWindow::RegularsWindow(NetHistory &history, ronde::LiveRound &live, QString folder, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      history_(history), live_(live), folder_(std::move(folder)), mainWindow_(mainWindow),
      settings_(readRegularsSettings(folder_))
{
    setObjectName(QStringLiteral("frmNogNietAangemeld"));
    setWindowTitle(QStringLiteral("Nog niet aangemeld"));
    // Shown by itself when a net begins: the focus stays where the controller types.
    setAttribute(Qt::WA_ShowWithoutActivating);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstNogNietAangemeld"));
    list_->setAccessibleName(QStringLiteral("Nog niet aangemeld"));
    // Lets eventFilter() see Escape before the list handles it.
    list_->installEventFilter(this);
    settingsButton_ = new QPushButton(QStringLiteral("Instellingen…"), this);
    settingsButton_->setObjectName(QStringLiteral("cmdVasteDeelnemers"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(list_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(settingsButton_);
    layout->addLayout(buttons);
    resize(ListWidth, ListHeight);

    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { checkInLine(list_->row(item)); });
    connect(settingsButton_, &QPushButton::clicked, this, &RegularsWindow::editRule);
    connect(&live_, &ronde::LiveRound::modeChanged, this, &RegularsWindow::followMode);
    // The window does not refresh from this signal directly: reload() ends in historyRead, which
    // is connected below and rebuilds names and list from the new rounds.
    connect(&live_, &ronde::LiveRound::begun, &history_, &NetHistory::reload);
    connect(&live_, &ronde::LiveRound::roundShown, this, &RegularsWindow::refresh);
    connect(&live_, &ronde::LiveRound::slotChanged, this, &RegularsWindow::refresh);
    connect(&history_, &NetHistory::historyRead, this, &RegularsWindow::historyRead);
    // A net may run already (a seat that follows one from its start).
    QTimer::singleShot(0, this, &RegularsWindow::followMode);
}

bool RegularsWindow::netRuns() const
{
    const auto mode = live_.mode();
    return mode == ronde::LiveRound::Mode::Entry || mode == ronde::LiveRound::Mode::Following || live_.isFollowing();
}

void RegularsWindow::followMode()
{
    if (!netRuns()) {
        hide();
        return;
    }
    // isRead() stays false after a failed reading, so the next mode change tries again. Once a
    // reading has succeeded, a mode change uses the rounds in memory.
    if (!history_.isRead())
        history_.reload();
    refresh();
}

void RegularsWindow::historyRead()
{
    // The names of every regular are asked once per reading, not at each check-in.
    QStringList calls;
    // Passing an empty controller call leaves no controller out, so the names do not depend on who
    // runs the net. A call that was not asked for here has no entry in names_, and its line then
    // shows without a name.
    for (const RegularStation &station : findRegulars(history_.rounds(), -1, QString(), settings_.rule))
        calls.append(station.call);
    names_ = history_.namesOf(calls);
    refresh();
}

void RegularsWindow::refresh()
{
    // Clearing regulars_ along with the list keeps calls() and checkInLine() from working with the
    // previous net's stations.
    if (!netRuns()) {
        regulars_.clear();
        list_->clear();
        hide();
        return;
    }
    const ronde::RoundValue &round = live_.round();
    // The round on the sheet may be among the stored ones already. It is kept out of the count, as
    // otherwise tonight's own round would take one of the places in the window.
    const qint64 shownId = live_.isFollowing() ? live_.followedId() : live_.liveId();
    regulars_ = notCheckedIn(findRegulars(history_.rounds(), shownId, round.controllerCall, settings_.rule), callsOf(round));
    // A line is picked only once the controller went to the list.
    const int current = list_->currentRow();
    list_->clear();
    for (const RegularStation &station : regulars_)
        list_->addItem(regularLine(station, names_.value(station.call)));
    // clear() dropped the current row, so it is put back by number, held within the shorter list:
    // with row 4 picked out of five lines, one check-in leaves rows 0 to 3 and the pick moves to
    // 3. When nothing was picked, nothing gets picked here.
    if (current >= 0 && list_->count() > 0)
        list_->setCurrentRow(qMin(current, list_->count() - 1));
    // Beside the sheet while it has something to say: shown by itself when
    // regulars are missing, gone by itself once all are in (unless the
    // controller went to it).
    if (settings_.shown && !regulars_.isEmpty() && !isVisible()) {
        placeBesideMainWindow();
        show();
    } else if (regulars_.isEmpty() && isVisible() && !isActiveWindow()) {
        hide();
    }
}

QStringList RegularsWindow::lines() const
{
    QStringList shown;
    for (int i = 0; i < list_->count(); ++i)
        shown.append(list_->item(i)->text());
    return shown;
}

QStringList RegularsWindow::calls() const
{
    QStringList calls;
    for (const RegularStation &station : regulars_)
        calls.append(station.call);
    return calls;
}

// Works only in Entry mode, which keeps the list read-only while following. The line is not
// removed here: it goes at a later refresh(), once the call is in the round.
void RegularsWindow::checkInLine(int index)
{
    if (index < 0 || index >= regulars_.size() || live_.mode() != ronde::LiveRound::Mode::Entry)
        return;
    emit checkInRequested(regulars_.at(index).call);
}

// The new rule applies at once, even when saving it fails; the user then gets the reason.
// historyRead() is called rather than refresh() because a wider rule can bring in stations whose
// names were not looked up yet. The rounds themselves are not read again.
void RegularsWindow::setRule(const RegularsRule &rule)
{
    settings_.rule = rule;
    QString reason;
    if (!writeRegularsSettings(folder_, settings_, &reason))
        platform::showMessage(reason, QStringLiteral("Nog niet aangemeld"), platform::MessageIcon::Exclamation);
    historyRead();
}

void RegularsWindow::editRule()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmVasteDeelnemers"));
    dialog.setWindowTitle(QStringLiteral("Vaste deelnemers"));
    auto *least = new QSpinBox(&dialog);
    least->setObjectName(QStringLiteral("spnTenMinste"));
    least->setRange(1, 100);
    least->setValue(settings_.rule.minRounds);
    auto *last = new QSpinBox(&dialog);
    last->setObjectName(QStringLiteral("spnLaatsteRondes"));
    last->setRange(1, 100);
    last->setValue(settings_.rule.lastRounds);
    // The least can never exceed the rounds looked at.
    connect(last, qOverload<int>(&QSpinBox::valueChanged), least, [least](int value) { least->setMaximum(value); });
    // last got its value before the connection was made, so the first limit has to be set by hand.
    // Later, lowering last from 8 to 2 pulls a least of 3 down to 2, and the pair handed to
    // setRule() stays in range.
    least->setMaximum(last->value());
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Ten minste"), &dialog));
    row->addWidget(least);
    row->addWidget(new QLabel(QStringLiteral("keer in de laatste"), &dialog));
    row->addWidget(last);
    row->addWidget(new QLabel(QStringLiteral("rondes"), &dialog));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuleren"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(buttons);
    if (platform::runModal(dialog) == QDialog::Accepted)
        setRule({least->value(), last->value()});
}

void RegularsWindow::showList()
{
    // Done before the check for a net, so that asking for the list outside one still lets it show
    // by itself in the next.
    keepShown(true);
    if (!netRuns())
        return;
    if (!isVisible()) {
        placeBesideMainWindow();
        show();
    }
    raise();
    activateWindow();
    list_->setFocus();
    // refresh() does not pick a line by itself, so the first is picked here to give Enter
    // something to act on.
    if (list_->currentRow() < 0 && list_->count() > 0)
        list_->setCurrentRow(0);
}

void RegularsWindow::keepShown(bool shown)
{
    // Without a change there is nothing to save, so opening the list repeatedly does not rewrite
    // the file.
    if (settings_.shown == shown)
        return;
    settings_.shown = shown;
    QString reason;
    if (!writeRegularsSettings(folder_, settings_, &reason))
        platform::showMessage(reason, QStringLiteral("Nog niet aangemeld"), platform::MessageIcon::Exclamation);
}

// hide(), as refresh() and followMode() use it, sends no close event. Disappearing by itself
// therefore leaves the setting alone, and the window can return when regulars are missing again.
void RegularsWindow::closeEvent(QCloseEvent *event)
{
    // Closed by the controller: it stays hidden, also in later nets, until asked for.
    keepShown(false);
    event->accept();
}

bool RegularsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            // Back to the sheet; the list stays in view.
            if (mainWindow_)
                mainWindow_->activateWindow();
            // Answering true ends the key press here, so the list itself does not get the Escape.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RegularsWindow::placeBesideMainWindow()
{
    // Places the window once in its lifetime; after that it reappears wherever the user moved it.
    if (placed_ || !mainWindow_)
        return;
    placed_ = true;
    const QScreen *screen = mainWindow_->screen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QRect main = mainWindow_->frameGeometry();
    // Right of the main window when the screen has room; else low over the
    // sheet's remark column, where a net's last rows are still empty and the
    // turn buttons and marks stay in view.
    QPoint at(main.right() + 8, main.top() + 120);
    // On a screen 1920 wide, a main window ending at 1500 gives 1508 + 300 = 1808, which fits.
    // Ending at 1700 it would give 2008, so the window goes over the sheet instead; with 1080
    // usable pixels in height its top is then 1079 - 320 - 60 = 699.
    if (at.x() + ListWidth > free.right())
        at = QPoint(main.left() + RemarkColumnLeft, free.bottom() - ListHeight - 60);
    move(at);
}

} // namespace history
