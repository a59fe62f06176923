#include "platform/menuletters.h"

#include "platform/menubarwalk.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionEvent>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QShortcut>

namespace platform {

namespace {

// The letters users of the program find where they look for them. A new menu
// item joins by adding its caption here; without a line it still gets a free
// letter of its own caption.
const QHash<QString, QChar> &preferredLetters()
{
    static const QHash<QString, QChar> letters = {
        // the main window's bar
        {QStringLiteral("Opties"), u'o'},
        {QStringLiteral("Ronde Tijd"), u'r'},
        {QStringLiteral("Apps"), u'a'},
        {QStringLiteral("HAM-lijst"), u'l'},
        {QStringLiteral("Help"), u'h'},
        {QStringLiteral("Versie Info"), u'v'},
        // "Opties"
        {QStringLiteral("Nieuwe Ronde Starten"), u'n'},
        {QStringLiteral("Ronde Uitprinten"), u'u'},
        {QStringLiteral("Printer Setup"), u'p'},
        {QStringLiteral("Ronde Exporteren naar PDF"), u'e'},
        {QStringLiteral("Spraak"), u's'},
        {QStringLiteral("Spraakinstellingen"), u'i'},
        {QStringLiteral("Verwijder onderliggende ronde"), u'v'},
        {QStringLiteral("Geschiedenis"), u'g'},
        {QStringLiteral("Handleiding"), u'h'},
        {QStringLiteral("Exit  programma"), u'x'},
        // "Apps"
        {QStringLiteral("WhatsApp"), u'w'},
        {QStringLiteral("Jitsy"), u'j'},
        // "Geschiedenis"
        {QStringLiteral("Statistieken"), u's'},
        {QStringLiteral("Rondes exporteren (CSV / ADIF)"), u'r'},
        {QStringLiteral("HAM-lijst exporteren naar CSV"), u'h'},
        {QStringLiteral("Ledenlijst importeren in HAM-lijst"), u'l'},
        // the directory's "Opties"
        {QStringLiteral("Maak van onderliggende HAM Gehakt!"), u'm'},
        {QStringLiteral("Altijd opstarten met : zoeken op gedeelte van Call"), u'a'},
        {QStringLiteral("Exporteren naar CSV"), u'c'},
        {QStringLiteral("Ledenlijst importeren"), u'l'},
    };
    return letters;
}

// A caption as the table knows it: without its letter, its outer blanks and
// a trailing "..." or "…".
QString tableKey(const QString &caption)
{
    QString key = withoutMenuLetter(caption).trimmed();
    while (key.endsWith(QLatin1Char('.')) || key.endsWith(QChar(0x2026)))
        key.chop(1);
    return key.trimmed();
}

bool startsWord(const QString &text, qsizetype at)
{
    return at == 0 || text.at(at - 1) == QLatin1Char(' ') || text.at(at - 1) == QLatin1Char('-');
}

// The caption with "&" before the letter: before a word that begins with it
// where there is one, else before its first occurrence.
QString withLetter(const QString &plain, QChar letter)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain.at(i).toLower() != letter)
            continue;
        if (startsWord(plain, i)) {
            at = i;
            break;
        }
        if (at < 0)
            at = i;
    }
    QString escaped = plain;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (at < 0)
        return escaped;
    // Each "&" before the letter became two.
    const qsizetype shift = plain.left(at).count(QLatin1Char('&'));
    return escaped.insert(at + shift, QLatin1Char('&'));
}

// The letters a caption can take, best first: its own choice (an "&" the
// code gave it), the table's, the first letters of its words, its other
// letters.
QList<QChar> candidates(const QString &caption, QChar ownChoice)
{
    const QString plain = withoutMenuLetter(caption);
    QList<QChar> letters;
    auto add = [&letters](QChar letter) {
        if (!letter.isNull() && letter.isLetter() && !letters.contains(letter))
            letters << letter;
    };
    add(ownChoice);
    add(preferredMenuLetter(plain));
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (startsWord(plain, i))
            add(plain.at(i).toLower());
    for (QChar c : plain)
        add(c.toLower());
    return letters;
}

const char *const PlainCaption = "netvoerderPlainCaption";

// The caption without the letter this helper gave it; a caption that came
// with its own "&" keeps that letter as its first choice.
QString plainCaptionOf(const QAction *action, QChar *ownChoice)
{
    const QString text = action->text();
    const QVariant given = action->property(PlainCaption);
    if (given.isValid() && withoutMenuLetter(text) == given.toString())
        return given.toString();
    *ownChoice = menuLetterOf(text);
    return withoutMenuLetter(text);
}

