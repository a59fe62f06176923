#include "platform/menubarwalk.h"

#include "platform/menuletters.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace platform {

MenuBarWalk::MenuBarWalk(QMenuBar &bar) : QObject(&bar), bar_(&bar)
{
    qApp->installEventFilter(this);
}

void MenuBarWalk::light(QAction *title)
{
    if (!bar_ || !title)
        return;
    bar_->setActiveAction(title);
    walking_ = !title->menu();
}

bool MenuBarWalk::walking() const
{
    if (!walking_ || !bar_ || !bar_->isVisible() || QApplication::activePopupWidget())
        return false;
    QAction *lit = bar_->activeAction();
    return lit && !lit->menu() && bar_->window()->isActiveWindow();
}

void MenuBarWalk::leave()
{
    walking_ = false;
    if (bar_)
        bar_->setActiveAction(nullptr);
}

QAction *MenuBarWalk::neighbour(QAction *from, int step) const
{
    const QList<QAction *> titles = bar_->actions();
    const int count = int(titles.size());
    const int start = int(titles.indexOf(from));
    for (int i = 1; i <= count; ++i) {
        QAction *title = titles.at(((start + step * i) % count + count) % count);
        if (title->isVisible() && title->isEnabled() && !title->isSeparator())
            return title;
    }
    return nullptr;
}

QAction *MenuBarWalk::titleWithLetter(QChar letter) const
{
    const QList<QAction *> titles = bar_->actions();
    for (QAction *title : titles) {
        if (title->isVisible() && title->isEnabled() && menuLetterOf(title->text()) == letter.toLower())
            return title;
    }
    return nullptr;
}

void MenuBarWalk::pick(QAction *title)
{
    if (title->menu()) {
        light(title);
        return;
    }
    leave();
    // Carried out once the key has been handled, as a click on the title is:
    // what it opens (a box, a window) waits in a loop of its own.
    QTimer::singleShot(0, title, [title = QPointer<QAction>(title)] {
        if (title && title->isEnabled())
            title->trigger();
    });
}

bool MenuBarWalk::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // An arrow in an open menu may light a title without a menu once the
        // toolkit has moved along the bar; whether it did is seen at the next
        // key, which may already be waiting when the keys come fast. Any
        // other key in a menu is the menu's own.
        if (QApplication::activePopupWidget()) {
            if (qobject_cast<QMenu *>(watched))
                walking_ = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
            return false;
        }
        if (!walking() || !watched->isWidgetType())
            return false;
        if (static_cast<QWidget *>(watched)->window() != bar_->window())
            return false;
        QAction *lit = bar_->activeAction();
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            light(neighbour(lit, key->key() == Qt::Key_Left ? -1 : 1));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            pick(lit);
            return true;
        case Qt::Key_Escape:
            leave();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        case Qt::Key_Alt:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
            return false;
        default:
            break;
        }
        const QString text = key->text();
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && text.size() == 1 && text.at(0).isLetterOrNumber()) {
            if (QAction *title = titleWithLetter(text.at(0)))
                pick(title);
            return true;
        }
        leave();
        return false;
    }
    case QEvent::ShortcutOverride: {
        // Keys of the walk reach it before any shortcut of the window.
        if (!walking() || !watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != bar_->window())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Escape:
            event->accept();
            return true;
        default:
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && key->text().size() == 1
                && key->text().at(0).isLetterOrNumber()) {
                event->accept();
                return true;
            }
            return false;
        }
    }
    // The mouse takes over from the keyboard, as does another window.
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
        walking_ = false;
        return false;
    case QEvent::MouseMove:
        if (watched == bar_)
            walking_ = false;
        return false;
    default:
        return false;
    }
}

} // namespace platform
