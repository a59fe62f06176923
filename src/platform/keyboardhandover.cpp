#include "platform/keyboardhandover.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace platform {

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

} // namespace platform
