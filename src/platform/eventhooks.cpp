/*
 * Attaches functions to a widget's events without subclassing it. The helpers that watch events
 * each create an EventHook, a child object that filters the widget's events and passes those of
 * one type to the callback, whose result decides whether the widget still sees the event. Forcing
 * capitals works through a signal of the text box instead.
 */
#include "platform/eventhooks.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace platform {

EventHook::EventHook(QWidget *widget, QEvent::Type type, std::function<bool(QEvent *)> callback)
    : QObject(widget), type_(type), callback_(std::move(callback))
{
    // Qt runs the filter installed last first, so a later hook can swallow an event before an
    // earlier one sees it.
    widget->installEventFilter(this);
}

bool EventHook::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == type_)
        return callback_(event);
    return false;
}

void onFocusOut(QWidget *widget, std::function<void()> callback)
{
    new EventHook(widget, QEvent::FocusOut, [callback](QEvent *event) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            callback();
        // The widget must still handle losing the focus itself, such as hiding its cursor.
        return false;
    });
}

void onDoubleClick(QWidget *widget, std::function<void()> callback)
{
    new EventHook(widget, QEvent::MouseButtonDblClick, [callback](QEvent *) {
        callback();
        return true;
    });
}

void onClick(QWidget *widget, std::function<void()> callback)
{
    new EventHook(widget, QEvent::MouseButtonRelease, [callback](QEvent *) {
        callback();
        return true;
    });
}

void onKeyPress(QWidget *widget, std::function<bool(QKeyEvent *)> callback)
{
    new EventHook(widget, QEvent::KeyPress,
                  [callback](QEvent *event) { return callback(static_cast<QKeyEvent *>(event)); });
}

void onKeyRelease(QWidget *widget, std::function<bool(QKeyEvent *)> callback)
{
    new EventHook(widget, QEvent::KeyRelease,
                  [callback](QEvent *event) { return callback(static_cast<QKeyEvent *>(event)); });
}

void typeInCapitals(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        const int cursor = box->cursorPosition();
        // setText does not emit textEdited, so this does not call itself again, but it moves the
        // cursor to the end.
        box->setText(text.toUpper());
        box->setCursorPosition(cursor);
    });
}

} // namespace platform
