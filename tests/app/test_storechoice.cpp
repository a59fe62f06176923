#include "app/storechoice.h"
#include "clubserver.h"
#include "fakeplatform.h"
#include "store/serveraddress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace app;
using platform::MessageAnswer;

// Which store the program opens at start, and what it says when the club
// database cannot be used.
class StoreChoiceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    void writeSetting(const QByteArray &line)
    {
        QFile file(dir.filePath(ClubDatabaseFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(line + "\r\n");
    }

private slots:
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

        db.reset();
        writeSetting(club.shown().toUtf8());
        db = openChosenStore({"netvoerder"}, dir.path(), &error);
        QVERIFY(db && db->isServer());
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
        nowhere.host = dir.filePath("geen-server");
        writeSetting(nowhere.shown().toUtf8());
        testsupport::FakePlatform fake;
        fake.dialogs.answers.enqueue(answer);
        QString error;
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
        if (answer == MessageAnswer::Yes) {
            QVERIFY(db && !db->isServer());
        } else {
            QVERIFY(!db);
            QVERIFY(error.isEmpty());   // the reason was shown once, in the question
            QVERIFY(!QFile::exists(dir.filePath(store::DatabaseFileName)));
        }
    }
};

QTEST_GUILESS_MAIN(StoreChoiceTest)
#include "test_storechoice.moc"
