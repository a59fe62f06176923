/*
 * Drives the station directory window through its own widgets and handlers, against a real
 * database in a temporary folder, and checks what the user sees and what ends up stored. A test
 * passes its stations to open(), which fills the table, builds the Directory on it and puts the
 * window on top, so window, record set and table can be compared afterwards. Message boxes, web
 * pages and clipboard writes end up in a fake platform, where the tests read them back. Modal
 * windows are handled by a hook that acts inside them and then closes them. init() must have
 * opened the database before open() is used, and cleanup() takes the layers down from the window
 * inwards.
 */
#include "settings/settingsfiles.h"
#include "platform/menuletters.h"
#include "settings/webaddresses.h"
#include "directory/directory.h"
#include "directory/frmAmateur.h"
#include "directory/frmMessage.h"
#include "directory/frmMultiFound.h"
#include "directory/searchchooser.h"
#include "fakeplatform.h"
#include "platform/modal.h"
#include "platform/recordnavigator.h"
#include "platform/twips.h"
#include "stations.h"

#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QScrollBar>
#include <QtTest>

using namespace directory;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

// The helpers come first and are not slots; Qt Test runs the private slots as tests, and a slot
// ending in _data supplies the rows for the test of the same name.
class FrmAmateurTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Records the messages shown, the pages opened and the text copied, and hands out the answers
    // queued for questions. Made anew for each test, so counts start at zero.
    std::unique_ptr<testsupport::FakePlatform> fakes;
    std::unique_ptr<store::Database> db;
    // Window and Directory are built on the members above them, so they have to be released in the
    // opposite order; cleanup() does that explicitly.
    std::unique_ptr<Directory> directory_;
    std::unique_ptr<frmAmateur> window;
    // Counts the modal windows that went through the whileModal() hook. Zero after a search means
    // that the result list was not opened.
    int modalShows = 0;

    // Columns not given here are left out of the row, so address, postcode, locator and country
    // read as empty in stations made this way.
    static Station station(const QString &call, const QString &naam, const QString &qth = QString())
    {
        return {{"call", call}, {"naam", naam}, {"qth", qth}};
    }

    // Chosen so that a name search for JAN gives two hits, at positions 0 and 2, while PIET and
    // Ede each give one. Many expected captions and row numbers below depend on this order and
    // these texts.
    static QList<Station> threeStations()
    {
        return {station("PA1AA", "JAN", "Utrecht"), station("PA2BB", "PIET", "Ede"),
                station("PA3CC", "JANNIE", "Den Haag")};
    }

    // Separate from open() for the test that has to use the Directory before a window exists.
    Directory &directoryOver(const QList<Station> &stations)
    {
        insertStations(*db, stations);
        directory_ = std::make_unique<Directory>(*db);
        return *directory_;
    }

    // The new window is built before the assignment destroys the previous one, and both use the
    // same Directory. A reference to the earlier window may not be used after this call.
    frmAmateur &newWindow()
    {
        window = std::make_unique<frmAmateur>(*directory_, dir.path());
        return *window;
    }

    frmAmateur &open(const QList<Station> &stations)
    {
        directoryOver(stations);
        return newWindow();
    }

    // Needed by tests that rely on real focus changes, which Qt delivers only to an active window.
    // A failed QVERIFY here returns from this helper, not from the test that called it.
    void showActive(frmAmateur &w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    // Acts inside the next modal window, then makes sure it is gone.
    void whileModal(std::function<void(QDialog &)> act)
    {
        // The hook stays installed until the next whileModal() call or cleanup(), so act runs for
        // each modal window in between. If a check inside act fails it merely returns from act,
        // and the window is still closed below, so the test can't hang on it.
        platform::setModalHook([this, act](QDialog &dialog) {
            ++modalShows;
            act(dialog);
            if (dialog.isVisible())
                dialog.done(QDialog::Rejected);
        });
    }

    // The same record set the window works on: moving it here moves the window too, and its
    // position counts from 0 while the caption counts from 1.
    store::RecordSet &records() { return directory_->records(); }
    QString caption(frmAmateur &w) { return w.Data1->caption(); }

    // setText() doesn't pass through the typing path, so the text keeps its case here, whereas
    // typed characters are upper-cased as searchBoxRules() shows. The search itself starts with
    // Return in the box.
    void search(frmAmateur &w, int chooser, const QString &text)
    {
        w.Combo1->setCurrentIndex(chooser);
        w.txtZoek->setText(text);
        QTest::keyClick(w.txtZoek, Qt::Key_Return);
    }

private slots:
    // Runs before each test and before each data row. The temporary folder lives as long as the
    // test object, so the database and the prtcall option file of the previous run have to be
    // removed before the database is opened again.
    void init()
    {
        fakes = std::make_unique<testsupport::FakePlatform>();
        // The addresses are global settings, so a value set by an earlier test would otherwise
        // still be in force.
        settings::setWebAddresses(settings::WebAddresses{});
        QFile::remove(dir.filePath(store::DatabaseFileName));
        QFile::remove(dir.filePath(QStringLiteral("prtcall")));
        db = openDatabase(dir.path());
        QVERIFY(db);
        modalShows = 0;
        // The default action does nothing, which makes the hook close any modal window at once.
        // Without it a test that doesn't expect such a window would wait in it forever.
        whileModal([](QDialog &) {});
    }

    void cleanup()
    {
        // The window refers to the Directory and the Directory to the database, so they go in this
        // order. Hook and fakes are still in place while the window is destroyed.
        window.reset();
        directory_.reset();
        db.reset();
        platform::setModalHook({});
        fakes.reset();
        // Checked after every test: a wait cursor set during a search or a save must have been
        // taken off again, on whichever path the action ended.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Fixes the texts, sizes and object names that the window starts with. Nothing is shown or
    // clicked, so these are the values straight after construction.
    void windowTextsNamesAndTimers()
    {
        frmAmateur &w = open(threeStations());
        QCOMPARE(w.windowTitle(), QStringLiteral("HAM Lijst  (verzameling regelmatige/nieuwe) ronde bezoekers"));
        QCOMPARE(w.size(), QSize(platform::tw(6435), platform::tw(7185)));
        const QStringList labels = {"Call:", "Naam:", "Qth:", "Grid:", "Bijzonderheden:", "Land:", "Telefoon:"};
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblLabels_%1").arg(i))->text(), labels.at(i));
        QCOMPARE(w.Label1->text(), QStringLiteral("Adres"));
        QCOMPARE(w.Label2->text(), QStringLiteral("Postcode"));
        QCOMPARE(w.Label3->text(), QStringLiteral("E-mailadres"));
        // 32767 is the standard maximum of a QLineEdit, so address, postcode and e-mail (2, 3 and
        // 8) have no tighter limit, while the other line fields stop at 50 characters.
        const QList<int> limits = {50, 50, 32767, 32767, 50, 50, 50, 50, 32767};
        for (int i = 0; i < limits.size(); ++i)
            QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtFields_%1").arg(i))->maxLength(), limits.at(i));
        // Field 9 is a multi-line box, which has no maxLength of its own; its limit is tested in
        // remarksTakeNoMoreThan255Characters().
        QVERIFY(w.findChild<QPlainTextEdit *>(QStringLiteral("txtFields_9")));

        const QList<QPair<QPushButton *, QString>> buttons = {
            {w.cmdUpdate, "&Opslaan"}, {w.cmdAdd, "&Nieuw"}, {w.Command2, "copy"}, {w.cmdMap, "map"},
            {w.cmdZoekGrid, "Grid"},   {w.Command3, "copy"}, {w.Command4, "wis"}, {w.Command1, "&Zoek"}};
        for (const auto &[button, text] : buttons)
            QCOMPARE(button->text(), text);
        QCOMPARE(w.Frame1->title(), QStringLiteral("Vul eerst zoekitem in:"));
        QCOMPARE(w.Label5->text(), QStringLiteral("Zoek Item:"));
        QCOMPARE(w.Label4->text(), QStringLiteral("Doorzoek:"));
        QCOMPARE(w.Check1->text(), QStringLiteral("op deel van Call zoeken"));
        QCOMPARE(w.Combo1->count(), 10);
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("Call"));
        QCOMPARE(platform::withoutMenuLetter(w.opties->title()), QStringLiteral("Opties"));
        QCOMPARE(platform::withoutMenuLetter(w.delham->text()), QStringLiteral("Maak van onderliggende HAM Gehakt!"));
        QCOMPARE(platform::withoutMenuLetter(w.startmetgedeeltecall->text()), QStringLiteral("Altijd opstarten met : zoeken op gedeelte van Call"));
        // There is nothing to search for yet: the button follows the text in the search box.
        QVERIFY(!w.Command1->isEnabled());
        // isHidden() is true only for widgets hidden explicitly. isVisible() would prove nothing
        // here, because the window itself isn't shown and it would be false for all widgets.
        for (QWidget *hidden : std::initializer_list<QWidget *>{w.txtX, w.txtZnaam, w.txtZcall, w.Check2})
            QVERIFY(hidden->isHidden());
        QCOMPARE(w.Data1->objectName(), QStringLiteral("Data1"));

        // The intervals are checked here because the other tests call the tick handlers directly
        // instead of waiting. tmrKlik stands still until handOver() starts it.
        QCOMPARE(w.opstarttimer->interval(), 300);
        QVERIFY(w.opstarttimer->isActive());
        QCOMPARE(w.Timer1->interval(), 2000);
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.tmrKlik->interval(), 500);
        QVERIFY(!w.tmrKlik->isActive());
    }

    // The window is built on the first station and moves to the last one only at the start timer's
    // tick. Tests that skip the tick therefore begin at PA1AA.
    void freshWindowMovesToTheLastStation()
    {
        frmAmateur &w = open(threeStations());
        QCOMPARE(caption(w), QStringLiteral("Amateur : 1 van de 3"));
        QCOMPARE(w.fieldText(0), QStringLiteral("PA1AA"));
        w.opstarttimerTick();
        QVERIFY(!w.opstarttimer->isActive());
        QCOMPARE(caption(w), QStringLiteral("Amateur : 3 van de 3"));
        QCOMPARE(w.fieldText(0), QStringLiteral("PA3CC"));
        QCOMPARE(w.fieldText(4), QStringLiteral("Den Haag"));
    }

    // A successful lookup leaves its station as the starting point for the next window, and this
    // goes before the rule of opening on the last station.
    void windowOpensOnTheStationLastLookedUp()
    {
        Directory &d = directoryOver(threeStations());
        QVERIFY(d.lookUpCall(QStringLiteral("PA2BB")).found);
        frmAmateur &w = newWindow();
        w.opstarttimerTick();
        QCOMPARE(caption(w), QStringLiteral("Amateur : 2 van de 3"));
        QCOMPARE(w.fieldText(1), QStringLiteral("PIET"));

        // Once closed, the next window starts fresh again.
        w.done(QDialog::Accepted);
        // This destroys the window w refers to, so only the new reference is used from here on.
        // The Directory stays the same, which shows that closing made it forget the looked-up
        // station.
        frmAmateur &again = newWindow();
        again.opstarttimerTick();
        QCOMPARE(caption(again), QStringLiteral("Amateur : 3 van de 3"));
    }

    // One row per rule: field number, text put in, text expected afterwards, and the message
    // expected, where an empty message means that no dialog may appear.
    void fieldRulesWhenLeaving_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("call") << 0 << " pa3abc " << "PA3ABC" << "";
        QTest::newRow("naam") << 1 << "jan " << "JAN" << "";
        QTest::newRow("adres as typed") << 2 << " Kerkweg 1 " << " Kerkweg 1 " << "";
        QTest::newRow("postcode") << 3 << "1234ab" << "1234 AB" << "";
        // An empty postcode becomes a single blank, not an empty text. A test that passes through
        // this field therefore changes it, even without typing.
        QTest::newRow("empty postcode") << 3 << "" << " " << "";
        QTest::newRow("qth") << 4 << " den haag" << "DEN HAAG" << "";
        // A locator of six characters gets its first four in capitals and its last two in small
        // letters. A shorter one is put in capitals throughout and reported.
        QTest::newRow("grid") << 5 << "jo32CD" << "JO32cd" << "";
        QTest::newRow("empty grid") << 5 << "" << "" << "";
        QTest::newRow("short grid") << 5 << "jo32c" << "JO32C" << "Grid locatie moet uit 6 tekens bestaan";
        // The filled-in country is written as Nederland, but leaving the field with a text in it
        // gives capitals. Passing the field twice thus turns the proposal into NEDERLAND, as the
        // next row shows.
        QTest::newRow("empty land") << 6 << "" << "Nederland" << "";
        QTest::newRow("Nederland passed through") << 6 << "Nederland" << "NEDERLAND" << "";
        QTest::newRow("telefoon as typed") << 7 << " 06-12 " << " 06-12 " << "";
        QTest::newRow("e-mail") << 8 << " Jan@Example.NL " << "jan@example.nl" << "";
        // A wrong address is put in small letters and reported, but it is kept in the field and in
        // the record, so the user can correct it.
        QTest::newRow("wrong e-mail stays") << 8 << "Jan@Example" << "jan@example" << "E-mailadres onjuist!";
        QTest::newRow("empty e-mail") << 8 << "" << "" << "";
        QTest::newRow("remarks as typed") << 9 << " qrp\nmobiel " << " qrp\nmobiel " << "";
    }
    void fieldRulesWhenLeaving()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        frmAmateur &w = open(threeStations());
        w.setFieldText(index, typed);
        // Calls the handler directly, so no active window is needed and the rule is tested apart
        // from the movement of the focus.
        w.txtFieldsLostFocus(index);
        QCOMPARE(w.fieldText(index), shown);
        // Field numbers and qrzColumns() run in step, so the same index gives the column. This
        // compares the record set's current value, which need not have been written to the table
        // yet.
        QCOMPARE(records().text(store::qrzColumns().at(index)), shown);
        QCOMPARE(fakes->dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (index == 8 && !message.isEmpty()) {
            QCOMPARE(fakes->dialogs.messages.first().title, QStringLiteral("Corrigeer e-mailadres svp"));
            QCOMPARE(fakes->dialogs.messages.first().icon, MessageIcon::Critical);
        }
        if (index == 5 && !message.isEmpty()) {
            QCOMPARE(fakes->dialogs.messages.first().title, platform::ProgramTitle);
            QCOMPARE(fakes->dialogs.messages.first().icon, MessageIcon::None);
        }
    }

    // Leaving an empty country field fills in Nederland. That field 6 is still empty after the
    // focus has been sent back is thus the proof that its own leaving rule didn't run.
    void shortGridKeepsTheFocus()
    {
        frmAmateur &w = open(threeStations());
        showActive(w);
        w.txtFields[5]->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.txtFields[5], QStringLiteral("jo32c"));
        w.txtFields[6]->setFocus(Qt::TabFocusReason);
        QCOMPARE(fakes->dialogs.texts(), QStringList{"Grid locatie moet uit 6 tekens bestaan"});
        QCOMPARE(QApplication::focusWidget(), w.txtFields[5]);
        QCOMPARE(w.fieldText(5), QStringLiteral("JO32C"));
        QCOMPARE(w.fieldText(6), QString());   // the country field was never really entered

        // Once the locator is complete, leaving it is allowed.
        QTest::keyClick(w.txtFields[5], Qt::Key_D);
        w.txtFields[6]->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), w.txtFields[6]);
        QCOMPARE(w.fieldText(5), QStringLiteral("JO32cd"));
        // Still the one message from the first attempt: completing JO32C with a d gives JO32cd,
        // which passes without a second warning.
        QCOMPARE(fakes->dialogs.messages.size(), 1);
    }

    // The button is meant for looking up a locator, so it is available only while field 5 is
    // empty. The state has to follow typing, setting the text and moving to another station alike.
    void gridButtonFollowsTheLocatorField()
    {
        frmAmateur &w = open({station("PA1AA", "JAN"), {{"call", "PA2BB"}, {"grid", "JO22ob"}}});
        QVERIFY(w.cmdZoekGrid->isEnabled());
        QTest::keyClick(w.txtFields[5], Qt::Key_J);
        QVERIFY(!w.cmdZoekGrid->isEnabled());
        w.setFieldText(5, QString());
        QVERIFY(w.cmdZoekGrid->isEnabled());
        // The second station has a stored locator, so the button must go off although nobody typed
        // anything.
        records().moveNext();
        QVERIFY(!w.cmdZoekGrid->isEnabled());
    }

    // The limit of 255 holds for what is added, not for what is already stored. Typing, pasting
    // and loading are tested separately because they reach the box in different ways.
    void remarksTakeNoMoreThan255Characters()
    {
        // A stored text of 300 characters is already over the limit. A key press on it must be
        // refused without shortening the text to 255.
        frmAmateur &w = open({{{"call", "PA1AA"}, {"byzonderheden", QString(300, QLatin1Char('x'))}},
                              station("PA2BB", "PIET")});
        auto *remarks = static_cast<QPlainTextEdit *>(w.txtFields[9]);
        QTest::keyClick(remarks, Qt::Key_Y);
        QCOMPARE(w.fieldText(9), QString(300, QLatin1Char('x')));   // a longer stored text is kept whole
        records().moveNext();
        w.setFieldText(9, QString(254, QLatin1Char('a')));
        remarks->moveCursor(QTextCursor::End);
        // With 254 characters present there is room for one, so b is accepted and c and d are
        // dropped.
        QTest::keyClicks(remarks, QStringLiteral("bcd"));
        QCOMPARE(w.fieldText(9), QString(254, QLatin1Char('a')) + QLatin1Char('b'));
        QCOMPARE(records().text(QStringLiteral("byzonderheden")), w.fieldText(9));

        // A paste longer than the room left is cut to the limit, not dropped.
        w.setFieldText(9, QStringLiteral("QRV op 2m"));
        remarks->moveCursor(QTextCursor::End);
        // Uses Qt's own clipboard, since QPlainTextEdit pastes from there; the clipboard in the
        // fakes only receives what the window copies.
        QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('p')));
        remarks->paste();
        // QRV op 2m takes 9 characters, which leaves 255 - 9 = 246 of the 300 pasted ones.
        QCOMPARE(w.fieldText(9), QStringLiteral("QRV op 2m") + QString(246, QLatin1Char('p')));
        QCOMPARE(records().text(QStringLiteral("byzonderheden")), w.fieldText(9));
        // The cursor must end up behind the pasted part, so that typing goes on where the user
        // expects it.
        QCOMPARE(remarks->textCursor().position(), 255);
    }

    // Return acts as the key to the next field, in the order of the field numbers, and goes from
    // the remarks to the save button. It may not add a line break to the remarks, press a button
    // or close the dialog on the way.
    void enterMovesThroughTheFields()
    {
        frmAmateur &w = open(threeStations());
        showActive(w);
        QCOMPARE(QApplication::focusWidget(), w.txtFields[0]);
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(w.txtFields[i], Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), w.txtFields[i + 1]);
        }
        QTest::keyClicks(w.txtFields[9], QStringLiteral("qrp"));
        QTest::keyClick(w.txtFields[9], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.cmdUpdate);
        QCOMPARE(w.fieldText(9), QStringLiteral("qrp"));
        QVERIFY(w.isVisible());
    }

    // Filling the boxes with a station's values must not count as editing, otherwise each move
    // would write a record back. Real typing does count, and the next move saves it without the
    // save button.
    void loadingDoesNotChangeAndEditsAreWrittenOnMove()
    {
        frmAmateur &w = open(threeStations());
        w.Data1->findChild<QToolButton *>(QStringLiteral("navNext"))->click();
        QCOMPARE(caption(w), QStringLiteral("Amateur : 2 van de 3"));
        QVERIFY(!records().isDirty());
        // The cursor stands behind the loaded text, so JE is added to PIET and the stored name
        // becomes PIETJE.
        QTest::keyClicks(w.txtFields[1], QStringLiteral("JE"));
        QVERIFY(records().isDirty());
        w.Data1->findChild<QToolButton *>(QStringLiteral("navFirst"))->click();
        QCOMPARE(caption(w), QStringLiteral("Amateur : 1 van de 3"));
        QCOMPARE(storedValue(*db, 1, QStringLiteral("naam")), QStringLiteral("PIETJE"));
    }

    // Follows a new station from the empty form to the table, and the status text from appearing
    // to being removed by its timer.
    void newStationIsSavedAndShownWithTheStatusLine()
    {
        frmAmateur &w = open(threeStations());
        w.cmdAddClick();
        // While a station is being added it has no position yet and isn't included in the count,
        // hence 0 of 3.
        QCOMPARE(caption(w), QStringLiteral("Amateur : 0 van de 3"));
        QCOMPARE(w.fieldText(6), QStringLiteral("Nederland"));
        QCOMPARE(w.fieldText(0), QString());
        // The window's own focusWidget() remembers which child would have the focus, so this works
        // without showing or activating the window.
        QCOMPARE(w.focusWidget(), w.txtFields[0]);
        QTest::keyClicks(w.txtFields[0], QStringLiteral("PA9NEW"));
        w.cmdUpdateClick();
        QCOMPARE(caption(w), QStringLiteral("Amateur : 4 van de 4"));
        QCOMPARE(storedValue(*db, 3, QStringLiteral("call")), QStringLiteral("PA9NEW"));
        // The country is stored as proposed, without capitals, because the focus never went
        // through that field.
        QCOMPARE(storedValue(*db, 3, QStringLiteral("land")), QStringLiteral("Nederland"));
        QCOMPARE(w.lblMessage->text(), QStringLiteral("opgeslagen!"));
        QVERIFY(w.Timer1->isActive());
        w.Timer1Tick();
        QCOMPARE(w.lblMessage->text(), QString());
        QVERIFY(!w.Timer1->isActive());
    }

    // The ways of leaving the form straight after the new button, without any typing.
    void anUntouchedNewStationIsNotStored_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("move") << "move";
        QTest::newRow("close") << "close";
        QTest::newRow("new again") << "new";
    }
    // The proposed country is filled in by the window itself, so it must not turn the new station
    // into a change that has to be saved.
    void anUntouchedNewStationIsNotStored()
    {
        QFETCH(QString, leaveBy);
        frmAmateur &w = open(threeStations());
        showActive(w);
        w.cmdAdd->click();
        QCOMPARE(w.fieldText(6), QStringLiteral("Nederland"));
        QCOMPARE(w.focusWidget(), w.txtFields[0]);
        if (leaveBy == QLatin1String("move"))
            w.Data1->findChild<QToolButton *>(QStringLiteral("navFirst"))->click();
        else if (leaveBy == QLatin1String("new"))
            w.cmdAdd->click();
        else
            w.close();
        // After a second press of the new button a station is still being added. Moving away ends
        // that, so a station stored by mistake would show up in the counts.
        records().moveFirst();
        QCOMPARE(records().count(), 3);
        // Counts in the table itself, because the record set's own count could agree with itself
        // while a row too many had been written.
        QSqlQuery query(db->sql());
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM qrz")) && query.next());
        QCOMPARE(query.value(0).toInt(), 3);
    }

    // Every way of leaving a station from inside a field first gives that
    // field its normal form on that station: (how, station shown, field,
    // typed) -> what is stored in that station, and nothing else changed.
    void leavingFromInsideAFieldStoresItsNormalForm_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Seven ways times four fields gives 28 rows. The fields are those where the normal form
        // differs visibly from what is typed, the country being tested with an empty text.
        const QList<QString> ways = {"Alt+O", "Alt+N", "navigator next", "navigator first", "close box", "Escape",
                                     "Opslaan clicked"};
        for (const QString &way : ways) {
            QTest::addRow("%s in the postcode", qPrintable(way)) << way << 3 << "5678cd" << "5678 CD";
            QTest::addRow("%s in the locator", qPrintable(way)) << way << 5 << "jo22AB" << "JO22ab";
            QTest::addRow("%s in the call", qPrintable(way)) << way << 0 << " pa2bb/p " << "PA2BB/P";
            QTest::addRow("%s in the country", qPrintable(way)) << way << 6 << "" << "Nederland";
        }
    }
    // The danger is the order: the field must get its normal form and be written before the
    // position changes, or the text would be lost or end up in the next station.
    void leavingFromInsideAFieldStoresItsNormalForm()
    {
        QFETCH(QString, leaveBy);
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        frmAmateur &w = open(threeStations());
        showActive(w);
        // Runs the start timer's step now and stops it. Otherwise it could fire during one of the
        // waits below and move the window to the last station in the middle of the test.
        w.opstarttimerTick();
        records().moveTo(1);   // PA2BB
        auto *box = qobject_cast<QLineEdit *>(w.txtFields[field]);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        // Typing an empty text would leave the selected content in place, so it is removed with
        // Delete.
        if (typed.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, typed);
        QCOMPARE(w.fieldText(field), typed);

        if (leaveBy.startsWith("Alt+")) {
            // The shortcut is sent to the field, so the focus starts inside it as for a user. The
            // result is awaited, since it need not be there as soon as keyClick() returns.
            QTest::keyClick(box, leaveBy == "Alt+O" ? Qt::Key_O : Qt::Key_N, Qt::AltModifier);
            QTRY_VERIFY(leaveBy == "Alt+O" ? w.lblMessage->text() == "opgeslagen!" : records().isAdding());
        } else if (leaveBy.startsWith("navigator")) {
            const char *name = leaveBy.endsWith("next") ? "navNext" : "navFirst";
            // A QToolButton by default takes no focus on a mouse click, so the move can't rely on
            // the field losing the focus first.
            QTest::mouseClick(w.Data1->findChild<QToolButton *>(name), Qt::LeftButton);
        } else if (leaveBy == "Opslaan clicked") {
            QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
        } else if (leaveBy == "Escape") {
            QTest::keyClick(box, Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        } else {
            w.close();
        }

        const QString column = store::qrzColumns().at(field);
        // Row 1 is PA2BB, the station that was left, whichever station is shown by now.
        QCOMPARE(storedValue(*db, 1, column), stored);
        // The other stations and the count stay as they were.
        QCOMPARE(storedValue(*db, 0, "call"), QStringLiteral("PA1AA"));
        QCOMPARE(storedValue(*db, 2, "call"), QStringLiteral("PA3CC"));
        // The third station is where a misplaced write could land, being the next one. Apart from
        // the call, the tested columns are empty in threeStations().
        QCOMPARE(storedValue(*db, 2, column), field == 0 ? QStringLiteral("PA3CC") : QString());
        QSqlQuery query(db->sql());
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM qrz")) && query.next());
        QCOMPARE(query.value(0).toInt(), 3);
        if (leaveBy == "Alt+N") {
            // The new station shows only its proposed country.
            QCOMPARE(w.fieldText(field == 6 ? 0 : field), QString());
            QCOMPARE(w.fieldText(6), QStringLiteral("Nederland"));
            // The old station has been written and the proposal doesn't count as a change, so
            // nothing is waiting to be saved.
            QVERIFY(!records().isDirty());
        }
    }

    // A new station nobody typed in is never stored, however the fields
    // were passed through and however it is left.
    void anUntouchedNewStationPassedThroughIsNotStored_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("Alt+N again") << "Alt+N";
        QTest::newRow("navigator") << "navigator";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Escape") << "Escape";
    }
    // Harder than leaving at once: the rules for leaving a field change the content themselves,
    // the empty postcode into a blank and the country into capitals. Neither may count as typing.
    void anUntouchedNewStationPassedThroughIsNotStored()
    {
        QFETCH(QString, leaveBy);
        frmAmateur &w = open(threeStations());
        showActive(w);
        // Stops the start timer before the waits, because its move to the last station would end
        // the adding.
        w.opstarttimerTick();
        QTest::keyClick(w.txtFields[0], Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(records().isAdding());
        QTRY_COMPARE(w.focusWidget(), w.txtFields[0]);
        // Enter through call, name, address, postcode and country, to the telephone.
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), w.txtFields[7]);
        // Shows that the leaving rule really ran on the proposed country, so the test does cover a
        // field that was changed without typing.
        QCOMPARE(w.fieldText(6), QStringLiteral("NEDERLAND"));
        if (leaveBy == "Alt+N") {
            QTest::keyClick(w.focusWidget(), Qt::Key_N, Qt::AltModifier);
            QTRY_COMPARE(w.focusWidget(), w.txtFields[0]);
        } else if (leaveBy == "navigator") {
            QTest::mouseClick(w.Data1->findChild<QToolButton *>("navFirst"), Qt::LeftButton);
        } else if (leaveBy == "Escape") {
            QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        } else {
            w.close();
        }
        QSqlQuery query(db->sql());
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM qrz")) && query.next());
        QCOMPARE(query.value(0).toInt(), 3);
        // Passing an empty locator or other empty field, and dropping the untouched station, must
        // both happen without a message.
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    // Without stations there is no current record. The start step has to cope with that, and
    // typing in the call must begin a new record without the new button being pressed.
    void anEmptyDirectoryTakesTheFirstStation()
    {
        frmAmateur &w = open({});
        w.opstarttimerTick();
        QCOMPARE(caption(w), QStringLiteral("Amateur : 0 van de 0"));
        QTest::keyClicks(w.txtFields[0], QStringLiteral("PA1AA"));
        w.cmdUpdateClick();
        QCOMPARE(caption(w), QStringLiteral("Amateur : 1 van de 1"));
        QCOMPARE(storedValue(*db, 0, QStringLiteral("call")), QStringLiteral("PA1AA"));
    }

    // The same menu choice is made twice: first with a queued Cancel, which must leave all three
    // stations, then with no answer queued, which the fake treats as consent.
    void deleteAsksFirst()
    {
        frmAmateur &w = open(threeStations());
        records().moveTo(1);
        fakes->dialogs.answers << MessageAnswer::Cancel;
        w.delham->trigger();
        QCOMPARE(records().count(), 3);
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        // A copy, not a reference, because the second attempt adds another message to the list.
        const platform::Message question = fakes->dialogs.messages.first();
        QCOMPARE(question.text, QStringLiteral("Je gaat de info van PA2BB verwijderen?"));
        QCOMPARE(question.title, QStringLiteral("PIET vernietigen!"));
        QCOMPARE(question.icon, MessageIcon::Critical);
        QCOMPARE(question.buttons, MessageButtons::OkCancelSafe);   // Annuleren is the default: Enter deletes nothing

        w.delham->trigger();
        QCOMPARE(records().count(), 2);
        // After deleting position 1, the station behind it moves up: PA3CC is now at 2 of 2 and
        // also in row 1 of the table.
        QCOMPARE(caption(w), QStringLiteral("Amateur : 2 van de 2"));
        QCOMPARE(w.fieldText(0), QStringLiteral("PA3CC"));
        QCOMPARE(storedValue(*db, 1, QStringLiteral("call")), QStringLiteral("PA3CC"));
    }

    // The question comes first here as well, and only after consent does the refusal follow. The
    // directory must keep at least one station.
    void theLastStationIsNotDeleted()
    {
        frmAmateur &w = open({station("PA1AA", "JAN")});
        w.delham->trigger();
        QCOMPARE(fakes->dialogs.texts(),
                 (QStringList{"Je gaat de info van PA1AA verwijderen?",
                              "Deze laatste kan je alleen maar wijzigen en niet verwijderen"}));
        QCOMPARE(fakes->dialogs.messages.last().icon, MessageIcon::None);
        QCOMPARE(fakes->dialogs.messages.last().title, platform::ProgramTitle);
        QCOMPARE(records().count(), 1);
        QCOMPARE(storedValue(*db, 0, QStringLiteral("call")), QStringLiteral("PA1AA"));
    }

    // The rows give the content of the option file and the tick expected from it; an empty content
    // means that no file is written at all.
    void startOption_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("on") << "1" << true;
        QTest::newRow("off") << "0" << false;
        QTest::newRow("missing") << "" << false;
    }
    void startOption()
    {
        QFETCH(QString, file);
        QFETCH(bool, ticked);
        const settings::SettingsFiles settings(dir.path());
        // Has to happen before open(), because the window takes the option over while it is being
        // built.
        if (!file.isEmpty())
            settings::writeSettingsLines(settings.path(QStringLiteral("prtcall")), {file});
        frmAmateur &w = open(threeStations());
        QCOMPARE(w.startmetgedeeltecall->isChecked(), ticked);
        QCOMPARE(w.Check1->isChecked(), ticked);

        // One trigger has to change the menu tick, the check box and the file together. The file
        // is rewritten at once, so 1 becomes 0 without closing the window; from 0 or no file it
        // becomes 1.
        w.startmetgedeeltecall->trigger();
        QCOMPARE(w.startmetgedeeltecall->isChecked(), !ticked);
        QCOMPARE(w.Check1->isChecked(), !ticked);
        QCOMPARE(settings::readSettingsLines(settings.path(QStringLiteral("prtcall"))),
                 QStringList{ticked ? "0" : "1"});
    }

    // Dropping the table under the open window makes each later read or write fail, which tests
    // the error path without a special fake.
    void storeErrorsAreShownAndTheWindowGoesOn()
    {
        frmAmateur &w = open(threeStations());
        QSqlQuery query(db->sql());
        QVERIFY(query.exec(QStringLiteral("DROP TABLE qrz")));
        w.Data1->findChild<QToolButton *>(QStringLiteral("navNext"))->click();
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QVERIFY(fakes->dialogs.messages.first().text.startsWith(QStringLiteral("Data error event hit err:")));
        QCOMPARE(fakes->dialogs.messages.first().title, platform::ProgramTitle);

        // A write that fails is not reported as saved.
        w.setFieldText(1, QStringLiteral("ANDERS"));
        // The failed write must give a second message and leave the status line empty, since
        // opgeslagen! would tell the user that the change had been kept.
        w.cmdUpdateClick();
        QCOMPARE(fakes->dialogs.messages.size(), 2);
        QVERIFY(fakes->dialogs.messages.last().text.startsWith(QStringLiteral("Data error event hit err:")));
        QCOMPARE(w.lblMessage->text(), QString());
    }

    // While there is a search text, saving and adding are switched off and searching is on;
    // emptying the box turns this around.
    void searchBoxRules()
    {
        frmAmateur &w = open(threeStations());
        QTest::keyClicks(w.txtZoek, QStringLiteral("pa3 x"));
        QCOMPARE(w.txtZoek->text(), QStringLiteral("PA3 X"));
        QVERIFY(w.Command1->isEnabled());
        QVERIFY(!w.cmdUpdate->isEnabled());
        QVERIFY(!w.cmdAdd->isEnabled());
        w.Command4->click();
        QCOMPARE(w.txtZoek->text(), QString());
        QVERIFY(!w.Command1->isEnabled());
        QVERIFY(w.cmdUpdate->isEnabled());
        QVERIFY(w.cmdAdd->isEnabled());

        w.Combo1->setCurrentIndex(ChooserNaam);
        // The check box is adjusted when the chooser loses the focus, so the handler is called
        // here. Searching on part of a call has no meaning for the other choices.
        w.Combo1LostFocus();
        QVERIFY(!w.Check1->isEnabled());
        w.Combo1->setCurrentIndex(ChooserCall);
        w.Combo1LostFocus();
        QVERIFY(w.Check1->isEnabled());
    }

    // Blanks around the text are removed, also in the box, and capitals don't matter. A full call
    // is found directly, without list or message.
    void exactSearchIgnoresCase()
    {
        frmAmateur &w = open(threeStations());
        search(w, ChooserCall, QStringLiteral(" pa2bb "));
        QCOMPARE(w.txtZoek->text(), QStringLiteral("pa2bb"));
        QCOMPARE(caption(w), QStringLiteral("Amateur : 2 van de 3"));
        QVERIFY(fakes->dialogs.messages.isEmpty());
        QCOMPARE(modalShows, 0);
    }

    // PA2B is the beginning of PA2BB, yet it isn't found, because searching on part of a call is
    // off without an option file. The window must go back to where it was and put the focus in the
    // search box for another try.
    void nothingFoundReturnsToTheStationShown()
    {
        frmAmateur &w = open(threeStations());
        records().moveTo(1);
        search(w, ChooserCall, QStringLiteral("PA2B"));
        QCOMPARE(caption(w), QStringLiteral("Amateur : 2 van de 3"));
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QCOMPARE(fakes->dialogs.messages.first().text, QStringLiteral("Niets gevonden"));
        QCOMPARE(fakes->dialogs.messages.first().title, QStringLiteral("Zoekresultaat"));
        QCOMPARE(fakes->dialogs.messages.first().icon, MessageIcon::Information);
        QCOMPARE(fakes->dialogs.messages.first().buttons, MessageButtons::Ok);
        QCOMPARE(w.focusWidget(), w.txtZoek);
    }

    // Choice 4 looks in the place, where ede matches Ede without regard to capitals. With a single
    // hit the window simply moves there.
    void oneMatchIsShownWithoutTheResultList()
    {
        frmAmateur &w = open(threeStations());
        search(w, 4, QStringLiteral("ede"));
        QCOMPARE(caption(w), QStringLiteral("Amateur : 2 van de 3"));
        QCOMPARE(modalShows, 0);
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    // Starting at PIET, who is not a hit, makes sure that the final position comes from the pick
    // and not from where the search began.
    void twoMatchesAreListedAndTheFirstLineIsPicked()
    {
        frmAmateur &w = open(threeStations());
        records().moveTo(1);
        QStringList lines;
        QString count, searched;
        int positionWhileShown = -1;
        whileModal([&](QDialog &dialog) {
            auto *list = qobject_cast<frmMultiFound *>(&dialog);
            QVERIFY(list);
            QCOMPARE(list->windowTitle(), QStringLiteral("Er zijn meerdere resultaten gevonden."));
            QCOMPARE(list->Label1->text(), QStringLiteral("Dubbelkik op de gewenste HAM:"));
            for (int i = 0; i < list->List1->count(); ++i)
                lines << list->List1->item(i)->text();
            count = list->Label2->text();
            searched = list->Label3->text();
            // While the list is open the window already stands on the last hit, position 2, where
            // the search ended.
            positionWhileShown = records().position();
            const QRect first = list->List1->visualItemRect(list->List1->item(0));
            // Both clicks go to the viewport, the part of a list that receives the mouse. The
            // first makes the line current, the second picks it.
            QTest::mouseClick(list->List1->viewport(), Qt::LeftButton, {}, first.center());
            QTest::mouseDClick(list->List1->viewport(), Qt::LeftButton, {}, first.center());
        });
        search(w, ChooserNaam, QStringLiteral("jan"));
        QCOMPARE(modalShows, 1);
        QCOMPARE(lines, (QStringList{"0000 | PA1AA   | JAN                    | UTRECHT",
                                     "0002 | PA3CC   | JANNIE                 | DEN HAAG"}));
        QCOMPARE(count, QStringLiteral("2 Amateurs gevonden met "));
        QCOMPARE(searched, QStringLiteral("jan"));
        QCOMPARE(positionWhileShown, 2);
        QCOMPARE(caption(w), QStringLiteral("Amateur : 1 van de 3"));
        QVERIFY(w.multiFound()->isHidden());
    }

    // Closing the list without a pick doesn't take the window back to the station shown before the
    // search, unlike a search without hits.
    void cancelledListStaysOnTheLastMatch()
    {
        frmAmateur &w = open(threeStations());
        whileModal([](QDialog &dialog) { static_cast<frmMultiFound &>(dialog).Command2->click(); });
        search(w, 1, QStringLiteral("JAN"));
        QCOMPARE(modalShows, 1);
        QCOMPARE(caption(w), QStringLiteral("Amateur : 3 van de 3"));

        // The next search starts with an empty list.
        search(w, 1, QStringLiteral("PIET"));
        // A single hit is put in the list too, although the list isn't shown. One line instead of
        // three proves that the two earlier hits were removed.
        QCOMPARE(w.multiFound()->List1->count(), 1);
    }

    // From position 10000 on, the number in a line is five digits wide. Reading a fixed four
    // digits would turn 10000 into 1000 and open station 1001 instead of 10001.
    void pickWorksBeyondFourDigits()
    {
        QList<Station> stations;
        for (int i = 0; i < 10002; ++i)
            stations << station(QStringLiteral("PA%1").arg(i), i >= 10000 ? QStringLiteral("ZOEK") : QStringLiteral("X"));
        frmAmateur &w = open(stations);
        QStringList lines;
        whileModal([&](QDialog &dialog) {
            auto &list = static_cast<frmMultiFound &>(dialog);
            for (int i = 0; i < list.List1->count(); ++i)
                lines << list.List1->item(i)->text().left(8);
            list.List1->setCurrentRow(0);
            list.List1DblClick();
        });
        search(w, ChooserNaam, QStringLiteral("zoek"));
        QCOMPARE(lines, (QStringList{"10000 | ", "10001 | "}));
        QCOMPARE(caption(w), QStringLiteral("Amateur : 10001 van de 10002"));
    }

    // One number of four digits and one of five, so the count label is tested at both widths.
    void manyHitsShowTheWholeCountAndOpenAtTheTop_data()
    {
        QTest::addColumn<int>("hits");
        QTest::newRow("1111") << 1111;
        QTest::newRow("12500") << 12500;
    }

    // Three stations don't match, so hits and total differ. The first station is a hit, which
    // gives a top line of 0000, and so is the last one, which is where the cancelled list leaves
    // the window.
    void manyHitsShowTheWholeCountAndOpenAtTheTop()
    {
        QFETCH(int, hits);
        QList<Station> stations;
        for (int i = 0; i < hits + 3; ++i)
            stations << station(QStringLiteral("PA%1").arg(i), i == 1 || i == 7 || i == 20 ? "X" : "ZOEK");
        frmAmateur &w = open(stations);
        int shownLines = 0, currentRow = -1, scrolled = -1;
        QString count, firstLine;
        bool countFits = false;
        whileModal([&](QDialog &dialog) {
            auto &list = static_cast<frmMultiFound &>(dialog);
            // The window opens with the first lines; the rest and the count follow.
            QTRY_COMPARE_WITH_TIMEOUT(list.List1->count(), hits, 10000);
            shownLines = list.List1->count();
            count = list.Label2->text();
            // The count has to fit within its own label, and that label has to end before the one
            // with the search text begins; otherwise digits would be cut off or covered.
            countFits = list.Label2->fontMetrics().horizontalAdvance(count) <= list.Label2->contentsRect().width()
                        && list.Label2->geometry().right() < list.Label3->geometry().left();
            currentRow = list.List1->currentRow();
            scrolled = list.List1->verticalScrollBar()->value();
            firstLine = list.List1->currentItem() ? list.List1->currentItem()->text().left(4) : QString();
            // Left scrolled down, for the next search.
            list.List1->setCurrentRow(list.List1->count() - 1);
            list.List1->scrollToBottom();
            list.Command2->click();
        });
        // The second round begins with the list left at its last line, so it shows that a new
        // search goes back to the top.
        for (int round = 0; round < 2; ++round) {
            search(w, ChooserNaam, QStringLiteral("zoek"));
            QCOMPARE(shownLines, hits);
            QCOMPARE(count, QStringLiteral("%1 Amateurs gevonden met ").arg(hits));
            QVERIFY2(countFits, qPrintable(count));
            QCOMPARE(currentRow, 0);
            QCOMPARE(scrolled, 0);
            QCOMPARE(firstLine, QStringLiteral("0000"));
            QCOMPARE(caption(w), QStringLiteral("Amateur : %1 van de %1").arg(hits + 3));
        }
        QCOMPARE(modalShows, 2);
    }

    // handOver() only stores the participant in the hidden fields and starts the timer. The search
    // by name happens at the tick, and since nobody matches, the window offers to add the person.
    void handOverOffersToAddTheParticipant()
    {
        frmAmateur &w = open(threeStations());
        w.handOver(4, QStringLiteral("Kees"), QStringLiteral("pa9xyz"));
        QCOMPARE(w.txtX->text(), QStringLiteral("4"));
        QCOMPARE(w.txtZnaam->text(), QStringLiteral("Kees"));
        QCOMPARE(w.txtZcall->text(), QStringLiteral("pa9xyz"));
        QVERIFY(w.Check2->isChecked());
        QVERIFY(w.tmrKlik->isActive());

        w.tmrKlikTick();
        QVERIFY(!w.tmrKlik->isActive());
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("Naam"));
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        const platform::Message offer = fakes->dialogs.messages.first();
        QCOMPARE(offer.text, QStringLiteral("Niets gevonden\nWil je deze amateur toevoegen?"));
        QCOMPARE(offer.title, QStringLiteral("Kees"));
        QCOMPARE(offer.icon, MessageIcon::Information);
        QCOMPARE(offer.buttons, MessageButtons::YesNo);
        // No answer was queued, and the fake's own answer counts as Yes here, so the window is now
        // adding a station.
        QVERIFY(records().isAdding());
        QCOMPARE(w.fieldText(1), QStringLiteral("KEES"));
        QCOMPARE(w.fieldText(0), QStringLiteral("PA9XYZ"));
        // Unlike the new button, this way of adding proposes no country. Name and call are already
        // filled in, in capitals, so the focus goes to the address.
        QCOMPARE(w.fieldText(6), QString());
        QCOMPARE(w.focusWidget(), w.txtFields[2]);
        QCOMPARE(w.txtZoek->text(), QString());
        QVERIFY(w.cmdUpdate->isEnabled());
    }

    void handOverDeclinedReturnsToTheStationShown()
    {
        frmAmateur &w = open(threeStations());
        records().moveTo(1);
        w.handOver(0, QStringLiteral("Kees"), QStringLiteral("PA9XYZ"));
        // Has to be queued before the tick, because the question is asked within it.
        fakes->dialogs.answers << MessageAnswer::No;
        w.tmrKlikTick();
        QVERIFY(!records().isAdding());
        QCOMPARE(caption(w), QStringLiteral("Amateur : 2 van de 3"));
        QCOMPARE(w.focusWidget(), w.txtZoek);
        QCOMPARE(records().count(), 3);
    }

    // There are hits, so no offer to add follows. The action only counts the lines, and the hook
    // then closes the list as cancelled.
    void handOverOfACommonNameOpensTheList()
    {
        frmAmateur &w = open(threeStations());
        int lines = 0;
        whileModal([&](QDialog &dialog) { lines = static_cast<frmMultiFound &>(dialog).List1->count(); });
        w.handOver(2, QStringLiteral("Jan"), QStringLiteral("PA3CC"));
        w.tmrKlikTick();
        QCOMPARE(lines, 2);
        QCOMPARE(w.txtZoek->text(), QString());
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    // A station without a call has no page, so a double-click there does nothing. In the remarks
    // the mouse has to be sent to the viewport, in a line field to the field itself.
    void doubleClickOpensTheCallPage()
    {
        frmAmateur &w = open({station("", "ZONDER CALL"), station("PA3ABC", "JAN")});
        auto *remarks = static_cast<QPlainTextEdit *>(w.txtFields[9]);
        QTest::mouseDClick(remarks->viewport(), Qt::LeftButton);
        QVERIFY(fakes->web.opened.isEmpty());
        records().moveNext();
        QTest::mouseDClick(remarks->viewport(), Qt::LeftButton);
        QTest::mouseDClick(w.txtFields[3], Qt::LeftButton);
        QCOMPARE(fakes->web.opened.size(), 2);
        QCOMPARE(fakes->web.opened.first().toString(), QStringLiteral("https://www.qrz.com/db/PA3ABC"));
    }

    // The call is joined to the configured address as plain data. Without a slash in between, a
    // call beginning with a dot would lengthen the host name, and an unencoded @ or : could change
    // what counts as the host.
    void lookupsStayOnTheConfiguredHost_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("opened");
        QTest::newRow("address without a path") << "https://www.qrz.com" << ".EVIL.EXAMPLE"
                                                << "https://www.qrz.com/.EVIL.EXAMPLE";
        QTest::newRow("no scheme, no path") << "www.qrz.com" << ".evil.example"
                                            << "http://www.qrz.com/.evil.example";
        QTest::newRow("user part") << "https://www.qrz.com/db/" << "@evil.example" << "https://www.qrz.com/db/%40evil.example";
        QTest::newRow("port") << "https://www.qrz.com" << ":8080" << "https://www.qrz.com/%3A8080";
        // This address has a query, so no slash is added, and & = and / in the call are encoded so
        // that they stay part of the one value.
        QTest::newRow("query") << "https://lookup.example/?call=" << "PA3ABC&x=/../" << "https://lookup.example/?call=PA3ABC%26x%3D%2F..%2F";
    }
    void lookupsStayOnTheConfiguredHost()
    {
        QFETCH(QString, base);
        QFETCH(QString, call);
        QFETCH(QString, opened);
        settings::WebAddresses addresses;
        addresses.callPageAddress = base;
        settings::setWebAddresses(addresses);
        frmAmateur &w = open({station(call, "JAN")});
        QTest::mouseDClick(w.txtFields[3], Qt::LeftButton);
        // Put back before the checks, because a failing check leaves the function at once.
        settings::setWebAddresses(settings::WebAddresses());
        QCOMPARE(fakes->web.opened.size(), 1);
        QCOMPARE(fakes->web.opened.first().toString(QUrl::FullyEncoded), opened);
        QCOMPARE(fakes->web.opened.first().host(), QUrl::fromUserInput(base).host());
    }

    // (which lookup, its setting, a base without a website) -> nothing is
    // opened and a message says why and which line of which file to change.
    void aRefusedLookupSaysWhy_data()
    {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("reason");
        QTest::newRow("callsign page, a file") << "call" << "CallPageAddress" << "file:///home/jan/calls/"
                                               << "begint niet met http:// of https://";
        QTest::newRow("map, no host") << "map" << "MapPageAddress" << "https:///maps/"
                                      << "staat geen website";
        QTest::newRow("grid, a file") << "grid" << "GridLookupAddress" << "file:///tmp/grid?Address="
                                      << "begint niet met http:// of https://";
    }
    void aRefusedLookupSaysWhy()
    {
        QFETCH(QString, lookup);
        QFETCH(QString, setting);
        QFETCH(QString, base);
        QFETCH(QString, reason);
        settings::WebAddresses addresses;
        // Only the address under test is replaced; the other two keep their standard values.
        addresses.callPageAddress = lookup == "call" ? base : addresses.callPageAddress;
        addresses.mapPageAddress = lookup == "map" ? base : addresses.mapPageAddress;
        addresses.gridLookupAddress = lookup == "grid" ? base : addresses.gridLookupAddress;
        settings::setWebAddresses(addresses);
        // Call, address and place are all filled, so a lookup can't be skipped for lack of data
        // and the refusal must come from the configured address.
        frmAmateur &w = open({{{"call", "PA3ABC"}, {"naam", "JAN"}, {"adres", "Kerkweg 5"}, {"qth", "Ede"}}});
        if (lookup == "call")
            QTest::mouseDClick(w.txtFields[1], Qt::LeftButton);
        else if (lookup == "map")
            w.cmdMap->click();
        else
            w.cmdZoekGrid->click();
        settings::setWebAddresses(settings::WebAddresses());
        QVERIFY(fakes->web.opened.isEmpty());
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        const platform::Message &said = fakes->dialogs.messages.first();
        QVERIFY2(said.text.startsWith("De webpagina wordt niet geopend. "), qPrintable(said.text));
        QVERIFY2(said.text.contains(reason), qPrintable(said.text));
        QVERIFY2(said.text.contains(base), qPrintable(said.text));
        // The setting's name belongs in the message, since the user has to find that line in the
        // file to put it right.
        QVERIFY2(said.text.contains("de regel " + setting + "= van het bestand webadressen in de programmamap"),
                 qPrintable(said.text));
        QCOMPARE(said.title, QStringLiteral("Webadres openen"));
        QCOMPARE(said.icon, MessageIcon::Exclamation);
    }

    // An empty expectation means that no page may be opened: the map needs an address, the locator
    // lookup a place.
    void mapAndGridAddresses_data()
    {
        QTest::addColumn<QString>("adres");
        QTest::addColumn<QString>("qth");
        QTest::addColumn<QString>("land");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("grid");
        const QString map = QStringLiteral("https://www.google.com/maps/place/");
        const QString grid = QStringLiteral("https://www.levinecentral.com/ham/grid_square.php?Address=");
        // The map address keeps the blanks as plus signs, while the locator lookup leaves them out
        // and puts commas between the parts.
        QTest::newRow("blanks") << "Lange Voorhout 34" << "Den Haag" << "NEDERLAND"
                                << map + "Lange+Voorhout+34+Den+Haag" << grid + "LangeVoorhout34,DenHaag,NL";
        QTest::newRow("empty place") << "Kerkweg 5" << "" << "" << map + "Kerkweg+5+" << "";
        // An empty country counts as the Netherlands, so NL is added, and the empty address leaves
        // only its comma. A country that isn't in the table, as in the next row, is left out
        // altogether.
        QTest::newRow("empty address") << "" << "Ede" << "" << "" << grid + ",Ede,NL";
        QTest::newRow("country outside the table") << "Ring 1" << "Wenen" << "Oostenrijk"
                                                   << map + "Ring+1+Wenen" << grid + "Ring1,Wenen";
    }
    void mapAndGridAddresses()
    {
        QFETCH(QString, adres);
        QFETCH(QString, qth);
        QFETCH(QString, land);
        QFETCH(QString, map);
        QFETCH(QString, grid);
        frmAmateur &w = open({{{"call", "PA1AA"}, {"adres", adres}, {"qth", qth}, {"land", land}}});
        w.cmdMap->click();
        QCOMPARE(fakes->web.opened.isEmpty() ? QString() : fakes->web.opened.last().toString(QUrl::FullyEncoded), map);
        // Without this, a locator lookup that opens nothing would be compared with the map page
        // opened just before.
        fakes->web.opened.clear();
        w.cmdZoekGrid->click();
        QCOMPARE(fakes->web.opened.isEmpty() ? QString() : fakes->web.opened.last().toString(QUrl::FullyEncoded), grid);
    }

    void copyOfAnEmptyEmailDoesNothing()
    {
        frmAmateur &w = open({station("PA1AA", "JAN")});
        w.Command3->click();
        // The fake begins with this text, so finding it unchanged, with no writes, shows that the
        // clipboard wasn't even emptied.
        QCOMPARE(fakes->clipboard.content, QStringLiteral("(onaangeroerd)"));
        QCOMPARE(fakes->clipboard.writes, 0);
        QCOMPARE(modalShows, 0);
    }

    void copyShowsTheNotice_data()
    {
        QTest::addColumn<bool>("email");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<int>("down");
        QTest::newRow("callsign") << false << "PA1AA" << 600;
        QTest::newRow("e-mail") << true << "jan@example.nl" << 3500;
    }
    void copyShowsTheNotice()
    {
        QFETCH(bool, email);
        QFETCH(QString, copied);
        QFETCH(int, down);
        frmAmateur &w = open({{{"call", "PA1AA"}, {"email", "jan@example.nl"}}});
        // Moves the window away from the corner of the screen, so a notice placed without regard
        // to the window would be noticed.
        w.move(100, 80);
        QString title, label;
        QPoint place;
        bool timerRunning = false;
        whileModal([&](QDialog &dialog) {
            auto &notice = static_cast<frmMessage &>(dialog);
            title = notice.windowTitle();
            label = notice.Label1->text();
            place = notice.pos();
            timerRunning = notice.Timer1->isActive() && notice.Timer1->interval() == 1100;
            // Closes the notice through its own tick instead of waiting out the 1100 milliseconds.
            notice.Timer1Tick();
        });
        (email ? w.Command3 : w.Command2)->click();
        QCOMPARE(fakes->clipboard.content, copied);
        QCOMPARE(modalShows, 1);
        QCOMPARE(title, QStringLiteral("TIP Bericht"));
        QCOMPARE(label, QStringLiteral("Rechtsklikken om weer te plakken!"));
        QVERIFY(timerRunning);
        // The offset is given in twips and counted from the outer corner of the window: always
        // 1800 to the right, and 600 or 3500 down depending on which copy button was pressed.
        QCOMPARE(place, w.frameGeometry().topLeft() + QPoint(platform::tw(1800), platform::tw(down)));
    }

    // The notice ignores both close() and Escape, so its timer is the only way out tested here.
    // The tick must also stop the timer, or it would go on firing on a hidden window.
    void noticeClosesOnlyByItsTimer()
    {
        frmMessage notice;
        notice.show();
        QVERIFY(!(notice.windowFlags() & Qt::WindowCloseButtonHint));
        notice.close();
        QTest::keyClick(&notice, Qt::Key_Escape);
        QVERIFY(notice.isVisible());
        notice.Timer1Tick();
        QVERIFY(!notice.isVisible());
        QVERIFY(!notice.Timer1->isActive());
    }

    // The close box and Escape (from the window or the search box) close the
    // directory alike: the station shown is written back, the search emptied.
    void closingWritesTheStationBack_data()
    {
        QTest::addColumn<QString>("closeBy");
        QTest::newRow("close box") << "close box";
        QTest::newRow("Escape in the window") << "Escape";
        QTest::newRow("Escape in the search box") << "Escape in txtZoek";
    }
    // The changed name is never saved with the button, so finding it in the table proves that
    // closing wrote it. Escape in the search box has to reach the window instead of being used up
    // by the box.
    void closingWritesTheStationBack()
    {
        QFETCH(QString, closeBy);
        frmAmateur &w = open(threeStations());
        showActive(w);
        w.setFieldText(1, QStringLiteral("JANTJE"));
        w.txtZoek->setText(QStringLiteral("ABC"));
        if (closeBy == "close box")
            w.close();
        else
            QTest::keyClick(closeBy == "Escape" ? static_cast<QWidget *>(&w) : w.txtZoek, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.txtZoek->text(), QString());
        QCOMPARE(storedValue(*db, 0, QStringLiteral("naam")), QStringLiteral("JANTJE"));
    }
};

// Makes the main function with a QApplication, which the widgets need. The moc file after it has
// to be included here because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(FrmAmateurTest)
#include "test_frmamateur.moc"
