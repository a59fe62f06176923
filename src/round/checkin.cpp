#include "round/checkin.h"

#include "app/frmMain.h"
#include "app/webaddresses.h"
#include "platform/eventhooks.h"
#include "platform/messages.h"
#include "round/addwindowplace.h"
#include "round/frmToevoegen.h"
#include "round/liveround.h"
#include "round/roundrules.h"
#include "round/typeahead.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace ronde {

CheckIn::CheckIn(app::frmMain &main)
    : QObject(&main), tmrToeVoeg(new QTimer(this)), main_(main), typeAhead_(new TypeAhead(main))
{
    tmrToeVoeg->setObjectName(QStringLiteral("tmrToeVoeg"));
    tmrToeVoeg->setInterval(222);
    tmrToeVoeg->setSingleShot(true);
    connect(tmrToeVoeg, &QTimer::timeout, this, &CheckIn::tmrToeVoegTick);
    connect(main_.Command1, &QPushButton::clicked, this, &CheckIn::addButtonClicked);
    platform::onFocusOut(main_.Command1, [this] { applyReadOnlyRule(); });
    platform::onKeyPress(main_.Command1, [](QKeyEvent *event) {
        if (event->key() != Qt::Key_Escape)
            return false;
        platform::showMessage(QStringLiteral("Escape gedrukt"));
        return true;
    });
}

void CheckIn::addButtonClicked()
{
    if (!main_.liveRound().canCheckIn())
        return;
    main_.liveRound().checkInStarting();
    if (main_.txtGridHome->text().isEmpty()) {
        platform::showMessage(QStringLiteral("Je hebt de zender GRID locatie niet ingevoerd\nWeet je jouw GRID niet? "
                                             "kijk dan hier :\n")
                                  + app::webAddresses().gridHelpAddress,
                              QStringLiteral("Voer alsnog gridlocator in"), platform::MessageIcon::Critical);
        main_.txtGridHome->setFocus();
        return;
    }
    showAddWindow();
}

void CheckIn::showAddWindow()
{
    if (window_)
        return;
    auto *window = new frmToevoegen(main_);
    placeClearOfNewestRows(*window, *main_.Frame1);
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
        typeAhead_->end(roundFull_);
        if (main_.Command1->isEnabled())
            main_.Command1->setFocus(Qt::ActiveWindowFocusReason);
    }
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
    if (main_.liveRound().canCheckIn())
        showAddWindow();
    else
        typeAhead_->end(false);
}

bool CheckIn::placeEntry(const QString &entry)
{
    // A call goes only into a round that will be stored: never onto a sheet
    // without a round, nor into a stored round shown instead of the live one.
    if (!main_.liveRound().canCheckIn())
        return true;
    main_.liveRound().checkInStarting();
    const QString call = entry.trimmed();
    if (!entry.isEmpty()) {
        for (QLineEdit *box : main_.Text1) {
            if (box->text() == call) {
                platform::showMessage(call + QStringLiteral(" doet al mee in deze ronde"), QStringLiteral("Dubbele invoer"),
                                      platform::MessageIcon::Critical);
                return false;
            }
        }
    }
    QStringList calls;
    for (QLineEdit *box : main_.Text1)
        calls << box->text();
    const int slot = firstFreeSlot(calls);
    if (slot >= 0) {
        main_.Text1[slot]->setText(call);
        tmrToeVoeg->start();
        typeAhead_->hold();
    } else {
        platform::showMessage(QStringLiteral("De ronde is vol"));
        tmrToeVoeg->stop();
        roundFull_ = true;
    }
    return true;
}

void CheckIn::applyReadOnlyRule()
{
    const bool readOnly = !main_.liveRound().canCheckIn();
    for (QLineEdit *box : main_.Text1)
        box->setReadOnly(readOnly);
}

} // namespace ronde
