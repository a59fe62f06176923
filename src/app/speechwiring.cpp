/*
 * Connects the main window's tick mark, menu and round events to an announcer that speaks them,
 * and adds the menu item that changes voice and pace. Events from the live round, the turns and
 * the timing reach the announcer through signals, with the tick mark deciding whether it speaks.
 * When the speech object reports that it cannot speak, the reason is held back until the screen is
 * quiet and is then shown once. Stored settings are applied to the shared speech object at the
 * start, and again after the settings dialog closes.
 */
#include "app/speechwiring.h"

#include "app/frmMain.h"
#include "app/speechsettingsdialog.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/speech.h"
#include "round/liveround.h"
#include "round/roundannouncer.h"
#include "round/roundtiming.h"
#include "round/turnsandmarks.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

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

    explicit CannotSpeakNotice(QObject *parent) : QObject(parent), look_(new QTimer(this))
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
        // The quiet looks must follow each other: quiet, quiet, open, quiet counts 1, 2, 0, 1.
        quietLooks_ = otherWindowOpen() ? 0 : quietLooks_ + 1;
        if (quietLooks_ < QuietLooks)
            return;
        // The timer stops and told_ is set before the box appears, so that events handled while
        // the box is open cannot bring up a second one.
        look_->stop();
        told_ = true;
        platform::showMessage(QStringLiteral("Netvoerder kan niet spreken: %1.\n\nAlles werkt verder zoals "
                                             "zonder spraak; het vinkje bij \"Spraak \" mag blijven staan.")
                                  .arg(reason_),
                              QStringLiteral("Spraak"), platform::MessageIcon::Exclamation);
    }

    QTimer *look_;
    QString reason_;
    int quietLooks_ = 0;
    bool told_ = false;
};

void chooseSpeechSettings(frmMain &main)
{
    // Kept from before the dialog opens, because the sample button may replace the settings in the
    // speech object. It serves both to see whether anything changed and to put the old settings
    // back.
    const platform::SpeechSettings before = main.context().settings.speechSettings();
    SpeechSettingsDialog dialog(platform::speech().voices(), before, &main);
    const bool accepted = platform::runModal(dialog) == QDialog::Accepted;
    const platform::SpeechSettings chosen = dialog.chosen();
    // A failed write has told the user why; the old settings stay in force.
    if (accepted && !(chosen == before) && main.context().settings.writeSpeechSettings(chosen)) {
        platform::speech().setSettings(chosen);
        return;
    }
    // Reached after cancelling, after OK without a change and after a failed write; in all three
    // the stored settings apply again.
    platform::speech().setSettings(before);   // a sample heard in the dialog changed nothing
}

} // namespace

void wireSpeech(frmMain &main, QAction &speechMark, QMenu &options)
{
    platform::Speech &speech = platform::speech();
    speech.setSettings(main.context().settings.speechSettings());

    store::RecordSet &rounds = main.rounds();
    // Slots are counted from 1 here and columns from 0, so the name for slot 1 is read with index
    // 0. The function keeps a reference to the record set, which must therefore stay alive as long
    // as the announcer, a child of the main window.
    auto *announcer = new ronde::RoundAnnouncer(
        [&rounds](int slot) { return rounds.text(store::slotColumn(QStringLiteral("naam"), slot - 1)); }, &main);
    announcer->setObjectName(QStringLiteral("roundAnnouncer"));
    // A connection passes on later changes only, so the state the tick mark already has is handed
    // over by hand.
    announcer->setSpeaking(speechMark.isChecked());
    QObject::connect(&speechMark, &QAction::toggled, announcer, &ronde::RoundAnnouncer::setSpeaking);
    // toggled follows every change of the mark, also one made by code; triggered comes only when
    // the item is activated, as by a click. So speechTurnedOn() is not called when the program
    // itself sets the mark.
    QObject::connect(&speechMark, &QAction::triggered, announcer, [announcer](bool on) {
        if (on)
            announcer->speechTurnedOn();
    });

    ronde::LiveRound &live = main.liveRound();
    QObject::connect(&live, &ronde::LiveRound::callPlaced, announcer, &ronde::RoundAnnouncer::callPlaced);
    QObject::connect(&live, &ronde::LiveRound::slotEmptied, announcer, &ronde::RoundAnnouncer::slotEmptied);
    QObject::connect(&live, &ronde::LiveRound::saveNoticeChanged, announcer,
                     &ronde::RoundAnnouncer::saveNoticeChanged);
    // The first argument of the signal is not needed for speaking and is dropped.
    QObject::connect(&main.turns(), &ronde::TurnsAndMarks::turnGiven, announcer,
                     [announcer](int, const QString &call, const QString &name) { announcer->turnGiven(call, name); });
    QObject::connect(&main.timing(), &ronde::RoundTiming::fiveMinutesLeft, announcer,
                     &ronde::RoundAnnouncer::fiveMinutesLeft);
    QObject::connect(&main.timing(), &ronde::RoundTiming::plannedTimeUp, announcer,
                     &ronde::RoundAnnouncer::plannedTimeUp);

    auto *notice = new CannotSpeakNotice(announcer);
    QObject::connect(&speech, &platform::Speech::cannotSpeak, notice, &CannotSpeakNotice::reasonArrived);

    // Right below "Spraak ", so the rest of the menu keeps its places.
    auto *settingsItem = new QAction(QStringLiteral("Spraakinstellingen…"), &options);
    settingsItem->setObjectName(QStringLiteral("spraakinstellingen"));
    const QList<QAction *> items = options.actions();
    // When the tick mark is the last item, value() gives null for the place after it, and
    // insertAction then appends the new item at the end.
    options.insertAction(items.value(items.indexOf(&speechMark) + 1), settingsItem);
    QObject::connect(settingsItem, &QAction::triggered, &main, [&main] { chooseSpeechSettings(main); });
}

} // namespace app
