/*
 * Checks which database is opened at start: the local file when nothing is set, or the club server
 * named by the settings file or the --database option. When the server cannot be used, the user is
 * asked whether to go on locally, and the queued fake answer decides between a local store and
 * none. Passing a window maker adds the connecting window, during which the event loop has to keep
 * running. The tests share one folder, so the setting and the local database are removed before
 * each of them.
 */
#include "app/storechoice.h"
#include "clubserver.h"
#include "eventloop.h"
#include "fakeplatform.h"
#include "silentlistener.h"
#include "store/serveraddress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace app;
using platform::MessageAnswer;

// Longer than any stall of the event loop itself on a busy machine, and far
// below the connect time-out: a wait over it was a wait on the network.
constexpr qint64 NetworkWaitMs = 1000;

// Stands in for the connecting window: keeps its text, and gives up at once
// when asked to.
struct ConnectingWindowSpy {
    QStringList texts;
    // Set this before the store is opened; it is read at the moment the window is asked for.
    bool giveUp = false;

    // The returned function keeps a pointer to this spy, so the spy must outlive the call that
    // opens the store.
    ConnectingWindowMaker maker()
    {
        return [this](const QString &text, const std::function<void()> &cancel) {
            texts << text;
            // The cancel is run from the event loop, after the maker has returned, as a click
            // would be. Calling it right here would cancel before the caller has its window.
            if (giveUp)
                QTimer::singleShot(0, cancel);
            return std::make_unique<QObject>();
        };
    }
};

