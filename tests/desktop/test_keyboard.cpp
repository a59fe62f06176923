// The keyboard as on the desktop the program comes from, across its windows:
// Enter on a focused command button, the focus mark, shortcuts from any box,
// the results list and the record navigators.

#include "windowcatalogue.h"

#include "app/frmMain.h"
#include "app/frmNewOld.h"
#include "directory/frmMultiFound.h"
#include "fakeplatform.h"
#include "maincontrols.h"
#include "platform/contrast.h"
#include "platform/keyboardconventions.h"
#include "platform/modal.h"
#include "platform/recordnavigator.h"
#include "programfixture.h"
#include "sheetcontrols.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Key and modifiers go together because Enter on the keypad differs from Return in both: its own
// key code, plus KeypadModifier.
struct KeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Turns the key names of the test table into key presses. Every name other than the two tested for
// gives the space bar, so a new key in the table needs its own branch here.
KeyPress keyNamed(const QString &name)
{
    if (name == QLatin1String("Return"))
        return {Qt::Key_Return, Qt::NoModifier};
    if (name == QLatin1String("keypad Enter"))
        return {Qt::Key_Enter, Qt::KeypadModifier};
    return {Qt::Key_Space, Qt::NoModifier};
}

// Focus and shortcuts work only in the active window, so the tests call this before they set the
// focus or send keys. When the QVERIFY fails it marks the test as failed and leaves this helper,
// but the calling test goes on to its next line.
void makeActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

// Sends real key events to the program's windows and looks at what they set off: clicks, triggered
// menu items, captions, the clipboard. The fakes and the catalogue are made once and shared by all
// tests, so a test should set the state it depends on itself, as most do by enabling a button or
// filling a box. Tests that need particular rounds or result lines build their own program or
// window.
class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::FakePlatform> fakes;
    // Declared after the fakes, so it is destroyed before them, the same order cleanupTestCase
    // uses.
    std::unique_ptr<WindowCatalogue> catalogue;

