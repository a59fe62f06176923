/*
 * Drives the notes window against a database file of its own and checks what ends up in table
 * notes. Each test starts with a newly made file; storedNotes() and store() read and write the row
 * with the highest id directly, beside the window. A FakePlatform is made before each window and
 * stands in for the user's message answers. The window's two timers are not waited for: tests call
 * their slots by hand, tmrOpstart_Timer() to move to the last row and Timer1_Timer() to set the
 * focus.
 */
#include "fakeplatform.h"
#include "notes/frmNotities.h"
#include "platform/modal.h"
#include "store/database.h"
#include "store/schema.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using notes::frmNotities;

class FrmNotitiesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Replaced by init() for every test, so a window must not outlive the test that made it: it
    // holds a reference to this database.
    std::unique_ptr<store::Database> db;

    // The notes n1..n10 of the last row of table notes.
    QStringList storedNotes()
    {
        QSqlQuery query(db->sql());
        query.exec(QStringLiteral("SELECT n1, n2, n3, n4, n5, n6, n7, n8, n9, n10 FROM notes ORDER BY id DESC LIMIT 1"));
        QStringList notes;
        // With no row in the table the list stays empty, so at() may only be used on the result
        // when a row is sure to exist.
        if (query.next()) {
            for (int i = 0; i < 10; ++i)
                notes << query.value(i).toString();
        }
        return notes;
    }

    // Note numbers run from 1 to 10. The number goes into the SQL text because a column name
    // cannot be bound, while the text itself is bound. On an empty table the update changes
    // nothing and still succeeds.
    void store(int note, const QString &text)
    {
        QSqlQuery query(db->sql());
        query.prepare(QStringLiteral("UPDATE notes SET n%1 = ? WHERE id = (SELECT max(id) FROM notes)").arg(note));
        query.addBindValue(text);
        QVERIFY(query.exec());
    }

