#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace platform {

// Runs a callback when a widget gets an event of one type; the callback
// returns true to swallow the event. The hook lives as long as the widget.
class EventHook : public QObject {
public:
    EventHook(QWidget *widget, QEvent::Type type, std::function<bool(QEvent *)> callback);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QEvent::Type type_;
    std::function<bool(QEvent *)> callback_;
};

// Leaving a control (its LostFocus): not when the whole window loses the
// focus to another window or a menu, as a message box or menu would cause.
void onFocusOut(QWidget *widget, std::function<void()> callback);
void onDoubleClick(QWidget *widget, std::function<void()> callback);
void onClick(QWidget *widget, std::function<void()> callback);
void onKeyPress(QWidget *widget, std::function<bool(QKeyEvent *)> callback);
void onKeyRelease(QWidget *widget, std::function<bool(QKeyEvent *)> callback);

// Every typed letter goes into the box as a capital; the cursor stays put.
void typeInCapitals(QLineEdit *box);

} // namespace platform
