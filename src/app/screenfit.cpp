#include "app/screenfit.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace app {

namespace {

// Room for the window manager's frame and title bar, which the toolkit's
// sizes leave out; measured once the window is up, estimated before.
QSize frameAllowance(const QWidget &window)
{
    const QSize measured = window.frameGeometry().size() - window.geometry().size();
    return window.isVisible() && !measured.isEmpty() ? measured : QSize(8, 34);
}

void fitWindow(QMainWindow &window, QScrollArea &area, const QSize &designedInner)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QSize frame = frameAllowance(window);
    const int extent = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);
    const QSize inner = fittedInnerSize(designedInner, free.size() - frame, extent);
    window.setFixedSize(inner);
    if (inner != designedInner) {
        // Keep the whole window, title bar included, on the free area.
        const QSize outer = inner + frame;
        window.move(free.left() + std::max(0, (free.width() - outer.width()) / 2),
                    free.top() + std::max(0, (free.height() - outer.height()) / 2));
    }
}

} // namespace

QSize fittedInnerSize(const QSize &designed, const QSize &freeArea, int scrollBarExtent)
{
    bool tooHigh = designed.height() > freeArea.height();
    const bool tooWide = designed.width() + (tooHigh ? scrollBarExtent : 0) > freeArea.width();
    tooHigh = tooHigh || designed.height() + (tooWide ? scrollBarExtent : 0) > freeArea.height();
    const QSize wanted(designed.width() + (tooHigh ? scrollBarExtent : 0),
                       designed.height() + (tooWide ? scrollBarExtent : 0));
    return wanted.boundedTo(freeArea).expandedTo(QSize(1, 1));
}

QScrollArea *fitToScreen(QMainWindow &window)
{
    const QSize designedInner = window.size();
    QWidget *page = window.takeCentralWidget();
    auto *area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("sheetScroller"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(false);
    const int menuHeight = window.menuBar() ? window.menuBar()->sizeHint().height() : 0;
    page->setFixedSize(designedInner.width(), designedInner.height() - menuHeight);
    area->setWidget(page);
    window.setCentralWidget(area);
    fitWindow(window, *area, designedInner);

    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
        if (!now || !area->widget() || !area->widget()->isAncestorOf(now))
            return;
        // The whole control, not only its text cursor (which is all that
        // ensureWidgetVisible() keeps in view for a text box).
        const QRect shown(now->mapTo(area->widget(), QPoint(0, 0)), now->size());
        area->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 8, shown.height() / 2 + 8);
    });
    return area;
}

} // namespace app