// The Alt letters the window's buttons answer to ("&Opslaan").
QSet<QChar> buttonLetters(const QWidget *window)
{
    QSet<QChar> letters;
    if (!window)
        return letters;
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (const QAbstractButton *button : buttons) {
        const QChar letter = menuLetterOf(button->text());
        if (!letter.isNull())
            letters.insert(letter);
    }
    return letters;
}

class MenuLetters : public QObject {
public:
    explicit MenuLetters(QMenuBar &bar) : QObject(&bar), bar_(&bar) { watch(&bar); }

    void watch(QWidget *menuOrBar)
    {
        menuOrBar->installEventFilter(this);
        const QList<QAction *> actions = menuOrBar->actions();
        for (QAction *action : actions)
            if (QMenu *menu = action->menu())
                watch(menu);
        letter(menuOrBar);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (!busy_ && (type == QEvent::ActionAdded || type == QEvent::ActionChanged || type == QEvent::ActionRemoved)) {
            auto *widget = static_cast<QWidget *>(watched);
            QAction *action = static_cast<QActionEvent *>(event)->action();
            if (type == QEvent::ActionAdded && action->menu())
                watch(action->menu());
            letter(widget);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Gives the items of one menu (or the bar's titles) their letters anew.
    void letter(QWidget *menuOrBar)
    {
        busy_ = true;
        QSet<QChar> taken;
        if (menuOrBar == bar_)
            taken = buttonLetters(bar_->window());
        struct Item {
            QAction *action;
            QString plain;
            QChar ownChoice;
            QList<QChar> letters;
        };
        QList<Item> items;
        const QList<QAction *> actions = menuOrBar->actions();
        for (QAction *action : actions) {
            if (action->isSeparator())
                continue;
            QChar ownChoice;
            const QString plain = plainCaptionOf(action, &ownChoice);
            items.append({action, plain, ownChoice, candidates(plain, ownChoice)});
        }
        // First the items whose choice is their own or the table's, then the
        // rest: a table entry never loses its letter to an item without one.
        QHash<QAction *, QChar> chosen;
        for (int round = 0; round < 2; ++round) {
            for (const Item &item : items) {
                if (chosen.contains(item.action))
                    continue;
                const bool named = !item.ownChoice.isNull() || !preferredMenuLetter(item.plain).isNull();
                if (round == 0 && !named)
                    continue;
                for (QChar c : item.letters) {
                    if (!taken.contains(c)) {
                        taken.insert(c);
                        chosen.insert(item.action, c);
                        break;
                    }
                }
            }
        }
        for (const Item &item : items) {
            const QString text = chosen.contains(item.action) ? withLetter(item.plain, chosen.value(item.action))
                                                              : QString(item.plain).replace(QLatin1Char('&'), QStringLiteral("&&"));
            item.action->setProperty(PlainCaption, item.plain);
            if (item.action->text() != text)
                item.action->setText(text);
        }
        busy_ = false;
    }

    QPointer<QMenuBar> bar_;
    bool busy_ = false;
};

} // namespace

QString withoutMenuLetter(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;   // "&x" is x, "&&" is "&"
        plain += caption.at(i);
    }
    return plain;
}

QChar menuLetterOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toLower();
        ++i;
    }
    return QChar();
}

QChar preferredMenuLetter(const QString &caption)
{
    return preferredLetters().value(tableKey(caption));
}

void makeMenusKeyboardReady(QMenuBar &bar)
{
    const QString name = QStringLiteral("menuLetters");
    if (bar.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    (new MenuLetters(bar))->setObjectName(name);
    auto *walk = new MenuBarWalk(bar);
    walk->setObjectName(QStringLiteral("menuBarWalk"));

    // F10 opens the first menu, as the Alt letter of its title does.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar.window());
    f10->setObjectName(QStringLiteral("menuBarF10"));
    f10->setContext(Qt::WindowShortcut);
    QObject::connect(f10, &QShortcut::activated, walk, [barPointer = QPointer<QMenuBar>(&bar), walk] {
        if (!barPointer || !barPointer->isVisible())
            return;
        const QList<QAction *> titles = barPointer->actions();
        for (QAction *title : titles) {
            if (title->isVisible() && title->isEnabled() && !title->isSeparator()) {
                walk->light(title);
                return;
            }
        }
    });
}

} // namespace platform