private slots:
    void init()
    {
        const QString path = dir.filePath(store::DatabaseFileName);
        // The old database is let go before its file is removed and a new one is opened at the
        // same path.
        db.reset();
        QFile::remove(path);
        QString error;
        db = store::Database::open(path, &error);
        QVERIFY2(db, qPrintable(error));
    }

    void cleanup()
    {
        // Runs after a failed test too, so a hook never reaches the dialogs of the next test.
        platform::setModalHook({});
    }

    void layoutAndNames()
    {
        testsupport::FakePlatform fake;
        frmNotities window(*db);
        QCOMPARE(window.objectName(), QStringLiteral("frmNotities"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Notities"));
        QCOMPARE(window.SSTab1->count(), 10);
        QStringList captions;
        for (int i = 0; i < 10; ++i) {
            captions << window.SSTab1->tabText(i);
            // Tabs count from 0 and notes from 1: tab 0 holds txtNot(1), tab 9 holds txtNot(10).
            QCOMPARE(window.SSTab1->widget(i), static_cast<QWidget *>(window.txtNot(i + 1)));
            QCOMPARE(window.txtNot(i + 1)->objectName(), QStringLiteral("txtNot_%1").arg(i + 1));
        }
        QCOMPARE(captions, (QStringList{"Notitie 1", "Notitie 2", "Notitie 3", "Notitie 4", "Notitie 5",
                                        "Notitie 6", "Notitie 7", "Notitie 8", "Notitie 9", "Agenda"}));
        QCOMPARE(window.Label1->text(), QStringLiteral("Bereid hier je onderwerpen al vast voor"));
        QCOMPARE(window.Command1->text(), QStringLiteral("OK"));
        QCOMPARE(window.Command2->text(), QStringLiteral("Wis"));
        // Both timers run from construction on, so a test that lets the event loop run long enough
        // gets their slots without calling them.
        QVERIFY(window.Timer1->isActive());
        QCOMPARE(window.Timer1->interval(), 300);
        QVERIFY(window.tmrOpstart->isActive());
        QCOMPARE(window.tmrOpstart->interval(), 444);
    }

    void tabClickNamesTheTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("label");
        QTest::newRow("Notitie 4") << 3 << "Je werkt in tabblad 4";
        // The label uses the number of the tab, also for the tenth, whose caption is "Agenda":
        // index 9 gives 10.
        QTest::newRow("Agenda") << 9 << "Je werkt in tabblad 10";
    }

    void tabClickNamesTheTab()
    {
        QFETCH(int, tab);
        QFETCH(QString, label);
        testsupport::FakePlatform fake;
        frmNotities window(*db);
        window.SSTab1->setCurrentIndex(tab);
        QCOMPARE(window.Label1->text(), label);
    }

    void okBlanksEmptyNotesAndKeepsTyped()
    {
        testsupport::FakePlatform fake;
        frmNotities window(*db);
        for (int i = 1; i <= 10; ++i) {
            // Notes 2, 5 and 9 stay untouched, so empty ones are tested between filled ones and
            // not just at the end.
            if (i != 2 && i != 5 && i != 9)
                window.txtNot(i)->setPlainText(QStringLiteral("onderwerp %1\nregel twee").arg(i));
        }
        window.Command1->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));

        const QStringList stored = storedNotes();
        for (int i = 1; i <= 10; ++i) {
            // OK stores a single blank for an empty note; the close box, tested further down,
            // leaves it empty.
            const QString expected = (i == 2 || i == 5 || i == 9) ? QStringLiteral(" ")
                                                                  : QStringLiteral("onderwerp %1\nregel twee").arg(i);
            QCOMPARE(stored.at(i - 1), expected);
        }
    }

    void notesComeBackAtTheNextOpening()
    {
        testsupport::FakePlatform fake;
        {
            // The block destroys the first window before the second opens, so the text can only
            // come back through the database.
            frmNotities window(*db);
            QTest::keyClicks(window.txtNot(10), QStringLiteral("Agenda: QSL-kaarten"));
            window.Command1->click();
        }
        frmNotities again(*db);
        again.tmrOpstart_Timer();
        QCOMPARE(again.txtNot(10)->toPlainText(), QStringLiteral("Agenda: QSL-kaarten"));
    }

    void closeBoxSavesAndKeepsEmptyNotesEmpty()
    {
        testsupport::FakePlatform fake;
        // The hook receives the dialog that showNotes() opens and plays the user. The cast holds
        // because no other dialog is opened here.
        platform::setModalHook([](QDialog &dialog) {
            auto &window = static_cast<frmNotities &>(dialog);
            window.txtNot(3)->setPlainText(QStringLiteral("Veldag"));
            window.close();
        });
        notes::showNotes(*db, nullptr);
        const QStringList stored = storedNotes();
        QCOMPARE(stored.at(2), QStringLiteral("Veldag"));
        QCOMPARE(stored.at(0), QString());
        QCOMPARE(stored.at(9), QString());
    }

    void wisAsksAndBlanksTheNoteInFront_data()
    {
        QTest::addColumn<platform::MessageAnswer>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ok") << platform::MessageAnswer::Ok << " ";
        // After Cancel the stored text must still be there, in the row as well as in the window.
        QTest::newRow("cancel") << platform::MessageAnswer::Cancel << "vergadering";
    }

    void wisAsksAndBlanksTheNoteInFront()
    {
        QFETCH(platform::MessageAnswer, answer);
        QFETCH(QString, expected);
        store(10, QStringLiteral("vergadering"));
        // Note 1 gets a text as well, to show that only the note in front is blanked.
        store(1, QStringLiteral("blijft"));
        testsupport::FakePlatform fake;
        // The answer is queued before the click, as the question is asked and answered within it.
        fake.dialogs.answers.enqueue(answer);
        frmNotities window(*db);
        window.tmrOpstart_Timer();
        window.SSTab1->setCurrentIndex(9);

        window.Command2->click();

        QCOMPARE(fake.dialogs.messages.size(), 1);
        QCOMPARE(fake.dialogs.messages.first(),
                 (platform::Message{QStringLiteral("Je gaat notitie 10 verwijderen"), QStringLiteral("Verwijder deelnotitie"),
                                    platform::MessageIcon::Information, platform::MessageButtons::OkCancelSafe}));
        QCOMPARE(storedNotes().at(9), expected);
        QCOMPARE(storedNotes().at(0), QStringLiteral("blijft"));
        QCOMPARE(window.txtNot(10)->toPlainText(), expected);
        // Only OK has to bring the focus back to the blanked note; nothing is asked of it after
        // Cancel.
        if (answer == platform::MessageAnswer::Ok)
            QCOMPARE(window.focusWidget(), static_cast<QWidget *>(window.txtNot(10)));
    }

    void firstTimerPutsTheFocusInTheFirstNote()
    {
        testsupport::FakePlatform fake;
        frmNotities window(*db);
        window.Timer1_Timer();
        QVERIFY(!window.Timer1->isActive());
        // focusWidget() tells which child would have the focus, so the window need not be shown or
        // active.
        QCOMPARE(window.focusWidget(), static_cast<QWidget *>(window.txtNot(1)));
    }

    // With more than one row the window starts on the first and moves to
    // the last, which is the one it keeps.
    void startTimerMovesToTheLastRow()
    {
        QSqlQuery query(db->sql());
        // A new database already has one row, so this makes a second, with the highest id.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO notes (n1) VALUES ('laatste')")));
        store(1, QStringLiteral("laatste"));
        QVERIFY(query.exec(QStringLiteral("UPDATE notes SET n1 = 'eerste' WHERE id = (SELECT min(id) FROM notes)")));
        testsupport::FakePlatform fake;
        frmNotities window(*db);
        QCOMPARE(window.txtNot(1)->toPlainText(), QStringLiteral("eerste"));
        window.tmrOpstart_Timer();
        QVERIFY(!window.tmrOpstart->isActive());
        QCOMPARE(window.txtNot(1)->toPlainText(), QStringLiteral("laatste"));
        window.txtNot(2)->setPlainText(QStringLiteral("nieuw"));
        window.Command1->click();
        // storedNotes() reads the highest id, so this proves that the text went to the last row
        // and not to the one first shown.
        QCOMPARE(storedNotes().at(1), QStringLiteral("nieuw"));
    }

    void tableWithoutRowGetsOneWhenWritten()
    {
        QSqlQuery query(db->sql());
        QVERIFY(query.exec(QStringLiteral("DELETE FROM notes")));
        testsupport::FakePlatform fake;
        {
            frmNotities window(*db);
            window.txtNot(1)->setPlainText(QStringLiteral("niet kwijt"));
            window.Command1->click();
        }
        // value(0) gives an empty string when no row was written, so the comparison fails cleanly
        // where at(0) would go out of range.
        QCOMPARE(storedNotes().value(0), QStringLiteral("niet kwijt"));
    }
};

QTEST_MAIN(FrmNotitiesTest)
#include "test_frmnotities.moc"
