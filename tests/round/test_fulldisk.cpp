// A full disk during a net: the notice shows while writes fail, and once
// space is freed everything typed meanwhile is stored. The folder lies on a
// small file system of its own that full_disk_test.sh mounts and passes in
// NETVOERDER_FULLDISK_DIR.

#include "fakeplatform.h"
#include "maincontrols.h"
#include "programfixture.h"
#include "sheetcontrols.h"
#include "round/checkin.h"
#include "round/liveround.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using testsupport::FakePlatform;
using testsupport::Program;

namespace {

// Writes until the file system refuses another byte.
bool fillUp(QFile &filler)
{
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    for (qint64 chunk : {qint64(64 * 1024), qint64(4096), qint64(1)}) {
        const QByteArray data(chunk, 'x');
        while (filler.write(data) == chunk) {
        }
    }
    filler.close();
    return true;
}

} // namespace

class FullDiskTest : public QObject {
    Q_OBJECT
private slots:
    void aFullDiskDelaysSavingButLosesNothing()
    {
        const QString mount = qEnvironmentVariable("NETVOERDER_FULLDISK_DIR");
        if (mount.isEmpty())
            QSKIP("needs a small file system of its own: run through full_disk_test.sh");
        FakePlatform fakes;
        const QString folder = QDir(mount).filePath("map");
        QVERIFY(QDir().mkpath(folder));
        Program program(folder);
        testsupport::storeRounds(*program.database, {"R1"});
        app::frmMain &w = program.quietWindow();
        w.tmrRondeTick();
        ronde::LiveRound &live = w.liveRound();
        QVERIFY(live.beginNew());
        testsupport::headerBox(w, "txtNetvoerderCall")->setText("PB9Q");
        testsupport::sheetBox(w, "Text1", 0)->setText("PB9Q");
        QVERIFY(live.saveNow());
        auto *notice = w.findChild<QLabel *>("lblSaveNotice");
        QVERIFY(notice && notice->isHidden());

        QFile filler(QDir(mount).filePath("filler"));
        QVERIFY(fillUp(filler));
        const QStringList calls = {"PA3ABC", "PD1XYZ", "ON4NEW", "PA0ONE", "PA0TWO", "PA0TRE"};
        for (const QString &call : calls) {
            w.checkIn().placeEntry(call);
            w.checkIn().tmrToeVoeg->stop();
            QTest::qWait(200);
        }
        testsupport::sheetBox(w, "Text4", 3)->setText(QString(2000, QLatin1Char('o')));   // a long remark while the disk is full
        QTRY_VERIFY_WITH_TIMEOUT(!notice->isHidden(), 5000);
        QCOMPARE(notice->text(), QStringLiteral("Ronde nog niet opgeslagen — schijf vol"));
        QTest::qWait(1500);
        QVERIFY2(!notice->isHidden(), "still full: the notice stays");

        QVERIFY(filler.remove());
        QTRY_VERIFY_WITH_TIMEOUT(notice->isHidden(), 5000);
        for (int i = 0; i < calls.size(); ++i)
            QCOMPARE(testsupport::storedValue(folder, 1, store::slotColumn("call", i + 1)), calls.at(i));
        QCOMPARE(testsupport::storedValue(folder, 1, "on4").size(), 2000);

        w.close();
        QVERIFY(!fakes.dialogs.texts().join("\n").contains("niet opgeslagen"));
    }

    // The close while the disk is still full: it asks "Opnieuw proberen" or
    // "Toch afsluiten", naming the check-ins not stored; trying again after
    // space was freed stores every one of them, and the close says so under
    // the live round's number. "Toch afsluiten" loses only what it named.
    void closingOnAFullDiskAsksAndKeepsEveryCheckInOnRetry_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("opnieuw proberen after freeing space") << true;
        QTest::newRow("toch afsluiten") << false;
    }
    void closingOnAFullDiskAsksAndKeepsEveryCheckInOnRetry()
    {
        QFETCH(bool, retry);
        const QString mount = qEnvironmentVariable("NETVOERDER_FULLDISK_DIR");
        if (mount.isEmpty())
            QSKIP("needs a small file system of its own: run through full_disk_test.sh");
        FakePlatform fakes;
        const QString folder = QDir(mount).filePath(retry ? "retry" : "anyway");
        QVERIFY(QDir().mkpath(folder));
        Program program(folder);
        testsupport::storeRounds(*program.database, {"R1"});
        app::frmMain &w = program.quietWindow();
        w.tmrRondeTick();
        ronde::LiveRound &live = w.liveRound();
        QVERIFY(live.beginNew());
        QVERIFY(live.begin());
        QVERIFY(live.fillNewRound("PB9Q", "Piet", "maandag 04 januari 2027"));
        program.context->settings.writeFlag("aan");
        QVERIFY(live.saveNow());

        QFile filler(QDir(mount).filePath("filler"));
        QVERIFY(fillUp(filler));
        for (const QString &call : {QStringLiteral("PA3ABC"), QStringLiteral("PD1XYZ")}) {
            w.checkIn().placeEntry(call);
            w.checkIn().tmrToeVoeg->stop();
        }
        QString asked;
        fakes.dialogs.whileShown = [&](const platform::Message &message) {
            if (message.buttons != platform::MessageButtons::RetryOrClose)
                return;
            asked = message.text;
            if (retry)
                QVERIFY(filler.remove());
        };
        fakes.dialogs.answers.enqueue(retry ? platform::MessageAnswer::Ok : platform::MessageAnswer::Cancel);
        w.close();
        QCOMPARE(fakes.dialogs.messages.first().title, QStringLiteral("Ronde niet opgeslagen"));
        QCOMPARE(fakes.dialogs.messages.first().buttons, platform::MessageButtons::RetryOrClose);
        QVERIFY2(asked.endsWith(QStringLiteral("Met \"Toch afsluiten\" gaan deze aanmeldingen verloren: PA3ABC, PD1XYZ.")),
                 qPrintable(asked));
        if (retry) {
            QCOMPARE(fakes.dialogs.messages.size(), 2);
            QCOMPARE(fakes.dialogs.messages.last().title, QStringLiteral("Afsluiten en opslaan van ronde 2"));
            QCOMPARE(testsupport::storedValue(folder, 1, "call2"), QStringLiteral("PA3ABC"));
            QCOMPARE(testsupport::storedValue(folder, 1, "call3"), QStringLiteral("PD1XYZ"));
        } else {
            // No "opgeslagen" (the "basis" file that cannot be written says so too).
            QVERIFY(!fakes.dialogs.texts().join('\n').contains(QStringLiteral("Ronde is opgeslagen")));
            QVERIFY(filler.remove());
            QCOMPARE(testsupport::storedValue(folder, 1, "call1"), QStringLiteral("PB9Q"));
            QCOMPARE(testsupport::storedValue(folder, 1, "call2"), QString());
        }
    }
};

QTEST_MAIN(FullDiskTest)
#include "test_fulldisk.moc"
