#include "app/speechwiring.h"

#include "app/frmMain.h"
#include "app/speechsettingsdialog.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/speech.h"
#include "round/liveround.h"
#include "round/roundannouncer.h"
#include "round/roundtiming.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <optional>

namespace app {

namespace {

// Why the computer cannot speak, told once a run, once no other window of
// the program has been open for a second: never in the middle of a
// check-in series (whose add window is away for only 222 ms between calls)
// or the start choice.
class CannotSpeakNotice : public QObject {
public:
    static constexpr int LookMs = 250;
    // Four looks of 250 ms make the quiet second. A gap of 222 ms between two windows holds at
    // most one look, so the count reaches 1 and falls back to 0 when the next window is seen.
    static constexpr int QuietLooks = 4;

    // markCaption: the menu item as the user reads it, without its trailing blank.
    CannotSpeakNotice(QString markCaption, QObject *parent)
        : QObject(parent), look_(new QTimer(this)), markCaption_(std::move(markCaption))
    {
        look_->setInterval(LookMs);
        connect(look_, &QTimer::timeout, this, &CannotSpeakNotice::lookAround);
    }

    void reasonArrived(const QString &reason)
    {
        // The first reason is the one that gets told. Later ones are dropped, both while it waits
        // for a quiet moment and after it has been shown.
        if (told_ || !reason_.isEmpty())
            return;
        reason_ = reason;
        quietLooks_ = 0;
        look_->start();
    }

private:
    static bool otherWindowOpen()
    {
        // Hidden dialogs stay in the list of top-level windows, hence the test for visibility. An
        // open menu or drop-down list is no dialog and is caught by the popup test below.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && (qobject_cast<QDialog *>(window) || window->isModal()))
                return true;
        return QApplication::activePopupWidget() != nullptr;
    }

    void lookAround()
    {
        quietLooks_ = otherWindowOpen() ? 0 : quietLooks_ + 1;
        if (quietLooks_ < QuietLooks)
            return;
        look_->stop();
        told_ = true;
        platform::showMessage(QStringLiteral("Netvoerder kan niet spreken: %1.\n\nAlles werkt verder zoals "
                                             "zonder spraak; het vinkje bij \"%2\" mag blijven staan.")
                                  .arg(reason_, markCaption_),
                              QStringLiteral("Spraak"), platform::MessageIcon::Exclamation);
    }

    QTimer *look_;
    QString markCaption_;
    QString reason_;
    int quietLooks_ = 0;
    bool told_ = false;
};

void chooseSpeechSettings(frmMain &main, ronde::RoundAnnouncer &announcer)
{
    const platform::SpeechSettings before = main.context().settings.speechSettings();
    SpeechSettingsDialog dialog(platform::speech().voices(), before, &main);
    // The net goes on meanwhile: a check-in the sample cuts off is said again after it.
    dialog.setSampleSpeaker([&announcer](const QString &sample) { announcer.sayAside(sample); });
    const bool accepted = platform::runModal(dialog) == QDialog::Accepted;
    const platform::SpeechSettings chosen = dialog.chosen();
    // A failed write has told the user why; the old settings stay in force.
    if (accepted && !(chosen == before) && main.context().settings.writeSpeechSettings(chosen)) {
        platform::speech().setSettings(chosen);
        return;
    }
    platform::speech().setSettings(before);   // a sample heard in the dialog changed nothing
}

} // namespace

void wireSpeech(frmMain &main, QAction &speechMark, QMenu &options)
{
    platform::Speech &speech = platform::speech();
    speech.setSettings(main.context().settings.speechSettings());

    ronde::LiveRound &live = main.liveRound();
    // Names come from the live round's value, read when a check-in is said
    // (a club server may send a name a moment after the call).
    auto *announcer = new ronde::RoundAnnouncer(
        [&live](int slot, const QString &call) -> std::optional<QString> {
            if (!live.showsLiveRound() || slot < 1 || slot > ronde::SlotCount)
                return std::nullopt;
            const ronde::Slot &held = live.round().rows[slot - 1];
            return held.call == call ? std::optional<QString>(held.name) : std::nullopt;
        },
        &main);
    announcer->setObjectName(QStringLiteral("roundAnnouncer"));
    announcer->setSpeaking(speechMark.isChecked());
    QObject::connect(&speechMark, &QAction::toggled, announcer, &ronde::RoundAnnouncer::setSpeaking);
    QObject::connect(&speechMark, &QAction::triggered, announcer, [announcer](bool on) {
        if (on)
            announcer->speechTurnedOn();
    });

    QObject::connect(&live, &ronde::LiveRound::stationCheckedIn, announcer, &ronde::RoundAnnouncer::stationCheckedIn);
    QObject::connect(&live, &ronde::LiveRound::callPlaced, announcer, &ronde::RoundAnnouncer::callPlaced);
    QObject::connect(&live, &ronde::LiveRound::slotEmptied, announcer, &ronde::RoundAnnouncer::slotEmptied);
    QObject::connect(&live, &ronde::LiveRound::saveNoticeChanged, announcer,
                     &ronde::RoundAnnouncer::saveNoticeChanged);
    QObject::connect(&live, &ronde::LiveRound::turnGiven, announcer, [announcer, &live](int row) {
        const ronde::Slot &slot = live.round().rows[row];
        announcer->turnGiven(slot.call, slot.name);
    });
    QObject::connect(&main.timing(), &ronde::RoundTiming::fiveMinutesLeft, announcer,
                     &ronde::RoundAnnouncer::fiveMinutesLeft);
    QObject::connect(&main.timing(), &ronde::RoundTiming::plannedTimeUp, announcer,
                     &ronde::RoundAnnouncer::plannedTimeUp);

    auto *notice = new CannotSpeakNotice(speechMark.text().remove(QLatin1Char('&')).trimmed(), announcer);
    QObject::connect(&speech, &platform::Speech::cannotSpeak, notice, &CannotSpeakNotice::reasonArrived);

    // Right below "Spraak ", so the rest of the menu keeps its places.
    auto *settingsItem = new QAction(QStringLiteral("Spraakinstellingen…"), &options);
    settingsItem->setObjectName(QStringLiteral("spraakinstellingen"));
    const QList<QAction *> items = options.actions();
    options.insertAction(items.value(items.indexOf(&speechMark) + 1), settingsItem);
    QObject::connect(settingsItem, &QAction::triggered, &main, [&main, announcer] { chooseSpeechSettings(main, *announcer); });
}

} // namespace app