// Which store the program opens at start, and what it says when the club
// database cannot be used.
class StoreChoiceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Opening for writing empties the file, so a second call in one test replaces the earlier
    // address.
    void writeSetting(const QByteArray &line)
    {
        QFile file(dir.filePath(ClubDatabaseFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(line + "\r\n");
    }

private slots:
    // A setting left by an earlier test would send the next one to a server, and a leftover
    // database would spoil the checks that none was made. Removing a file that is not there does
    // no harm.
    void init()
    {
        QFile::remove(dir.filePath(ClubDatabaseFile));
        QFile::remove(dir.filePath(store::DatabaseFileName));
    }

    void withoutSettingTheLocalFileOpensSilently()
    {
        testsupport::FakePlatform fake;
        QString error;
        auto db = openChosenStore({"netvoerder"}, dir.path(), &error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(!db->isServer());
        QVERIFY(QFile::exists(dir.filePath(store::DatabaseFileName)));
        QVERIFY(fake.dialogs.messages.isEmpty());
    }

    void settingFileAndOptionNameTheClubDatabase()
    {
        const store::ServerAddress club = testsupport::freshClubDatabase("nv_choice");
        // A different address from the one in the option, so that the path checked below shows
        // which of the two was used.
        writeSetting("postgresql://nobody@elders:5432/nergens");
        testsupport::FakePlatform fake;
        QString error;
        // The option wins over the file.
        auto db = openChosenStore({"netvoerder", "--database", club.shown()}, dir.path(), &error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(db->isServer());
        QCOMPARE(db->path(), club.shown());
        QVERIFY(fake.dialogs.messages.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(store::DatabaseFileName)));

        // Closes the first connection before the same club database is opened again, this time
        // through the file.
        db.reset();
        writeSetting(club.shown().toUtf8());
        ConnectingWindowSpy window;   // the program's start: tried first on the probe's thread
        db = openChosenStore({"netvoerder"}, dir.path(), &error, store::Database::Check::Layout, window.maker());
        QVERIFY2(db && db->isServer(), qPrintable(error));
        QCOMPARE(db->path(), club.shown());
        QVERIFY(fake.dialogs.messages.isEmpty());
    }

    void aSilentServerNeverHoldsUpTheEventLoopAndEndsInTheSameQuestion_data()
    {
        QTest::addColumn<bool>("giveUp");
        QTest::newRow("waited out") << false;
        QTest::newRow("given up in the connecting window") << true;
    }

    // Waiting out the silence and giving up both end without a store; they differ in whether the
    // question is asked.
    void aSilentServerNeverHoldsUpTheEventLoopAndEndsInTheSameQuestion()
    {
        QFETCH(bool, giveUp);
        testsupport::SilentListener listener;   // takes the connection and never answers
        QVERIFY(listener.port() > 0);
        store::ServerAddress silent = testsupport::testServer();
        silent.host = QStringLiteral("127.0.0.1");
        silent.port = listener.port();
        writeSetting(silent.shown().toUtf8());
        testsupport::FakePlatform fake;
        // Queued in both cases, but used only when the wait runs out. After giving up no question
        // is shown.
        fake.dialogs.answers.enqueue(MessageAnswer::No);
        ConnectingWindowSpy window;
        window.giveUp = giveUp;

        std::unique_ptr<store::Database> db;
        // Starts filled, so that the check for an empty text below proves it was cleared.
        QString error = QStringLiteral("not yet");
        // The loop runs on inside the start's wait; the timer there tells every stall.
        const qint64 longestStall = testsupport::longestStallDuring(50, [&] {
            db = openChosenStore({"netvoerder"}, dir.path(), &error, store::Database::Check::Layout, window.maker());
        });
        // Opening may take long in total; what counts is the longest stretch in which the loop did
        // not run. A blocking connect on this thread would show up as one stall over the limit.
        QVERIFY2(longestStall < NetworkWaitMs, qPrintable(QString::number(longestStall)));
        QVERIFY(!db);
        QVERIFY(error.isEmpty());
        // The window is asked for once, and its text names the database and the host.
        QCOMPARE(window.texts, QStringList{QStringLiteral("Verbinden met de clubdatabase %1 op 127.0.0.1 …")
                                               .arg(silent.databaseName)});
        if (giveUp) {
            QVERIFY(fake.dialogs.messages.isEmpty());   // stopped: nothing more to read
            return;
        }
        QCOMPARE(fake.dialogs.messages.size(), 1);
        const QString text = fake.dialogs.messages.first().text;
        QVERIFY2(text.startsWith(QStringLiteral("De server 127.0.0.1 (poort %1) geeft geen antwoord: het netwerk is "
                                                "weg of de server hangt.").arg(silent.port)),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("Wat je dan invoert, staat niet in de clubdatabase.")), qPrintable(text));
    }

    void unreachableServerOffersTheLocalFile_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("go on locally") << MessageAnswer::Yes;
        QTest::newRow("stop") << MessageAnswer::No;
    }

    void unreachableServerOffersTheLocalFile()
    {
        QFETCH(MessageAnswer, answer);
        store::ServerAddress nowhere = testsupport::testServer();
        // A host that is a path means a local socket folder to PostgreSQL. No server listens in
        // this one, so the connection fails at once instead of waiting for a time-out.
        nowhere.host = dir.filePath("geen-server");
        writeSetting(nowhere.shown().toUtf8());
        testsupport::FakePlatform fake;
        fake.dialogs.answers.enqueue(answer);
        QString error;
        // Without a window maker the failure leads to the same kind of question.
        auto db = openChosenStore({"netvoerder"}, dir.path(), &error);
        QCOMPARE(fake.dialogs.messages.size(), 1);
        const platform::Message shown = fake.dialogs.messages.first();
        QCOMPARE(shown.title, QStringLiteral("Clubdatabase"));
        QCOMPARE(shown.icon, platform::MessageIcon::Exclamation);
        QCOMPARE(shown.buttons, platform::MessageButtons::YesNo);
        QVERIFY2(shown.text.startsWith(QStringLiteral("Bij de server op deze computer (map %1) neemt niets "
                                                      "verbindingen aan: de server van de clubdatabase draait niet")
                                           .arg(nowhere.host)), qPrintable(shown.text));
        QVERIFY2(shown.text.endsWith(QStringLiteral("\n\nWil je verder met de eigen database op deze computer (%1)? "
                                                    "Wat je dan invoert, staat niet in de clubdatabase.")
                                         .arg(QDir::toNativeSeparators(dir.filePath(store::DatabaseFileName)))),
                 qPrintable(shown.text));
        // Yes gives a working store that is not the server's. The question has already warned that
        // what is entered there does not reach the club database.
        if (answer == MessageAnswer::Yes) {
            QVERIFY(db && !db->isServer());
        } else {
            // No store together with an empty error means that the user chose to stop. A caller
            // must test the pointer, not the error text, and has nothing more to show.
            QVERIFY(!db);
            QVERIFY(error.isEmpty());   // the reason was shown once, in the question
            // Declining must not leave an empty local database behind.
            QVERIFY(!QFile::exists(dir.filePath(store::DatabaseFileName)));
        }
    }
};

QTEST_GUILESS_MAIN(StoreChoiceTest)
#include "test_storechoice.moc"
