/*
 * Guards the demo data and the folder made from it. The first two tests look only at the lists:
 * they have to agree with each other, because the rounds refer to stations by call and a wrong
 * call would otherwise just give blank names. The other two write a real folder in a temporary
 * directory, then read it back through the same store and settings classes the writer uses, and
 * check that a second run changes nothing.
 */
#include "demofolder.h"

#include "settings/settingsfiles.h"
#include "geo/locator.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

class DemoFolderTest : public QObject {
    Q_OBJECT

    static QSet<QString> directoryCalls()
    {
        QSet<QString> calls;
        for (const demo::DemoStation &station : demo::demoStations())
            calls.insert(station.call);
        return calls;
    }

private slots:
    void everyStationHasAValidLocatorAndAUniqueCall()
    {
        QSet<QString> seen;
        for (const demo::DemoStation &station : demo::demoStations()) {
            // The call is the failure message, so a failed run names the station at fault.
            QVERIFY2(geo::IsValidLocator(station.grid), qPrintable(station.call));
            QVERIFY2(!seen.contains(station.call), qPrintable(station.call));
            seen.insert(station.call);
        }
        QVERIFY(geo::IsValidLocator(demo::DemoHomeGrid));
    }

    // Covers what stationOf and writeRounds take for granted: every round opens with the net
    // controller, every call is in the directory, and no round has more participants than the
    // sheet has slots.
    void everyCallOnASheetIsInTheDirectory()
    {
        const QSet<QString> known = directoryCalls();
        QVERIFY(known.contains(demo::DemoController));
        for (const demo::DemoRound &round : demo::demoRounds()) {
            QCOMPARE(round.participants.first().call, demo::DemoController);
            QVERIFY(round.participants.size() <= store::SlotCount);
            for (const demo::DemoParticipant &p : round.participants)
                QVERIFY2(known.contains(p.call), qPrintable(p.call));
        }
        for (const QString &call : demo::demoLiveCalls())
            QVERIFY2(known.contains(call) && call != demo::DemoController, qPrintable(call));
    }

    void writesTheDatabaseAndTheSettings()
    {
        QTemporaryDir dir;
        // This subfolder does not exist yet, so the test also covers the making of the folder.
        const QString folder = dir.filePath(QStringLiteral("demo"));
        QCOMPARE(demo::writeDemoFolder(folder), QString());

        QString error;
        // writeDemoFolder has let go of its own database object by now, so this opens the file
        // afresh and sees what was really stored.
        auto db = store::Database::open(QDir(folder).filePath(store::DatabaseFileName), &error);
        QVERIFY2(db, qPrintable(error));
        store::RecordSet stations(*db, store::QrzTable, store::qrzColumns());
        QVERIFY(stations.open());
        QCOMPARE(stations.count(), demo::demoStations().size());
        QVERIFY(stations.findFirst(store::FindCriterion::equals(QStringLiteral("call"), QStringLiteral("PA9EVA"))));
        QCOMPARE(stations.text(QStringLiteral("qth")), QStringLiteral("GRONINGEN"));

        store::RecordSet rounds(*db, store::RondeTable, store::rondeColumns());
        QVERIFY(rounds.open());
        QCOMPARE(rounds.count(), demo::demoRounds().size());
        // The last round has the controller in slot 1, PA9IDO in 2, PD9DIK in 3, PD9JOS in 4 and
        // PD9LIA in 5. Only PD9JOS is listening, hence luis4 set and luis5 not.
        QVERIFY(rounds.moveLast());
        QCOMPARE(rounds.text(QStringLiteral("datum")), demo::demoRounds().last().datum);
        QCOMPARE(rounds.text(QStringLiteral("call1")), demo::DemoController);
        QCOMPARE(rounds.text(QStringLiteral("on1")), QStringLiteral("Netvoerder"));
        QCOMPARE(rounds.text(QStringLiteral("naam2")), QStringLiteral("IDO"));
        QVERIFY(rounds.boolValue(QStringLiteral("luis4")));
        QVERIFY(!rounds.boolValue(QStringLiteral("luis5")));

        store::RecordSet notes(*db, store::NotesTable, store::notesColumns());
        QVERIFY(notes.open());
        // Still one record: the notes went into the existing one and none was added.
        QCOMPARE(notes.count(), 1);
        QVERIFY(notes.text(QStringLiteral("n1")).startsWith(QStringLiteral("Welkom")));

        const settings::SettingsFiles settings(folder);
        QCOMPARE(settings.stationFields().groepsCall, demo::DemoClubCall);
        QCOMPARE(settings.stationFields().gridHome, demo::DemoHomeGrid);
        QCOMPARE(settings.plannedTime(), QStringLiteral("60"));
        QCOMPARE(settings.flag(), QStringLiteral("uit"));
    }

    void leavesAFolderWithADatabaseAlone()
    {
        QTemporaryDir dir;
        QCOMPARE(demo::writeDemoFolder(dir.path()), QString());
        const QString path = QDir(dir.path()).filePath(store::DatabaseFileName);
        // The file is read inside a lambda so that its QFile is closed again before the second
        // run.
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QVERIFY(demo::writeDemoFolder(dir.path()).contains(QStringLiteral("staat al een database")));
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }
};

// Only a QCoreApplication is made, so these tests need no display.
QTEST_GUILESS_MAIN(DemoFolderTest)
#include "test_demofolder.moc"
