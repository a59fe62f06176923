/*
 * Asks for the controller's call and first name and turns them into a running round. Opening the
 * dialog already adds the blank round, in tmrUnloadTick(). Leaving the call box looks the call up:
 * a known station begins the round at once, otherwise the name is typed and the button begins it.
 * beginRound() fills the main window's boxes, closes the dialog and opens the first add window.
 * begun_ and closingByProgram_ keep focus changes along the way from starting this twice, and a
 * close by the user is refused.
 */
#include "round/frmDialog.h"

#include "round/liveround.h"

#include "app/frmMain.h"
#include "app/frmNewOld.h"
#include "round/sheetrows.h"
#include "directory/directory.h"
#include "platform/eventhooks.h"
#include "platform/messages.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "round/calendar.h"
#include "round/checkin.h"
#include "round/roundrules.h"
#include "round/roundtiming.h"
#include "store/recordset.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ronde {

frmDialog::frmDialog(app::frmMain &main)
    : QDialog(&main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::CustomizeWindowHint),
      Label2(new QLabel(QStringLiteral("Voer je CALL in:"), this)), Text1(new QLineEdit(this)),
      Label1(new QLabel(QStringLiteral("Voer je voornaam in:"), this)), Text2(new QLineEdit(this)),
      OKButton(new QPushButton(QStringLiteral("Begin Ronde"), this)), tmrUnload(new QTimer(this)), main_(main)
{
    setObjectName(QStringLiteral("frmDialog"));
    setWindowTitle(QStringLiteral("Welkom Netvoerder"));
    setFont(platform::verdana(9));
    Label2->setObjectName(QStringLiteral("Label2"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Text2->setObjectName(QStringLiteral("Text2"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // QDialog makes its buttons auto-default, so Enter in a line edit would click this one. With
    // that off, Enter does what the key hooks below say: move from call to name to button.
    OKButton->setAutoDefault(false);
    tmrUnload->setObjectName(QStringLiteral("tmrUnload"));
    tmrUnload->setInterval(550);
    for (QLineEdit *box : {Text1, Text2})
        box->setFont(platform::verdana(9, true));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Text1);
    layout->addWidget(Label1);
    layout->addWidget(Text2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);
    setFixedSize(platform::tw(4400), platform::tw(2600));

    // Typed letters go in as capitals; Escape drops the round; Enter moves on.
    platform::typeInCapitals(Text1);
    platform::onKeyPress(Text1, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Escape) {
            escapeInCall();
            return true;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            Text2->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    });
    platform::onKeyPress(Text2, [this](QKeyEvent *event) {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return false;
        if (!Text2->text().isEmpty() && OKButton->isEnabled())
            OKButton->setFocus(Qt::TabFocusReason);
        return true;
    });
    connect(Text1, &QLineEdit::textChanged, this, &frmDialog::updateOkButton);
    connect(Text2, &QLineEdit::textChanged, this, &frmDialog::updateOkButton);
    platform::onFocusOut(Text1, [this] { callLeft(); });
    platform::onFocusOut(Text2, [this] { Text2->setText(Text2->text().trimmed()); });
    connect(OKButton, &QPushButton::clicked, this, &frmDialog::beginRound);
    connect(tmrUnload, &QTimer::timeout, this, &frmDialog::tmrUnloadTick);

    // The load step.
    tmrUnload->start();
    if (main_.startChoice())
        main_.startChoice()->close();
    main_.closeSplash();
    // Called directly, so the blank round has been added, or roundAdded() is false, before the
    // constructor returns. The tick stops the timer started above.
    tmrUnloadTick();
}

void frmDialog::tmrUnloadTick()
{
    tmrUnload->stop();
    OKButton->setEnabled(false);
    // Both the start choice and the menu come here: the live round adds the
    // blank round and enters entry mode.
    roundAdded_ = main_.liveRound().beginNew();
    main_.closeSplash();
}

void frmDialog::updateOkButton()
{
    // The name counts untrimmed: "Jan" passes, "Jo" does not, and "Jo " passes until the focus
    // leaves Text2, when trimming changes the text and brings this rule up again.
    OKButton->setEnabled(Text2->text().size() > 2 && !Text1->text().isEmpty());
}

void frmDialog::callLeft()
{
    // Closing the dialog can take the focus from Text1 too; without this test the look-up would
    // run again for a round already begun or dropped.
    if (begun_ || closingByProgram_)
        return;
    Text1->setText(Text1->text().trimmed().toUpper());
    const directory::StationLookup station = main_.stationDirectory().lookUpCall(Text1->text());
    if (!station.found) {
        platform::showMessage(QStringLiteral("Voer je naam in"));
        activateWindow();
        return;
    }
    // A known station skips the button, so the length rule of updateOkButton() does not hold for a
    // name from the directory.
    Text2->setText(station.naam);
    beginRound();
}

void frmDialog::beginRound()
{
    if (begun_)
        return;
    begun_ = true;
    // Only the new round of this dialog takes the header: never a stored one
    // (e.g. after "Oud bekijken" dropped it while this dialog was open).
    if (!main_.liveRound().begin()) {
        closeByProgram();
        return;
    }
    const QString planned = main_.context().settings.plannedTime();
    main_.lblRondeTijdIngelezen = planned;
    main_.txtNetvoerderCall->setText(Text1->text().trimmed());
    main_.txtNetvoerderNaam->setText(Text2->text().trimmed());
    const QDateTime now = platform::clock().localNow();
    main_.txtDatum->setText(ronde::longDate(now.date()));
    main_.Text1[0]->setText(main_.txtNetvoerderCall->text());
    // Read before the loop clears the distance boxes and put back into row 0 after startRound();
    // otherwise the loop would wipe it.
    const QString controllerDistance = main_.sheet().lastComputedDistance(0);
    for (QLineEdit *box : main_.Text5)
        box->clear();
    main_.timing().startRound();
    main_.Label5->setText(startedLabel(now.time()));
    main_.Text5[0]->setText(controllerDistance);
    main_.Text4[0]->setText(QStringLiteral("Netvoerder"));
    // Without a planned time there is no end to expect (not one equal to the start).
    bool isPlanned = false;
    plannedMinutes(planned, &isPlanned);
    if (isPlanned) {
        // With 90 whole minutes, a start at 20:15 gives 21:45 as the expected end. Only the time
        // of day is passed on, so 23:30 gives 01:00.
        const int minutes = wholeMinutes(planned);
        main_.Label5->setText(main_.Label5->text() + expectedEndSuffix(now.addSecs(qint64(minutes) * 60).time()));
    }
    main_.Text2[0]->setText(Text2->text().toUpper());
    // Held before the dialog closes, so that a call typed in the gap waits for the first add
    // window.
    main_.checkIn().holdKeysForAddWindow();
    closeByProgram();
    QApplication::processEvents();
    main_.checkIn().showAddWindow();
}

void frmDialog::escapeInCall()
{
    main_.txtRondeNR->clear();
    main_.liveRound().drop();
    closeByProgram();
}

void frmDialog::closeByProgram()
{
    // The flag comes first, as done() hides the dialog and the focus and close handlers test it.
    // The result is Accepted for a dropped round as well, so it does not tell a caller that a
    // round began.
    closingByProgram_ = true;
    done(QDialog::Accepted);
}

void frmDialog::reject()
{
    if (closingByProgram_)
        QDialog::reject();
}

void frmDialog::closeEvent(QCloseEvent *event)
{
    if (closingByProgram_) {
        event->accept();
        return;
    }
    // The close box is refused.
    event->ignore();
    if (Text1->text().isEmpty())
        platform::showMessage(QStringLiteral("vul wat in"));
}

} // namespace ronde
