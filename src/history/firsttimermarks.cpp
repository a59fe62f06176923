#include "history/firsttimermarks.h"

#include "history/nethistory.h"
#include "history/rounddate.h"
#include "round/liveround.h"
#include "round/sheetrowcontrols.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace history {

FirstTimerMarks::FirstTimerMarks(NetHistory &history, ronde::LiveRound &live, QWidget &sheet,
                                 std::function<qint64()> shownRoundId, QObject *parent)
    : QObject(parent), history_(history), live_(live), sheet_(sheet), shownRoundId_(std::move(shownRoundId))
{
    for (int row = 0; row < ronde::SheetRowCount; ++row) {
        // A child of the call box, at its right end: always drawn over it,
        // whatever the sheet raises or disables.
        QWidget *callBox = ronde::sheetRowControl<QLineEdit>(sheet, "Text1", row);
        auto *mark = new QLabel(QStringLiteral("\u2605"), callBox ? callBox : &sheet);
        mark->setObjectName(QStringLiteral("lblVoorHetEerst_%1").arg(row));
        mark->setToolTip(MarkText);
        mark->setAccessibleName(MarkText);
        mark->setAlignment(Qt::AlignCenter);
        // In the call's own colours, which stay readable in a dark palette too.
        QFont bold = mark->font();
        bold.setBold(true);
        mark->setFont(bold);
        // A click or double-click on the call box under it reaches the box.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->hide();
        marks_.append(mark);
    }
    connect(&live_, &ronde::LiveRound::roundShown, this, &FirstTimerMarks::showMarks);
    connect(&live_, &ronde::LiveRound::slotChanged, this, &FirstTimerMarks::showMarks);
    connect(&live_, &ronde::LiveRound::callPlaced, this, &FirstTimerMarks::callPlaced);
    connect(&history_, &NetHistory::historyRead, this, &FirstTimerMarks::showMarks);
    // The round may be on the sheet already (a seat that follows a net from its start).
    QTimer::singleShot(0, this, &FirstTimerMarks::showMarks);
}

bool FirstTimerMarks::isFirstTime(const QString &call) const
{
    if (!history_.isRead())
        return false;
    return history_.firstTimers().isFirstTime(call, shownRoundId_(), readRoundDate(live_.round().date));
}

bool FirstTimerMarks::isMarked(int row) const
{
    return row >= 0 && row < marks_.size() && !marks_.at(row)->isHidden();
}

QStringList FirstTimerMarks::firstTimers() const
{
    QStringList calls;
    for (const ronde::Slot &slot : live_.round().rows) {
        if (!slot.isFree() && isFirstTime(slot.call))
            calls.append(slot.call);
    }
    return calls;
}

void FirstTimerMarks::showMarks()
{
    // A stored round shown before any net read the history is marked too.
    // (A seat that follows a net from its start stays in Idle while it follows.)
    if (!history_.isRead() && (live_.mode() != ronde::LiveRound::Mode::Idle || live_.isFollowing())) {
        history_.reload();
        return;   // the reading shows the marks
    }
    const ronde::RoundValue &round = live_.round();
    for (int row = 0; row < marks_.size(); ++row) {
        QLabel *mark = marks_.at(row);
        const ronde::Slot &slot = round.rows.at(size_t(row));
        const bool first = !slot.isFree() && isFirstTime(slot.call);
        if (first) {
            // As wide as the star needs in the font and scale in use.
            const QWidget *box = mark->parentWidget();
            const int width = mark->sizeHint().width() + 2, height = qMin(box->height(), mark->sizeHint().height());
            mark->setGeometry(box->width() - width - 2, (box->height() - height) / 2, width, height);
        }
        mark->setVisible(first);
    }
}

void FirstTimerMarks::callPlaced(int slot, const QString &call)
{
    if (live_.mode() == ronde::LiveRound::Mode::Entry && !call.isEmpty() && isFirstTime(call))
        emit firstTimerCheckedIn(slot, call);
}

} // namespace history
