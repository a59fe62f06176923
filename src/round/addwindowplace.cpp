#include "round/addwindowplace.h"

#include "round/sheetrowcontrols.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ronde {

namespace {

constexpr int Gap = 6;   // pixels between the window and the rows kept clear

QRect onScreen(const QWidget *control)
{
    return control ? QRect(control->mapToGlobal(QPoint(0, 0)), control->size()) : QRect();
}

} // namespace

QPoint addWindowPlace(const QRect &owner, const QRect &keepClear, const QSize &outer, const QRect &freeArea)
{
    const int left = std::clamp(owner.center().x() - outer.width() / 2, freeArea.left(),
                                std::max(freeArea.left(), freeArea.right() + 1 - outer.width()));
    const int middle = owner.center().y() - outer.height() / 2;
    auto fitsBetween = [&](int top, int low, int high) { return top >= low && top + outer.height() - 1 <= high; };
    const int low = std::max(owner.top(), freeArea.top());
    const int high = std::min(owner.bottom(), freeArea.bottom());
    if (keepClear.isEmpty() || !QRect(QPoint(left, middle), outer).intersects(keepClear))
        return {left, std::clamp(middle, freeArea.top(), std::max(freeArea.top(), freeArea.bottom() + 1 - outer.height()))};

    const int below = keepClear.bottom() + 1 + Gap;
    const int above = keepClear.top() - Gap - outer.height();
    // Over the main window first, else anywhere on the free area.
    for (const auto &[from, to] : {std::pair{low, high}, std::pair{freeArea.top(), freeArea.bottom()}}) {
        const bool belowFits = fitsBetween(below, from, to);
        const bool aboveFits = fitsBetween(above, from, to);
        if (belowFits && aboveFits)
            return {left, std::abs(below - middle) <= std::abs(above - middle) ? below : above};
        if (belowFits)
            return {left, below};
        if (aboveFits)
            return {left, above};
    }
    // No place clears the rows: the side with the most room.
    const bool roomBelow = freeArea.bottom() - keepClear.bottom() >= keepClear.top() - freeArea.top();
    return {left, roomBelow ? freeArea.bottom() + 1 - outer.height() : freeArea.top()};
}

QRect rowsToKeepClear(const QWidget &sheet)
{
    int next = SheetRowCount;   // the row the next call goes to; SheetRowCount when the round is full
    for (int row = 0; row < SheetRowCount; ++row) {
        const auto *call = sheetRowControl<QLineEdit>(sheet, "Text1", row);
        if (call && call->text().isEmpty()) {
            next = row;
            break;
        }
    }
    QRect rows;
    for (int row = std::max(0, next - 2); row <= std::min(next, SheetRowCount - 1); ++row)
        rows = rows.united(onScreen(sheetRowControl(sheet, "Text1", row)))
                   .united(onScreen(sheetRowControl(sheet, "Check2", row)));
    return rows;
}

void placeClearOfNewestRows(QWidget &addWindow, const QWidget &sheet)
{
    const QWidget *owner = sheet.window();
    QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen || !owner->isVisible())
        return;
    // The add window's frame is not known before it shows: the owner's is alike.
    const QSize frame = owner->frameGeometry().size() - owner->geometry().size();
    const QSize outer = addWindow.size() + frame;
    addWindow.move(addWindowPlace(owner->frameGeometry(), rowsToKeepClear(sheet), outer, screen->availableGeometry()));
}

} // namespace ronde
