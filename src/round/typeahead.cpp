#include "round/typeahead.h"

#include "platform/keyboardhandover.h"
#include "platform/modal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace ronde {

namespace {

bool isKeyEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

bool isMouseInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

TypeAhead::TypeAhead(QWidget &sheetWindow)
    : QObject(&sheetWindow), sheet_(sheetWindow), quiet_(new QTimer(this)), strayAfterEnd_(new QTimer(this))
{
    strayAfterEnd_->setObjectName(QStringLiteral("typeAheadStrays"));
    strayAfterEnd_->setSingleShot(true);
    strayAfterEnd_->setInterval(StrayMs);
    connect(strayAfterEnd_, &QTimer::timeout, this, &TypeAhead::disengageWhenIdle);
    quiet_->setObjectName(QStringLiteral("typeAheadQuiet"));
    quiet_->setSingleShot(true);
    quiet_->setInterval(QuietMs);
    connect(quiet_, &QTimer::timeout, this, &TypeAhead::disengageWhenIdle);
}

TypeAhead::~TypeAhead() = default;

bool TypeAhead::isDropping() const
{
    return quiet_->isActive();
}

bool TypeAhead::windowOpen() const
{
    return window_ && entry_ && window_->isVisible();
}

void TypeAhead::engage()
{
    // Installed again on every use, so it sees keys before any other filter.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    if (!strayKeys_)
        strayKeys_ = std::make_unique<platform::StrayKeysTo>(sheet_);
    engaged_ = true;
}

void TypeAhead::disengageWhenIdle()
{
    if (holding_ || window_ || quiet_->isActive() || strayAfterEnd_->isActive() || !engaged_)
        return;
    qApp->removeEventFilter(this);
    strayKeys_.reset();
    engaged_ = false;
}

void TypeAhead::hold()
{
    quiet_->stop();
    strayAfterEnd_->stop();
    holding_ = true;
    engage();
    // The window in front closes next: the sheet takes the keyboard first.
    platform::handKeyboardTo(&sheet_);
}

int TypeAhead::run(QDialog &window, QLineEdit &entry)
{
    quiet_->stop();
    strayAfterEnd_->stop();
    window_ = &window;
    entry_ = &entry;
    engage();
    const int result = platform::runOverOwner(window, [this] {
        holding_ = false;
        entry_->setFocus(Qt::OtherFocusReason);
        deliverHeld();
    });
    window_ = nullptr;
    entry_ = nullptr;
    disengageWhenIdle();
    return result;
}

void TypeAhead::end(bool dropUntilQuiet)
{
    holding_ = false;
    held_.clear();
    if (dropUntilQuiet) {
        engage();
        quiet_->start();
    }
    disengageWhenIdle();
}

void TypeAhead::endByUser()
{
    end(false);
    if (!sheet_.isVisible())
        return;
    // The window manager would hand the keyboard back only after a while:
    // keys typed meanwhile would reach no window, and a click would only
    // bring the window forward.
    engage();
    strayAfterEnd_->start();
    platform::handKeyboardTo(&sheet_);
}

void TypeAhead::deliverHeld()
{
    // A key can open a message box with an event loop of its own; keys that
    // arrive meanwhile are queued behind the ones being delivered.
    if (delivering_)
        return;
    delivering_ = true;
    while (!held_.empty() && windowOpen()) {
        const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
        held_.pop_front();
        QCoreApplication::sendEvent(entry_, key.get());
    }
    delivering_ = false;
}

bool TypeAhead::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const bool inSheet = widget->window() == &sheet_;
    const bool inAddWindow = window_ && widget->window() == window_;
    if (!inSheet && !inAddWindow)
        return false;

    if (isKeyEvent(type)) {
        if (widget == entry_ && windowOpen())
            return false;   // typed in the add window itself
        if (delivering_ && inAddWindow)
            return false;   // a delivered key the box leaves to its window
        if (!holding_ && !windowOpen() && !quiet_->isActive())
            return false;
        if (type == QEvent::ShortcutOverride) {
            // No shortcut of the sheet runs; the key comes as a press instead.
            event->accept();
            return true;
        }
        if (quiet_->isActive()) {
            quiet_->start();
            return true;
        }
        held_.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(event)->clone()));
        deliverHeld();
        return true;
    }
    if (!inSheet || !windowOpen())
        return false;
    if (isMouseInput(type))
        return true;
    if (type == QEvent::Close && event->spontaneous()) {
        event->ignore();
        return true;
    }
    if (type == QEvent::WindowActivate)
        window_->activateWindow();
    return false;
}

} // namespace ronde
