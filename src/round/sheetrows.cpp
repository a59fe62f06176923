#include "round/sheetrows.h"

#include "app/frmMain.h"
#include "app/webaddresses.h"
#include "directory/directory.h"
#include "directory/frmAmateur.h"
#include "directory/weblookup.h"
#include "notes/frmNotities.h"
#include "platform/eventhooks.h"
#include "platform/modal.h"
#include "round/liveround.h"
#include "round/roundrules.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace ronde {

SheetRows::SheetRows(app::frmMain &main) : QObject(&main), main_(main)
{
    LiveRound &live = main_.liveRound();
    live.setStationFiller([this](Slot &slot) { fillFromDirectory(slot); });
    connect(&live, &LiveRound::slotChanged, this, &SheetRows::showRow);
    connect(&live, &LiveRound::roundShown, this, &SheetRows::showRound);
    for (int row = 0; row < app::Rows; ++row) {
        QLineEdit *call = main_.Text1[row];
        // A box changed by the user (or by code acting for the user) asks the
        // live round; what it answers is shown back.
        const auto edited = [this, row](SlotField field) {
            return [this, row, field](const QString &text) {
                if (!showing_)
                    main_.liveRound().editSlot(row, field, text);
            };
        };
        connect(call, &QLineEdit::textChanged, this, edited(SlotField::Call));
        connect(main_.Text2[row], &QLineEdit::textChanged, this, edited(SlotField::Name));
        connect(main_.Text3[row], &QLineEdit::textChanged, this, edited(SlotField::Qth));
        connect(main_.Text4[row], &QLineEdit::textChanged, this, edited(SlotField::Remark));
        connect(main_.Text5[row], &QLineEdit::textChanged, this, edited(SlotField::Distance));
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
        for (QLineEdit *box : {main_.Text2[row], main_.Text3[row], main_.Text4[row], main_.Text5[row]})
            platform::onFocusOut(box, [this, row] { rowFieldLeft(row); });
    }
    connect(main_.Command2, &QPushButton::clicked, this, &SheetRows::notesClicked);
    connect(main_.Command3, &QPushButton::clicked, this, &SheetRows::wisClicked);
}

void SheetRows::fillFromDirectory(Slot &slot)
{
    const directory::StationLookup station = main_.stationDirectory().lookUpCall(slot.call);
    if (!station.found) {
        slot.name.clear();
        slot.qth.clear();
        slot.remark.clear();
        return;
    }
    slot.name = station.naam;
    slot.qth = station.qth.toUpper();
    main_.locatorPanel.txtLoc[1] = station.grid.trimmed();
    slot.remark = slot.call == QLatin1String("QQ1MAK") ? QStringLiteral("Maker van deze app.") : station.byzonderheden;
    if (main_.locatorPanel.calculate())
        slot.distance = main_.locatorPanel.labDistance;
}

void SheetRows::showText(QLineEdit *box, const QString &text)
{
    if (box->text() == text)
        return;
    // The cursor stays where it was while the box is typed in.
    const int cursor = box->cursorPosition();
    box->setText(text);
    if (box->hasFocus())
        box->setCursorPosition(std::min(cursor, int(text.size())));
}

void SheetRows::showRow(int row)
{
    if (row < 0 || row >= app::Rows)
        return;
    const Slot &slot = main_.liveRound().round().rows[row];
    const bool before = showing_;
    showing_ = true;
    showText(main_.Text1[row], slot.call);
    showText(main_.Text2[row], slot.name);
    showText(main_.Text3[row], slot.qth);
    showText(main_.Text5[row], slot.distance);
    showText(main_.Text4[row], slot.remark);
    main_.Check1[row]->setChecked(slot.away);
    main_.Check2[row]->setChecked(slot.listening);
    // A marked row is locked: the marks exclude each other.
    for (QLineEdit *box : {main_.Text1[row], main_.Text2[row], main_.Text3[row], main_.Text4[row]})
        box->setEnabled(!slot.isLocked());
    main_.cmdBeurt[row]->setEnabled(!slot.isLocked());
    main_.Check1[row]->setEnabled(!slot.listening);
    main_.Check2[row]->setEnabled(!slot.away);
    QPushButton *turn = main_.cmdBeurt[row];
    turn->setText(turnCaption(slot.turns));
    if (turn->font().bold() != (slot.turns > 0)) {
        QFont font = turn->font();
        font.setBold(slot.turns > 0);
        turn->setFont(font);
    }
    showing_ = before;
}

void SheetRows::showRound()
{
    for (int row = 0; row < app::Rows; ++row)
        showRow(row);
}

void SheetRows::callKeyPressed(int row, int key)
{
    pressedKey_[row] = key;
}

void SheetRows::forgetPressedKeys()
{
    pressedKey_.fill(0);
}

void SheetRows::callKeyReleased(int row, int key, Qt::KeyboardModifiers modifiers)
{
    // Only a key pressed and released here empties the slot, and not the keys
    // that move the focus or start a shortcut.
    const bool pressedHere = pressedKey_[row] == key;
    pressedKey_[row] = 0;
    if (!pressedHere || !main_.Text1[row]->hasFocus() || !keyEmptiesSlot(key, modifiers))
        return;
    if (main_.Text1[row]->text().isEmpty())
        return;
    main_.liveRound().emptySlot(row);
}

void SheetRows::rowFieldLeft(int row)
{
    if (!showing_)
        main_.liveRound().leaveRow(row);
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
    main_.liveRound().emptyAll();
}

} // namespace ronde
