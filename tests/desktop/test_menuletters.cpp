// Menus from the keyboard in every window with a menu bar: each title and
// item has its own Alt letter, the captions read as before, Alt+letter and
// F10 open the menus.

#include "windowcatalogue.h"

#include "fakeplatform.h"
#include "platform/keyboardconventions.h"
#include "platform/menuletters.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

namespace {

void makeActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void closePopups()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// The captions the program shows, by objectName: each must read exactly so
// once its letter is taken out (blanks included).
const QHash<QString, QString> &knownCaptions()
{
    static const QHash<QString, QString> captions = {
        {"opties", "Opties"},
        {"nieuweronde", "Nieuwe Ronde Starten"},
        {"rondeuitprinten", "Ronde Uitprinten"},
        {"printerselect", "Printer Setup"},
        {"rondeexporteren", "Ronde Exporteren naar PDF"},
        {"spraak", "Spraak "},
        {"verwijderronde", "Verwijder onderliggende ronde"},
        {"exitprogramma", "Exit  programma"},
        {"rondetijd", "Ronde Tijd"},
        {"apps", "Apps"},
        {"whatsapp", "WhatsApp"},
        {"jitsy", "Jitsy"},
        {"hamlijst", "HAM-lijst"},
        {"help", "Help"},
        {"versieinfo", "Versie Info"},
        {"delham", "Maak van onderliggende HAM Gehakt!"},
        {"startmetgedeeltecall", "Altijd opstarten met : zoeken op gedeelte van Call"},
    };
    return captions;
}

// The name a menu's title action answers to: the menu's own objectName.
QString nameOf(const QAction *action)
{
    if (const QMenu *menu = action->menu())
        return menu->objectName();
    return action->objectName();
}

} // namespace

class MenuLettersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::FakePlatform> fakes;
    std::unique_ptr<WindowCatalogue> catalogue;

    // Checks one menu (or a bar's titles) and those below it; collects the
    // names of the items whose captions were compared.
    void checkMenu(const QString &where, const QList<QAction *> &actions, QSet<QChar> taken, QStringList *compared)
    {
        for (const QAction *action : actions) {
            if (action->isSeparator())
                continue;
            const QString what = where + " / " + platform::withoutMenuLetter(action->text());
            const QChar letter = platform::menuLetterOf(action->text());
            QVERIFY2(!letter.isNull(), qPrintable(what + ": no Alt letter"));
            QVERIFY2(action->text().count('&') == 1, qPrintable(what + ": more than one letter"));
            QVERIFY2(!taken.contains(letter), qPrintable(what + ": letter " + letter + " taken twice"));
            taken.insert(letter);
            const QString name = nameOf(action);
            if (knownCaptions().contains(name)) {
                QCOMPARE(platform::withoutMenuLetter(action->text()), knownCaptions().value(name));
                *compared << name;
            }
            if (const QMenu *menu = action->menu()) {
                checkMenu(what, menu->actions(), {}, compared);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

private slots:
    void initTestCase()
    {
        platform::installKeyboardConventions();
        fakes = std::make_unique<testsupport::FakePlatform>();
        catalogue = std::make_unique<WindowCatalogue>();
    }
    void cleanupTestCase()
    {
        catalogue.reset();
        fakes.reset();
    }
    void cleanup() { closePopups(); }

    // Every window of the program: in each menu of each menu bar every item
    // has one letter of its own; the bar's letters keep clear of the Alt
    // keys of the window's buttons; the captions read as they always did.
    void everyMenuItemHasItsOwnLetterAndItsCaption()
    {
        QStringList compared;
        int bars = 0;
        for (const QString &name : WindowCatalogue::names()) {
            QWidget *window = catalogue->open(name);
            const QList<QMenuBar *> found = window->findChildren<QMenuBar *>();
            for (const QMenuBar *bar : found) {
                ++bars;
                QSet<QChar> buttonLetters;
                for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
                    if (const QChar letter = platform::menuLetterOf(button->text()); !letter.isNull())
                        buttonLetters.insert(letter);
                checkMenu(name, bar->actions(), buttonLetters, &compared);
                if (QTest::currentTestFailed())
                    return;
            }
        }
        QCOMPARE(bars, 2);   // the main window's and the directory's
        compared.sort();
        QStringList all = knownCaptions().keys();
        all << "opties";   // both windows have an "Opties"
        all.sort();
        QCOMPARE(compared, all);
    }

    // The letters a user of the program would look for.
    void theMainWindowsLettersAreTheExpectedOnes()
    {
        QWidget *window = catalogue->open("frmMain");
        QStringList bar;
        for (const QAction *action : window->findChild<QMenuBar *>()->actions())
            bar << action->text();
        QCOMPARE(bar, (QStringList{"&Opties", "&Ronde Tijd", "&Apps", "HAM-&lijst", "&Help", "&Versie Info"}));
        QStringList opties;
        for (const QAction *action : window->findChild<QMenu *>("opties")->actions())
            if (!action->isSeparator())
                opties << action->text() + "|" + action->shortcut().toString();
        QCOMPARE(opties,
                 (QStringList{"&Nieuwe Ronde Starten|Ctrl+S", "Ronde &Uitprinten|Ctrl+P", "&Printer Setup|",
                              "Ronde &Exporteren naar PDF|Ctrl+E", "&Spraak |", "Spraak&instellingen…|",
                              "&Verwijder onderliggende ronde|Ctrl+D", "&Ongedaan maken|Ctrl+Z", "&Geschiedenis|", "Nog niet &aangemeld|F9", "&Draaiboek…|",
                              "&Handleiding|", "&Callbook…|", "&Live meekijken|",
                              "E&xit  programma|Ctrl+X"}));
    }

    // An item added later, with or without a letter of its own, gets one
    // that is free in its menu; the others keep theirs.
    void itemsAddedLaterJoinTheLetters()
    {
        QWidget owner;
        auto *bar = new QMenuBar(&owner);
        QMenu *menu = bar->addMenu("Opties");
        menu->addAction("Ronde Uitprinten");
        platform::makeMenusKeyboardReady(*bar);
        QAction *added = menu->addAction("Uitzending");   // prefers 'u', taken by the table's item
        QAction *own = menu->addAction("&Zelf gekozen");
        QMenu *later = bar->addMenu("Later");
        QAction *inLater = later->addAction("Ondermenu");
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Ronde &Uitprinten"));
        QCOMPARE(platform::withoutMenuLetter(added->text()), QStringLiteral("Uitzending"));
        QVERIFY(platform::menuLetterOf(added->text()) != QChar('u'));
        QCOMPARE(own->text(), QStringLiteral("&Zelf gekozen"));
        QCOMPARE(inLater->text(), QStringLiteral("&Ondermenu"));
        QCOMPARE(later->menuAction()->text(), QStringLiteral("&Later"));
        QCOMPARE(platform::withoutMenuLetter("Tom && Jerry"), QStringLiteral("Tom & Jerry"));
    }

    // (window, key typed in a text box) -> the menu that opens.
    void altLetterAndF10OpenTheMenus_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+O in the main window") << "frmMain" << "txtGroepsCall" << int(Qt::Key_O)
                                                  << int(Qt::AltModifier) << "opties";
        QTest::newRow("Alt+A in the main window") << "frmMain" << "Text4_2" << int(Qt::Key_A) << int(Qt::AltModifier)
                                                  << "apps";
        QTest::newRow("F10 in the main window") << "frmMain" << "Text1_0" << int(Qt::Key_F10) << int(Qt::NoModifier)
                                                << "opties";
        QTest::newRow("Alt+P in the directory") << "frmAmateur" << "txtFields_3" << int(Qt::Key_P)
                                                << int(Qt::AltModifier) << "opties";
        QTest::newRow("F10 in the directory") << "frmAmateur" << "txtFields_0" << int(Qt::Key_F10)
                                              << int(Qt::NoModifier) << "opties";
    }
    void altLetterAndF10OpenTheMenus()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, menu);
        QWidget *shown = catalogue->open(window);
        makeActive(shown);
        auto *field = shown->findChild<QLineEdit *>(box);
        QVERIFY(field);
        field->setFocus();
        const QString before = field->text();
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(field->text(), before);   // the key is the menu's, not the box's
        QCOMPARE(QApplication::activePopupWidget(), shown->findChild<QMenu *>(menu));
        if (window == QLatin1String("frmMain")) {
            // The arrow keys go on along the bar.
            auto *bar = shown->findChild<QMenuBar *>();
            const QList<QAction *> titles = bar->actions();
            const QAction *next = titles.at(titles.indexOf(shown->findChild<QMenu *>(menu)->menuAction()) + 1);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
            QTRY_COMPARE(bar->activeAction(), next);
        }
    }

    // F10, then the arrow keys light every title of the main window's bar in
    // turn, those without a menu too, round the ends both ways; the window's
    // focus and text stay where they were; Escape on a title without a menu
    // leaves the bar.
    void theArrowsWalkEveryTitleOfTheBar()
    {
        QWidget *shown = catalogue->open("frmMain");
        makeActive(shown);
        auto *field = shown->findChild<QLineEdit *>("txtGroepsCall");
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        const QString before = field->text();
        auto *bar = shown->findChild<QMenuBar *>();
        const QList<QAction *> titles = bar->actions();
        QCOMPARE(titles.size(), 6);
        auto press = [](Qt::Key key) {
            QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                : QApplication::focusWidget();
            QTest::keyClick(target, key);
        };
        QTest::keyClick(field, Qt::Key_F10);
        QTRY_COMPARE(bar->activeAction(), titles.at(0));
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
            const int step = key == Qt::Key_Right ? 1 : -1;
            for (int i = 1; i <= titles.size(); ++i) {
                press(key);
                QAction *expected = titles.at(((i * step) % 6 + 6) % 6);
                QTRY_COMPARE(bar->activeAction(), expected);
                QCOMPARE(bool(QApplication::activePopupWidget()), bool(expected->menu()));
                QCOMPARE(field->text(), before);
                if (!expected->menu())
                    QCOMPARE(QApplication::focusWidget(), field);
            }
        }
        press(Qt::Key_Left);   // from "Opties" to "Versie Info", which has no menu
        QTRY_COMPARE(bar->activeAction(), titles.at(5));
        press(Qt::Key_Escape);
        QCOMPARE(bar->activeAction(), nullptr);
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(!QApplication::activePopupWidget());
    }

    // A menu closed with Escape leaves the bar as it was: Alt+letter and
    // F10 open the menus again, time after time.
    void menusOpenAgainAfterEscape()
    {
        QWidget *shown = catalogue->open("frmMain");
        makeActive(shown);
        auto *field = shown->findChild<QLineEdit *>("txtGroepsCall");
        field->setFocus();
        auto *opties = shown->findChild<QMenu *>("opties");
        for (int round = 0; round < 3; ++round) {
            for (const auto &[key, modifiers] : {std::pair{Qt::Key_O, Qt::AltModifier}, std::pair{Qt::Key_F10, Qt::NoModifier}}) {
                QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : shown;
                QTest::keyClick(target, key, modifiers);
                QTRY_COMPARE(QApplication::activePopupWidget(), opties);
                QTest::keyClick(opties, Qt::Key_Escape);
                QTRY_VERIFY(!QApplication::activePopupWidget());
            }
        }
    }

    // The directory keeps Alt+O for "&Opslaan": its menu takes another letter.
    void altOInTheDirectoryStillSaves()
    {
        QWidget *shown = catalogue->open("frmAmateur");
        makeActive(shown);
        auto *save = shown->findChild<QPushButton *>("cmdUpdate");
        QObject::disconnect(save, &QAbstractButton::clicked, nullptr, nullptr);
        QSignalSpy clicks(save, &QAbstractButton::clicked);
        auto *field = shown->findChild<QLineEdit *>("txtFields_1");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(clicks.count(), 1);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(shown->findChild<QMenuBar *>()->actions().first()->text(), QStringLiteral("O&pties"));
    }
};

QTEST_MAIN(MenuLettersTest)
#include "test_menuletters.moc"
