#include "platform/keyboardhandover.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace platform {

namespace {

bool isWindowOfThisProgram(xcb_window_t id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow *window : windows) {
        // winId() would make a native window where there is none: ask only those that have one.
        if (window->handle() && xcb_window_t(window->winId()) == id)
            return true;
    }
    return false;
}

} // namespace

void handKeyboardTo(QWidget *window)
{
    if (!window)
        return;
    window = window->window();
    if (!window->isVisible())
        return;
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        if (xcb_connection_t *connection = x11->connection()) {
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
            xcb_flush(connection);
        }
    }
    window->activateWindow();
}

StrayKeysTo::StrayKeysTo(QWidget &window) : window_(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

StrayKeysTo::~StrayKeysTo()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool StrayKeysTo::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    const int type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
    const QWidget *target = window_.window();
    if (!target->isVisible() || isWindowOfThisProgram(key->event))
        return false;
    // Sent to a window that no longer exists here: hand it on to the target,
    // where the toolkit delivers it as any other key.
    key->event = xcb_window_t(target->winId());
    key->child = XCB_WINDOW_NONE;
    return false;
}

} // namespace platform
