#include "platform/keyboardconventions.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QStyleOption>
#include <QTextEdit>

#include <memory>

namespace platform {

namespace {

bool isEnter(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isTextBox(const QObject *object)
{
    if (qobject_cast<const QLineEdit *>(object) || qobject_cast<const QTextEdit *>(object)
        || qobject_cast<const QPlainTextEdit *>(object) || qobject_cast<const QAbstractSpinBox *>(object))
        return true;
    const auto *combo = qobject_cast<const QComboBox *>(object);
    return combo && combo->isEditable();
}

class KeyboardConventions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            return enterOnButton(watched, static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::ShortcutOverride)
            return windowShortcutFirst(watched, static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::ContextMenu)
            return boxMenuWithFreeKeys(watched, static_cast<QContextMenuEvent *>(event));
        return false;
    }

private:
    static bool enterOnButton(QObject *watched, QKeyEvent *event)
    {
        auto *button = qobject_cast<QPushButton *>(watched);
        if (!button || !isEnter(event) || !button->isEnabled() || !button->isVisible())
            return false;
        // Holding Enter down clicks once.
        if (!event->isAutoRepeat())
            button->click();
        return true;
    }

    // A text box overrides the Ctrl and Alt keys it binds itself (Ctrl+E to
    // the end of the line, Ctrl+X to cut ...). Where its window has a
    // shortcut on the same key, the box lets it pass so the shortcut runs;
    // the box keeps its other ways (End, Shift+Delete, its context menu).
    static bool windowShortcutFirst(QObject *watched, QKeyEvent *event)
    {
        if (!isTextBox(watched) || !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QKeySequence keys(event->keyCombination());
        if (!windowHasShortcut(static_cast<QWidget *>(watched)->window(), keys))
            return false;
        event->ignore();
        return true;
    }

    // The toolkit's own menu of a line box, its keys named as they work in
    // this window. (Multi-line boxes get their menu through their viewport,
    // past this filter; none of them lies in a window that takes their keys.)
    static bool boxMenuWithFreeKeys(QObject *watched, QContextMenuEvent *event)
    {
        auto *line = qobject_cast<QLineEdit *>(watched);
        if (!line || line->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        const std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
        nameFreeKeysInBoxMenu(*menu, line->window());
        menu->exec(event->globalPos());
        return true;
    }
};

// A dotted rectangle inside the focused command button, in the colour of its
// text: seen on every palette the button's caption can be read on.
class FocusMarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus))
            return;
        const QRect mark = subElementRect(SE_PushButtonFocusRect, option, widget).adjusted(1, 1, -2, -2);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(mark);
        painter->restore();
    }
};

} // namespace

bool windowHasShortcut(const QWidget *window, const QKeySequence &keys)
{
    if (!window || keys.isEmpty())
        return false;
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (const QAction *action : actions)
        if (action->isEnabled() && action->shortcuts().contains(keys))
            return true;
    const QList<QShortcut *> shortcuts = window->findChildren<QShortcut *>();
    for (const QShortcut *shortcut : shortcuts)
        if (shortcut->isEnabled() && shortcut->keys().contains(keys))
            return true;
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (const QAbstractButton *button : buttons)
        if (button->isEnabled() && button->isVisible() && button->shortcut() == keys)
            return true;
    return false;
}

void nameFreeKeysInBoxMenu(QMenu &menu, const QWidget *window)
{
    // The editing items of the toolkit's box menus, by their own (translated) captions.
    struct EditingItem {
        QKeySequence::StandardKey key;
        const char *caption;
    };
    static const EditingItem items[] = {{QKeySequence::Undo, "&Undo"}, {QKeySequence::Redo, "&Redo"},
                                        {QKeySequence::Cut, "Cu&t"},   {QKeySequence::Copy, "&Copy"},
                                        {QKeySequence::Paste, "&Paste"}, {QKeySequence::SelectAll, "Select All"}};
    const QList<QAction *> actions = menu.actions();
    for (QAction *action : actions) {
        const QString caption = action->text().section(QLatin1Char('\t'), 0, 0);
        for (const EditingItem &item : items) {
            if (caption != QCoreApplication::translate("QLineEdit", item.caption)
                && caption != QCoreApplication::translate("QWidgetTextControl", item.caption))
                continue;
            const QList<QKeySequence> bindings = QKeySequence::keyBindings(item.key);
            if (bindings.isEmpty() || !windowHasShortcut(window, bindings.first()))
                break;
            QString freeKey;
            for (const QKeySequence &other : bindings) {
                if (!windowHasShortcut(window, other)) {
                    freeKey = other.toString(QKeySequence::NativeText);
                    break;
                }
            }
            action->setText(freeKey.isEmpty() ? caption : caption + QLatin1Char('\t') + freeKey);
            break;
        }
    }
}

void installKeyboardConventions()
{
    static KeyboardConventions *installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new KeyboardConventions(qApp);
    qApp->installEventFilter(installed);
    QApplication::setStyle(new FocusMarkStyle);
}

} // namespace platform
