#include "round/checkin.h"

#include "platform/eventhooks.h"
#include "platform/messages.h"
#include "round/addwindowplace.h"
#include "round/frmToevoegen.h"
#include "round/liveround.h"
#include "round/roundsheet.h"
#include "round/roundvalue.h"
#include "round/typeahead.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace ronde {

CheckIn::CheckIn(RoundSheet &sheet, LiveRound &live, QPushButton &addButton, QLineEdit &gridHome,
                 std::function<QString()> gridHelpAddress)
    : QObject(&sheet), tmrToeVoeg(new QTimer(this)), sheet_(sheet), live_(live), addButton_(addButton),
      gridHome_(gridHome), gridHelpAddress_(std::move(gridHelpAddress)), typeAhead_(new TypeAhead(*sheet.window()))
{
    tmrToeVoeg->setObjectName(QStringLiteral("tmrToeVoeg"));
    tmrToeVoeg->setInterval(222);
    tmrToeVoeg->setSingleShot(true);
    connect(tmrToeVoeg, &QTimer::timeout, this, &CheckIn::tmrToeVoegTick);
    connect(&addButton_, &QPushButton::clicked, this, &CheckIn::addButtonClicked);
    platform::onFocusOut(&addButton_, [this] { applyReadOnlyRule(); });
    platform::onKeyPress(&addButton_, [](QKeyEvent *event) {
        if (event->key() != Qt::Key_Escape)
            return false;
        platform::showMessage(QStringLiteral("Escape gedrukt"));
        return true;
    });
}

void CheckIn::addButtonClicked()
{
    if (!live_.canCheckIn())
        return;
    live_.checkInStarting();
    if (gridHome_.text().isEmpty()) {
        platform::showMessage(QStringLiteral("Je hebt de zender GRID locatie niet ingevoerd\nWeet je jouw GRID niet? "
                                             "kijk dan hier :\n")
                                  + gridHelpAddress_(),
                              QStringLiteral("Voer alsnog gridlocator in"), platform::MessageIcon::Critical);
        gridHome_.setFocus();
        return;
    }
    showAddWindow();
}

void CheckIn::showAddWindow()
{
    if (window_)
        return;
    auto *window = new frmToevoegen(*this, sheet_.window());
    placeClearOfNewestRows(*window, sheet_);
    window_ = window;
    roundFull_ = false;
    typeAhead_->run(*window, *window->Text1);
    window_ = nullptr;
    window->deleteLater();
    // Without the re-open timer the series has ended (Escape, close box, a
    // full round). The keyboard waits on the add button, where Enter starts
    // the next series, not in a box of the sheet. It comes back as the
    // window's own focus, so a scrolled sheet stays on the newest rows.
    if (!tmrToeVoeg->isActive()) {
        if (addButton_.isEnabled())
            addButton_.setFocus(Qt::ActiveWindowFocusReason);
        if (roundFull_)
            typeAhead_->end(true);
        else
            typeAhead_->endByUser();
    }
}

bool CheckIn::seriesRunning() const
{
    return window_ || tmrToeVoeg->isActive() || typeAhead_->seriesRunning();
}

void CheckIn::holdKeysForAddWindow()
{
    typeAhead_->hold();
}

void CheckIn::tmrToeVoegTick()
{
    tmrToeVoeg->stop();
    // The series ends when the live round is no longer on the sheet; the
    // keys held for the next add window are then dropped, not kept for ever.
    if (live_.canCheckIn())
        showAddWindow();
    else
        typeAhead_->end(false);
}

bool CheckIn::placeEntry(const QString &entry)
{
    // A call goes only into a round that will be stored: never onto a sheet
    // without a round, nor into a stored round shown instead of the live one.
    // The live round runs the check-in rule; this window only tells its outcome.
    const CheckInPlan plan = live_.requestCheckIn(entry);
    switch (plan.outcome) {
    case CheckInOutcome::Refused:
        return true;
    case CheckInOutcome::Duplicate:
        platform::showMessage(plan.call + QStringLiteral(" doet al mee in deze ronde"), QStringLiteral("Dubbele invoer"),
                              platform::MessageIcon::Critical);
        return false;
    case CheckInOutcome::Full:
        platform::showMessage(QStringLiteral("De ronde is vol"));
        tmrToeVoeg->stop();
        roundFull_ = true;
        return true;
    case CheckInOutcome::Placed:
        break;
    case CheckInOutcome::NothingTyped:
        break;
    }
    tmrToeVoeg->start();
    typeAhead_->hold();
    return true;
}

void CheckIn::applyReadOnlyRule()
{
    sheet_.setCallBoxesReadOnly(!live_.canCheckIn());
}

} // namespace ronde
