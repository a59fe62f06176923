#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

namespace platform {

// Gives the keyboard to this window at once, before another window of the
// program closes. A window manager hands it back only some milliseconds
// after the closing window is gone; keys typed in between would reach no
// window at all. On X11 the focus is set directly; everywhere the window is
// also activated the ordinary way.
void handKeyboardTo(QWidget *window);

// While it lives, keys that the windowing system had already sent to a
// window of this program that has closed since go to the given window
// instead. The toolkit drops the native window of a dialog when it hides, and
// with it every key still on its way there; when typing runs ahead of the
// windows (a series of entries, each closing its window) those keys belong
// to whatever comes next. Only X11 sends keys to a window by its own id;
// elsewhere this does nothing.
class StrayKeysTo : public QAbstractNativeEventFilter {
public:
    explicit StrayKeysTo(QWidget &window);
    ~StrayKeysTo() override;
    StrayKeysTo(const StrayKeysTo &) = delete;
    StrayKeysTo &operator=(const StrayKeysTo &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QWidget &window_;
};

} // namespace platform
