#include "round/sheetrows.h"

#include "directory/directory.h"
#include "directory/frmAmateur.h"
#include "directory/weblookup.h"
#include "geo/locatorpanel.h"
#include "platform/eventhooks.h"
#include "platform/modal.h"
#include "round/liveround.h"
#include "round/roundrules.h"
#include "round/roundsheet.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ronde {

SheetRows::SheetRows(RoundSheet &sheet, LiveRound &live, directory::Directory &stations, geo::LocatorPanel &distances,
                     QString folder, std::function<QString()> callPageAddress)
    : QObject(&sheet), sheet_(sheet), live_(live), stations_(stations), distances_(distances),
      folder_(std::move(folder)), callPageAddress_(std::move(callPageAddress))
{
    live_.setStationFiller([this](Slot &slot) { fillFromDirectory(slot); });
    connect(&live_, &LiveRound::slotChanged, this, [this](int row) {
        if (row >= 0 && row < RoundSheet::Rows)
            sheet_.showRow(row, live_.round().rows[row]);
    });
    connect(&live_, &LiveRound::roundShown, this, [this] { sheet_.showRound(live_.round()); });
    for (int row = 0; row < RoundSheet::Rows; ++row) {
        // A box changed by the user (or by code acting for the user) asks the
        // live round; what it answers is shown back.
        const auto edited = [this, row](SlotField field) {
            return [this, row, field](const QString &text) {
                if (!sheet_.isShowing())
                    live_.editSlot(row, field, text);
            };
        };
        QLineEdit *call = sheet_.callBox(row);
        connect(call, &QLineEdit::textChanged, this, edited(SlotField::Call));
        connect(sheet_.nameBox(row), &QLineEdit::textChanged, this, edited(SlotField::Name));
        connect(sheet_.qthBox(row), &QLineEdit::textChanged, this, edited(SlotField::Qth));
        connect(sheet_.remarkBox(row), &QLineEdit::textChanged, this, edited(SlotField::Remark));
        connect(sheet_.distanceBox(row), &QLineEdit::textChanged, this, edited(SlotField::Distance));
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
        platform::onDoubleClick(sheet_.nameBox(row), [this, row] { nameDoubleClicked(row); });
        for (QLineEdit *box : {sheet_.nameBox(row), sheet_.qthBox(row), sheet_.remarkBox(row), sheet_.distanceBox(row)})
            platform::onFocusOut(box, [this, row] { rowFieldLeft(row); });
    }
}

void SheetRows::fillFromDirectory(Slot &slot)
{
    const directory::StationLookup station = stations_.lookUpCall(slot.call);
    if (!station.found) {
        slot.name.clear();
        slot.qth.clear();
        slot.remark.clear();
        return;
    }
    slot.name = station.naam;
    slot.qth = station.qth.toUpper();
    distances_.txtLoc[1] = station.grid.trimmed();
    slot.remark = slot.call == QLatin1String("QQ1MAK") ? QStringLiteral("Maker van deze app.") : station.byzonderheden;
    if (distances_.calculate())
        slot.distance = distances_.labDistance;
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
    QLineEdit *call = sheet_.callBox(row);
    if (!pressedHere || !call->hasFocus() || !keyEmptiesSlot(key, modifiers) || call->text().isEmpty())
        return;
    live_.emptySlot(row);
}

void SheetRows::rowFieldLeft(int row)
{
    if (!sheet_.isShowing())
        live_.leaveRow(row);
}

void SheetRows::callDoubleClicked(int row)
{
    const QString call = sheet_.callBox(row)->text();
    if (call.isEmpty())
        return;
    const QString base = callPageAddress_();
    directory::openLookup(base, directory::callPageAddress(base, call));
}

void SheetRows::nameDoubleClicked(int row)
{
    const QString name = sheet_.nameBox(row)->text();
    if (name.isEmpty())
        return;
    directory::frmAmateur window(stations_, folder_, sheet_.window());
    window.handOver(row, name, sheet_.callBox(row)->text());
    platform::runModal(window);
}

} // namespace ronde