private slots:
    void initTestCase()
    {
        // Comes first, so the conventions are in place before any window is built.
        platform::installKeyboardConventions();
        fakes = std::make_unique<testsupport::FakePlatform>();
        catalogue = std::make_unique<WindowCatalogue>();
    }
    void cleanupTestCase()
    {
        catalogue.reset();
        fakes.reset();
    }

    // Every button is paired with every key: 17 buttons in 8 windows and 3 keys make 51 rows. A
    // name is the objectName of the button, and one that does not exist fails at the QVERIFY in
    // the test.
    void keysClickTheFocusedButton_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        const QList<QPair<QString, QStringList>> buttons = {
            {"frmMain", {"Command1", "Command2", "Command3", "cmdBeurt_0"}},
            {"frmNewOld", {"OKButton", "CancelButton"}},
            {"frmDialog", {"OKButton"}},
            {"frmAmateur", {"cmdUpdate", "cmdAdd", "Command4"}},
            {"frmMultiFound", {"Command2"}},
            {"frmNotities", {"Command1", "Command2"}},
            {"frmTip", {"cmdOK", "Command1"}},
            {"PrinterChoiceDialog", {"cmdOK", "cmdAnnuleren"}},
        };
        for (const auto &[window, names] : buttons)
            for (const QString &button : names)
                for (const QString &key : {"Return", "keypad Enter", "Space"})
                    QTest::addRow("%s %s %s", qPrintable(window), qPrintable(button), qPrintable(key))
                        << window << button << key;
    }

    // (window, focused button, key) -> the button is clicked once.
    void keysClickTheFocusedButton()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QString, key);
        QWidget *shown = catalogue->open(window);
        auto *target = shown->findChild<QPushButton *>(button);
        QVERIFY(target);
        target->setEnabled(true);   // "Begin Ronde" waits for a name
        // Only whether the key reaches the button counts here, not what the button does.
        QObject::disconnect(target, &QAbstractButton::clicked, nullptr, nullptr);
        // The spy has to come after the disconnect above, which removes every receiver of clicked
        // and would take the spy with it.
        QSignalSpy clicks(target, &QAbstractButton::clicked);
        makeActive(shown);
        target->setFocus(Qt::OtherFocusReason);
        const KeyPress press = keyNamed(key);
        QTest::keyClick(target, press.key, press.modifiers);
        // Exactly one click: this also catches a key that is handled twice, by the button itself
        // and again by the installed conventions.
        QCOMPARE(clicks.count(), 1);
    }

    // Nothing is disconnected here, as no click is expected. keyClick sends the key to the given
    // button, so it still arrives there after disabling has taken the focus away.
    void disabledButtonTakesNoEnter()
    {
        QWidget *shown = catalogue->open("frmNewOld");
        auto *button = shown->findChild<QPushButton *>("CancelButton");
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        makeActive(shown);
        button->setFocus();
        button->setEnabled(false);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicks.count(), 0);
    }

    // Sets no focus itself: the window must put it on OKButton when it opens. Return must then
    // lead all the way to newRoundChosen, not just to a click.
    void startChoiceOpensWithTheFocusOnNieuweRonde()
    {
        app::frmNewOld choice;
        QSignalSpy chosen(&choice, &app::frmNewOld::newRoundChosen);
        makeActive(&choice);
        QCOMPARE(choice.focusWidget(), choice.OKButton);
        QTest::keyClick(choice.focusWidget(), Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
    }

    // Compares two pictures of the same button, without and with the focus, and counts the pixels
    // that changed into a colour that stands out from the button face. This finds a mark of any
    // shape, as long as it is readable.
    void focusedButtonShowsAMark_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }

    // Before any Tab: a mark in the colour of the caption, as readable on the
    // button as the caption itself.
    void focusedButtonShowsAMark()
    {
        QFETCH(bool, dark);
        QWidget window;
        QPalette palette = QApplication::palette();
        if (dark) {
            // These colours are set on the window and reach the buttons by palette inheritance, so
            // the buttons must be children of this window.
            palette.setColor(QPalette::Window, QColor(45, 45, 45));
            palette.setColor(QPalette::Button, QColor(53, 53, 53));
            palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
            palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
        }
        window.setPalette(palette);
        auto *button = new QPushButton(QStringLiteral("OK"), &window);
        // Exists to hold the focus while the first picture is taken; otherwise the button could
        // already carry its mark there.
        auto *other = new QPushButton(QStringLiteral("x"), &window);
        button->setGeometry(10, 10, 140, 40);
        other->setGeometry(10, 60, 40, 20);
        makeActive(&window);
        other->setFocus(Qt::OtherFocusReason);
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::OtherFocusReason);
        const QImage marked = button->grab().toImage();
        QCOMPARE(plain.size(), marked.size());
        // A point in the middle and 6 pixels above the lower edge, below the caption, so it gives
        // the bare colour of the button. For 140 by 40 pixels that is (70, 34).
        const QColor face = plain.pixelColor(plain.width() / 2, plain.height() - 6);
        // For a button of 140 by 40 the limit below works out as 180 * 2 / 3 / 3 = 40, so at least
        // 41 pixels must count.
        int markPixels = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixel(x, y) != marked.pixel(x, y)
                    && platform::contrastRatio(marked.pixelColor(x, y), face) >= 3.0)
                    ++markPixels;
        // A dotted line around the caption: at least a third of its length shows.
        QVERIFY2(markPixels > (plain.width() + plain.height()) * 2 / 3 / 3, qPrintable(QString::number(markPixels)));
    }

    // Five shortcuts in six boxes give 30 rows. Ctrl+X matters most, because a line edit has its
    // own use for it, cutting, and would otherwise take the key before the menu sees it.
    void shortcutsWorkFromAnyBox_data()
    {
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("box");
        const QList<QPair<QString, QString>> items = {{"Ctrl+S", "nieuweronde"},
                                                      {"Ctrl+P", "rondeuitprinten"},
                                                      {"Ctrl+E", "rondeexporteren"},
                                                      {"Ctrl+D", "verwijderronde"},
                                                      {"Ctrl+X", "exitprogramma"}};
        for (const auto &[keys, action] : items)
            for (const QString &box : {"Text1_1", "Text2_1", "Text4_1", "Text5_1", "txtGroepsCall", "txtRondeNR"})
                QTest::addRow("%s in %s", qPrintable(keys), qPrintable(box)) << keys << action << box;
    }

    // (shortcut, focused box) -> its menu item; the box keeps its text.
    void shortcutsWorkFromAnyBox()
    {
        QFETCH(QString, shortcut);
        QFETCH(QString, action);
        QFETCH(QString, box);
        QWidget *main = catalogue->open("frmMain");
        auto *item = main->findChild<QAction *>(action);
        QVERIFY(item);
        // Keeps the menu item from doing its work, since the set includes leaving the program. The
        // spy is attached afterwards, as this removes all receivers.
        QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
        QSignalSpy triggered(item, &QAction::triggered);
        auto *focused = main->findChild<QLineEdit *>(box);
        makeActive(main);
        focused->setText(QStringLiteral("PA3ABC"));
        // A stored round's distance box holds nothing typed: it shows blank.
        const QString held = box == QLatin1String("Text5_1") ? QString() : QStringLiteral("PA3ABC");
        // Settles what the box shows before the key is sent, so that the same comparison at the
        // end can only fail through the shortcut.
        QCOMPARE(focused->text(), held);
        focused->setFocus(Qt::OtherFocusReason);
        // With everything selected, a Ctrl+X that still cut would empty the box and show up in the
        // last comparison.
        focused->selectAll();
        const QKeySequence keys(shortcut);
        // The window's shortcut must win although the key is sent to the box, as it is when
        // someone is typing there.
        QTest::keyClick(focused, keys[0].key(), keys[0].keyboardModifiers());
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(focused->text(), held);
    }

    // The counterpart of the shortcut test: Ctrl+X belongs to the menu, so Shift+Delete has to
    // keep cutting. The clipboard is checked too, because a plain delete would empty the box just
    // as well.
    void cuttingStaysWithShiftDelete()
    {
        QWidget *main = catalogue->open("frmMain");
        auto *remark = main->findChild<QLineEdit *>("Text4_1");
        makeActive(main);
        remark->setText(QStringLiteral("Eerste keer"));
        remark->setFocus();
        remark->selectAll();
        QTest::keyClick(remark, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(remark->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Eerste keer"));
    }

    // The context menu of a box names the key that still cuts there: Ctrl+X
    // closes the program.
    void boxMenuNamesTheFreeKey()
    {
        QWidget *main = catalogue->open("frmMain");
        auto *remark = main->findChild<QLineEdit *>("Text4_1");
        remark->setText(QStringLiteral("Eerste keer"));
        // Without a selection the menu's cut item is disabled, and triggering it at the end would
        // do nothing.
        remark->selectAll();
        // createStandardContextMenu hands the menu over to the caller, so the unique_ptr has to
        // delete it.
        std::unique_ptr<QMenu> menu(remark->createStandardContextMenu());
        platform::nameFreeKeysInBoxMenu(*menu, main);
        // Qt writes the key of such a menu item after a tab in its text, so the part after the
        // first tab is the key as the user sees it. Items without a tab have no key and are
        // skipped.
        QStringList keysShown;
        for (const QAction *action : menu->actions())
            if (action->text().contains(QLatin1Char('\t')))
                keysShown << action->text().section(QLatin1Char('\t'), 1);
        // NativeText gives the key names as the menu spells them on this platform; a fixed
        // "Shift+Del" could differ from them.
        const QString shiftDelete = QKeySequence(Qt::SHIFT | Qt::Key_Delete).toString(QKeySequence::NativeText);
        QVERIFY2(keysShown.contains(shiftDelete), qPrintable(keysShown.join(QLatin1Char('|'))));
        QVERIFY2(!keysShown.contains(QKeySequence(Qt::CTRL | Qt::Key_X).toString(QKeySequence::NativeText)),
                 qPrintable(keysShown.join(QLatin1Char('|'))));
        // Copying and pasting keep the keys the window leaves free.
        QVERIFY(keysShown.contains(QKeySequence(Qt::CTRL | Qt::Key_C).toString(QKeySequence::NativeText)));
        QVERIFY(keysShown.contains(QKeySequence(Qt::CTRL | Qt::Key_V).toString(QKeySequence::NativeText)));
        // The item still cuts.
        for (QAction *action : menu->actions())
            if (action->text().endsWith(shiftDelete))
                action->trigger();
        QCOMPARE(remark->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Eerste keer"));
    }

    // Three Alt keys in four fields give 12 rows.
    void directoryAltKeysWorkFromAnyField_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        for (const QString &field : {"txtFields_0", "txtFields_8", "txtFields_9", "txtZoek"}) {
            QTest::addRow("Alt+O in %s", qPrintable(field)) << "Alt+O" << "cmdUpdate" << field;
            QTest::addRow("Alt+N in %s", qPrintable(field)) << "Alt+N" << "cmdAdd" << field;
            QTest::addRow("Alt+Z in %s", qPrintable(field)) << "Alt+Z" << "Command1" << field;
        }
    }

    void directoryAltKeysWorkFromAnyField()
    {
        QFETCH(QString, keys);
        QFETCH(QString, button);
        QFETCH(QString, field);
        QWidget *directory = catalogue->open("frmAmateur");
        auto *target = directory->findChild<QPushButton *>(button);
        QVERIFY(target);
        // A disabled button ignores its Alt key, so the result would otherwise depend on the state
        // the window happens to be in.
        target->setEnabled(true);
        QObject::disconnect(target, &QAbstractButton::clicked, nullptr, nullptr);
        QSignalSpy clicks(target, &QAbstractButton::clicked);
        // Looked up as a plain QWidget because the fields are of different classes: txtFields_0 is
        // a QLineEdit, txtFields_9 a QPlainTextEdit.
        QWidget *box = directory->findChild<QWidget *>(field);
        QVERIFY(box);
        makeActive(directory);
        box->setFocus(Qt::OtherFocusReason);
        const QKeySequence sequence(keys);
        QTest::keyClick(box, sequence[0].key(), sequence[0].keyboardModifiers());
        QTRY_COMPARE(clicks.count(), 1);   // an Alt key presses the button visibly first
    }

    // Uses a program folder of its own, because the captions name the exact number of rounds.
    void roundNavigatorByKeyboard()
    {
        QTemporaryDir dir;
        {
            // The inner block ends this first program before the second one opens the same folder,
            // which then starts with the three rounds already stored.
            testsupport::Program setup(dir.path());
            testsupport::storeRounds(*setup.database, {"R1", "R2", "R3"});
        }
        testsupport::Program program(dir.path());
        app::frmMain &w = program.quietWindow();
        w.tmrRondeTick();
        makeActive(&w);
        testsupport::sheetBox(w, "Text4", 0)->setFocus();
        // The steps build on each other and cannot be reordered: first round, one on to 2, last
        // round 3, one back to 2.
        const QList<QPair<QKeySequence, QString>> steps = {
            {QKeySequence(Qt::ControlModifier | Qt::Key_Home), "Ronde : 1 van de 3"},
            {QKeySequence(Qt::ControlModifier | Qt::Key_PageDown), "Ronde : 2 van de 3"},
            {QKeySequence(Qt::ControlModifier | Qt::Key_End), "Ronde : 3 van de 3"},
            {QKeySequence(Qt::ControlModifier | Qt::Key_PageUp), "Ronde : 2 van de 3"},
        };
        for (const auto &[keys, caption] : steps) {
            QTest::keyClick(testsupport::sheetBox(w, "Text4", 0), keys[0].key(), keys[0].keyboardModifiers());
            QCOMPARE(testsupport::navigator(w)->caption(), caption);
        }
        // The caption alone could change while the sheet stayed behind; the header box shows that
        // round R2 was really loaded.
        QCOMPARE(testsupport::headerBox(w, "txtNetvoerderCall")->text(), QStringLiteral("R2"));
    }

    // Only the start of the caption is compared, as the total depends on the stations the
    // catalogue provides. There must be at least two of them for the step to the next.
    void directoryNavigatorByKeyboard()
    {
        QWidget *directory = catalogue->open("frmAmateur");
        auto *navigator = directory->findChild<platform::RecordNavigator *>("Data1");
        makeActive(directory);
        auto *call = directory->findChild<QLineEdit *>("txtFields_0");
        call->setFocus();
        QTest::keyClick(call, Qt::Key_Home, Qt::ControlModifier);
        QVERIFY2(navigator->caption().startsWith("Amateur : 1 van de "), qPrintable(navigator->caption()));
        QTest::keyClick(call, Qt::Key_PageDown, Qt::ControlModifier);
        QVERIFY2(navigator->caption().startsWith("Amateur : 2 van de "), qPrintable(navigator->caption()));
    }

    // Arrows move, Enter picks the current line as a double click does,
    // Escape cancels without a pick.
    void resultsListByKeyboard()
    {
        directory::frmMultiFound results;
        // The text reads "0010 | LINE" and so on, while the position is passed separately; picked
        // must report that position, not the row or the text.
        for (int position : {10, 20, 30})
            results.addLine(QStringLiteral("%1 | LINE").arg(position, 4, 10, QLatin1Char('0')), position);
        QSignalSpy picked(&results, &directory::frmMultiFound::picked);
        makeActive(&results);
        QCOMPARE(results.focusWidget(), results.List1);
        QCOMPARE(results.List1->currentRow(), 0);
        // Down, down, up moves from row 0 to 1, 2 and back to 1, the line with position 20. The
        // step back shows that both arrows work.
        QTest::keyClick(results.List1, Qt::Key_Down);
        QTest::keyClick(results.List1, Qt::Key_Down);
        QTest::keyClick(results.List1, Qt::Key_Up);
        QTest::keyClick(results.List1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).toInt(), 20);
        QVERIFY(!results.isVisible());

        // The same window is shown a second time. It must start at row 0 again, not at row 1 where
        // the pick was made, and Escape must close it with the count of picks still at 1.
        makeActive(&results);
        QCOMPARE(results.List1->currentRow(), 0);
        QTest::keyClick(results.List1, Qt::Key_Escape);
        QVERIFY(!results.isVisible());
        QCOMPARE(picked.count(), 1);
    }

    // Where a box gives Enter its own meaning, that stays.
    void enterInABoxKeepsItsOwnRule()
    {
        QWidget *directory = catalogue->open("frmAmateur");
        makeActive(directory);
        auto *remarks = directory->findChild<QPlainTextEdit *>("txtFields_9");
        QVERIFY(remarks);
        remarks->setFocus();
        // Return in a multi-line box would normally add a line. Here it must move the focus to
        // cmdUpdate and leave the text alone, so the general Enter rule for buttons may not touch
        // it.
        const QString before = remarks->toPlainText();
        QTest::keyClick(remarks, Qt::Key_Return);
        QCOMPARE(directory->focusWidget(), directory->findChild<QPushButton *>("cmdUpdate"));
        QCOMPARE(remarks->toPlainText(), before);
    }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
