#include "round/sheetrows.h"

#include "app/frmMain.h"
#include "app/webaddresses.h"
#include "directory/directory.h"
#include "directory/frmAmateur.h"
#include "directory/weblookup.h"
#include "notes/frmNotities.h"
#include "platform/eventhooks.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/services.h"
#include "round/liveround.h"
#include "round/roundrules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace ronde {

SheetRows::SheetRows(app::frmMain &main) : QObject(&main), main_(main)
{
    for (int row = 0; row < app::Rows; ++row) {
        QLineEdit *call = main_.Text1[row];
        connect(call, &QLineEdit::textChanged, this, [this, row] { callChanged(row); });
        platform::onKeyPress(call, [this, row](QKeyEvent *event) {
            callKeyPressed(row, event->key());
            return false;
        });
        platform::onKeyRelease(call, [this, row](QKeyEvent *event) {
            if (!event->isAutoRepeat())
                callKeyReleased(row, event->key(), event->modifiers());
            return false;
        });
        platform::onDoubleClick(call, [this, row] { callDoubleClicked(row); });
        platform::onDoubleClick(main_.Text2[row], [this, row] { nameDoubleClicked(row); });
        connect(main_.Text3[row], &QLineEdit::textChanged, this, [this, row] { qthChanged(row); });
        platform::onFocusOut(main_.Text3[row], [this, row] {
            qthChanged(row);
            rowFieldLeft(row);
        });
        for (QLineEdit *box : {main_.Text2[row], main_.Text4[row], main_.Text5[row]})
            platform::onFocusOut(box, [this, row] { rowFieldLeft(row); });
    }
    connect(main_.Command2, &QPushButton::clicked, this, &SheetRows::notesClicked);
    connect(main_.Command3, &QPushButton::clicked, this, &SheetRows::wisClicked);
}

void SheetRows::emptyRowFields(int row)
{
    main_.Text2[row]->clear();
    main_.Text3[row]->clear();
    main_.Text4[row]->clear();
    main_.Text5[row]->clear();
}

void SheetRows::callChanged(int row)
{
    QLineEdit *call = main_.Text1[row];
    computedDistance_[row].clear();
    if (call->text().isEmpty()) {
        emptyRowFields(row);
        return;
    }
    const QString normal = call->text().trimmed().toUpper();
    if (normal != call->text()) {
        call->setText(normal);   // runs this rule again for the normal form
        return;
    }
    const directory::StationLookup station = main_.stationDirectory().lookUpCall(normal);
    if (!station.found) {
        main_.Text2[row]->clear();
        main_.Text3[row]->clear();
        main_.Text4[row]->clear();
        return;
    }
    main_.Text2[row]->setText(station.naam);
    main_.Text3[row]->setText(station.qth);
    main_.locatorPanel.txtLoc[1] = station.grid.trimmed();
    main_.Text4[row]->setText(normal == QLatin1String("QQ1MAK") ? QStringLiteral("Maker van deze app.")
                                                                : station.byzonderheden);
    if (main_.locatorPanel.calculate()) {
        computedDistance_[row] = main_.locatorPanel.labDistance;
        main_.Text5[row]->setText(main_.locatorPanel.labDistance);
    }
}

void SheetRows::callKeyPressed(int row, int key)
{
    pressedKey_[row] = key;
}

void SheetRows::callKeyReleased(int row, int key, Qt::KeyboardModifiers modifiers)
{
    // Only a key pressed and released here empties the slot, and not the keys
    // that move the focus or start a shortcut.
    const bool pressedHere = pressedKey_[row] == key;
    pressedKey_[row] = 0;
    if (!pressedHere || !main_.Text1[row]->hasFocus() || !keyEmptiesSlot(key, modifiers))
        return;
    const QString call = main_.Text1[row]->text();
    if (call.isEmpty())
        return;
    // Outside the live round a stray key must not silently empty a stored
    // participant: ask first.
    if (main_.liveRound().mode() != LiveRound::Mode::Entry) {
        const platform::MessageAnswer answer = platform::showMessage(
            QStringLiteral("Wil je %1 uit deze ronde verwijderen?").arg(call),
            QStringLiteral("Deelnemer verwijderen uit ronde ") + main_.txtRondeNR->text(),
            platform::MessageIcon::Question, platform::MessageButtons::YesNo);
        if (answer != platform::MessageAnswer::Yes)
            return;
    }
    main_.Text1[row]->clear();
}

void SheetRows::rowFieldLeft(int row)
{
    if (main_.Text1[row]->text().isEmpty())
        emptyRowFields(row);
}

void SheetRows::qthChanged(int row)
{
    QLineEdit *qth = main_.Text3[row];
    const QString upper = qth->text().toUpper();
    if (upper == qth->text())
        return;
    const int cursor = qth->cursorPosition();
    qth->setText(upper);
    qth->setCursorPosition(cursor);
}

void SheetRows::callDoubleClicked(int row)
{
    const QString call = main_.Text1[row]->text();
    if (call.isEmpty())
        return;
    const QString &base = app::webAddresses().callPageAddress;
    directory::openLookup(base, directory::callPageAddress(base, call));
}

void SheetRows::nameDoubleClicked(int row)
{
    const QString name = main_.Text2[row]->text();
    if (name.isEmpty())
        return;
    directory::frmAmateur window(main_.stationDirectory(), main_.context().folder, &main_);
    window.handOver(row, name, main_.Text1[row]->text());
    platform::runModal(window);
}

void SheetRows::notesClicked()
{
    notes::showNotes(main_.context().database, &main_);
}

void SheetRows::wisClicked()
{
    if (!main_.liveRound().canCheckIn())
        return;
    const platform::MessageAnswer answer = platform::showMessage(
        QStringLiteral("Hiermee verwijder je alle huidige ronde deelnemers"),
        QStringLiteral("Verwijder alle deelnemers van ronde ") + main_.txtRondeNR->text(), platform::MessageIcon::Exclamation,
        platform::MessageButtons::OkCancel);
    if (answer != platform::MessageAnswer::Ok)
        return;
    for (int row = 0; row < app::Rows; ++row) {
        main_.Text1[row]->clear();
        emptyRowFields(row);
    }
}

} // namespace ronde
