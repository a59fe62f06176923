#include "app/screenfit.h"

#include "app/statusstrip.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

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

// Keeps the control that the user moves the focus to in view. Focus that
// returns with the window (a dialog or message closed, a menu left) leaves
// the page where it was.
class FocusFollower : public QObject {
public:
    explicit FocusFollower(QScrollArea &area) : QObject(&area), area_(area) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType() || !area_.widget())
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        auto *now = static_cast<QWidget *>(watched);
        if (area_.widget()->isAncestorOf(now))
            showInView(area_, now);
        return false;
    }

private:
    QScrollArea &area_;
};

} // namespace

void showInView(QScrollArea &area, const QWidget *control, int roomAround)
{
    if (control)
        showInView(area, *control, control->rect(), roomAround);
}

void showInView(QScrollArea &area, const QWidget &widget, const QRect &part, int roomAround)
{
    if (!area.widget() || !area.widget()->isAncestorOf(&widget))
        return;
    // The whole part, not only a text box's cursor (which is all that
    // ensureWidgetVisible() keeps in view for a text box).
    const QRect shown(widget.mapTo(area.widget(), part.topLeft()), part.size());
    area.ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 8,
                       shown.height() / 2 + roomAround);
}

QSize fittedInnerSize(const QSize &designed, const QSize &freeArea, int scrollBarExtent)
{
    bool tooHigh = designed.height() > freeArea.height();
    const bool tooWide = designed.width() + (tooHigh ? scrollBarExtent : 0) > freeArea.width();
    tooHigh = tooHigh || designed.height() + (tooWide ? scrollBarExtent : 0) > freeArea.height();
    const QSize wanted(designed.width() + (tooHigh ? scrollBarExtent : 0),
                       designed.height() + (tooWide ? scrollBarExtent : 0));
    return wanted.boundedTo(freeArea).expandedTo(QSize(1, 1));
}

QScrollArea *fitToScreen(QMainWindow &window, const QList<QList<QWidget *>> &stayInView)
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

    if (window.height() < designedInner.height() && !stayInView.isEmpty()) {
        auto *fitted = new QWidget(&window);
        fitted->setObjectName(QStringLiteral("fittedWindow"));
        window.takeCentralWidget();
        auto *layout = new QVBoxLayout(fitted);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(area, 1);
        auto *strip = new StatusStrip(fitted);
        for (const QList<QWidget *> &band : stayInView)
            strip->addBand(band);
        layout->addWidget(strip);
        window.setCentralWidget(fitted);
    }
    new FocusFollower(*area);
    return area;
}

} // namespace app
