/*
 * Finds a place for a window over the main window that leaves the sheet's newest rows in view.
 * placeClearOfNewestRows() collects the rectangles from the widgets and moves the window;
 * addWindowPlace() only calculates with them, so they must share one coordinate system.
 */
#include "round/addwindowplace.h"

#include "round/roundsheet.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ronde {

namespace {

constexpr int Gap = 6;   // pixels between the window and the rows kept clear

} // namespace

QPoint addWindowPlace(const QRect &owner, const QRect &keepClear, const QSize &outer, const QRect &freeArea)
{
    // Centred on the owner, then pushed inside the free area. std::clamp needs its upper bound not
    // to lie under the lower one, which the inner max ensures for a window wider than the area;
    // its left edge then stays in view. The + 1 is there because right() is the last pixel inside:
    // for an area 1920 wide from 0 and a window of 400, the limit is 1520.
    const int left = std::clamp(owner.center().x() - outer.width() / 2, freeArea.left(),
                                std::max(freeArea.left(), freeArea.right() + 1 - outer.width()));
    const int middle = owner.center().y() - outer.height() / 2;
    auto fitsBetween = [&](int top, int low, int high) { return top >= low && top + outer.height() - 1 <= high; };
    const int low = std::max(owner.top(), freeArea.top());
    const int high = std::min(owner.bottom(), freeArea.bottom());
    if (keepClear.isEmpty() || !QRect(QPoint(left, middle), outer).intersects(keepClear))
        return {left, std::clamp(middle, freeArea.top(), std::max(freeArea.top(), freeArea.bottom() + 1 - outer.height()))};

    // With rows from 300 to 399 and a window 200 high, below is 406 and above is 94; either leaves
    // 6 pixels free.
    const int below = keepClear.bottom() + 1 + Gap;
    const int above = keepClear.top() - Gap - outer.height();
    // Over the main window first, else anywhere on the free area.
    for (const auto &[from, to] : {std::pair{low, high}, std::pair{freeArea.top(), freeArea.bottom()}}) {
        const bool belowFits = fitsBetween(below, from, to);
        const bool aboveFits = fitsBetween(above, from, to);
        // With room on both sides the place nearest to the centred one wins, and a tie goes below.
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

// A sheet of another type gives an empty rectangle, for which addWindowPlace() simply centres the
// window.
QRect rowsToKeepClear(const QWidget &sheet)
{
    const auto *rows = qobject_cast<const RoundSheet *>(&sheet);
    return rows ? rows->newestRowsOnScreen() : QRect();
}

void placeClearOfNewestRows(QWidget &addWindow, const QWidget &sheet)
{
    const QWidget *owner = sheet.window();
    QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen || !owner->isVisible())
        return;
    // The add window's frame is not known before it shows: the owner's is alike.
    const QSize frame = owner->frameGeometry().size() - owner->geometry().size();
    // The place is worked out for the whole window with its frame, so the window must have its
    // final size before this call.
    const QSize outer = addWindow.size() + frame;
    addWindow.move(addWindowPlace(owner->frameGeometry(), rowsToKeepClear(sheet), outer, screen->availableGeometry()));
}

} // namespace ronde
