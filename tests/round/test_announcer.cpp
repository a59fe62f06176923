/*
 * Checks which texts the round announcer speaks, in what order, and which of them are heard to the
 * end. The series test turns each data row into timed events and lets SeriesRun play them; the
 * other tests call RoundAnnouncer directly. Those direct tests put the fake speech service on the
 * fake clock first, switch speaking on before their check-ins, and then move time forward by hand,
 * so that no test waits for real speech. The results are read back from the fake service as the
 * texts said and, at the same index, whether each was heard whole.
 */
#include "fakeplatform.h"
#include "round/announcementqueue.h"
#include "round/roundannouncer.h"
#include "seriesrun.h"

#include <QtTest>

using testsupport::FakePlatform;
using testsupport::SeriesRun;

// The speech rule as it meets a net: series of check-ins at several paces,
// with a turn or a warning in the middle, through a speech service that
// takes its own time for every text (the estimate the engine plans with,
// at the default 150 words a minute).
class AnnouncerTest : public QObject {
    Q_OBJECT

private slots:
    void everyCheckInIsHeardWholeAndInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("paceMs");
        QTest::addColumn<QString>("extra");     // "turn N at MS", "warning at MS", "save at MS"
        QTest::addColumn<QString>("heard");     // see SeriesRun::heard(); "" when not pinned
        QTest::addColumn<int>("lastLagMs");     // the last check-in heard within this of its Enter (-1: any)

        QTest::newRow("one call: whole, with its name") << 1 << 0 << "" << "1F" << 4000;
        QTest::newRow("calls far apart: all whole") << 4 << 4000 << "" << "1F 2F 3F 4F" << 4000;
        QTest::newRow("3 at full speed: the first whole, then less")
            << 3 << 250 << "" << "1F 2N 3N" << 9000;
        QTest::newRow("one every 2 s: every call's suffix and name")
            << 10 << 2000 << "" << "1F 2F 3F 4F 5N 6N 7N 8N 9N 10N" << 9000;
        // The empty text leaves the exact wording open: such a row is judged by faults() and the
        // lag of its last call alone.
        QTest::newRow("10 at full speed: heard within 10 s of the last Enter")
            << 10 << 250 << "" << "" << 10000;
        // More than a net's add window can take in: every call is still heard, only later.
        QTest::newRow("30 at full speed") << 30 << 250 << "" << "" << -1;
        // The limit equals that of the 10 calls at this pace, so the backlog may not grow with the
        // length of the series.
        QTest::newRow("30, one every 2 s") << 30 << 2000 << "" << "" << 9000;
        // An x marks an item that was cut off: the turn ends 2F early, T1 is said, and 2F then
        // starts again from its beginning before 3 and 4 follow in a shorter form.
        QTest::newRow("a turn in the middle cuts a check-in, which comes again")
            << 4 << 2000 << "turn 1 at 4500" << "1F 2Fx T1 2F 3Q 4Q" << 9000;
        QTest::newRow("a warning in the middle") << 4 << 2000 << "warning at 5000"
                                                 << "1F 2Fx W 2F 3N 4N" << 9000;
        QTest::newRow("the save warning in the middle") << 3 << 250 << "save at 1000" << "1Fx V 1F 2Q 3Q" << 9000;
        // Turn 1 cuts check-in 2, and turn 2 cuts turn 1, which does not come back because a newer
        // turn has taken its place. The warning cuts turn 2 as well, but that turn is still valid,
        // so it is repeated after W. Check-in 2 comes back last.
        QTest::newRow("a later turn replaces a turn being said, a warning does not")
            << 2 << 6000 << "turn 1 at 7000;turn 2 at 8000;warning at 9000" << "1F 2Fx T1x T2x W T2 2F" << 12000;
    }
    void everyCheckInIsHeardWholeAndInOrder()
    {
        QFETCH(int, count);
        QFETCH(int, paceMs);
        QFETCH(QString, extra);
        QFETCH(QString, heard);
        QFETCH(int, lastLagMs);

        FakePlatform fakes;
        SeriesRun run(fakes);
        QList<SeriesRun::Event> events = SeriesRun::series(count, paceMs);
        // "turn 1 at 4500" becomes the event {4500, "turn 1"}. Skipping empty parts matters for
        // rows without extras, which would otherwise add a nameless event at time 0. Extras go
        // behind the check-ins whatever their time, so the list need not be in time order.
        for (const QString &part : extra.split(';', Qt::SkipEmptyParts))
            events.append({part.section(" at ", 1).toLongLong(), part.section(" at ", 0, 0)});
        run.run(events);

        const QList<qint64> lags = run.lagsMs();
        QStringList figures;
        for (qint64 lag : lags)
            figures << QString::number(lag / 1000.0, 'f', 1);
        // Logged before the checks, because a failing check leaves the function and the figures
        // would be lost.
        qInfo("%d calls, one every %d ms: %d in short form; Enter to heard (s): %s", count, paceMs,
              run.shortForms(), qPrintable(figures.join(' ')));

        QCOMPARE(run.faults(), QString());
        if (!heard.isEmpty())
            QCOMPARE(run.heard().join(' '), heard);
        // A zero or negative lag would pass the upper limit below, and a row with limit -1 has no
        // upper limit at all.
        QVERIFY(lags.last() > 0);
        QVERIFY2(lastLagMs < 0 || lags.last() <= lastLagMs, qPrintable(QString::number(lags.last())));
    }

    void aStationEmptiedBeforeItsTurnIsNotSaid()
    {
        FakePlatform fakes;
        fakes.speech.useTiming(&fakes.clock);
        const QList<SeriesRun::Station> stations = SeriesRun::stations();
        // The lookup finds no name, so the expected texts consist of the call alone.
        ronde::RoundAnnouncer announcer([](int, const QString &) { return std::optional<QString>(); });
        announcer.setSpeaking(true);
        // Slots count from 1 and the station list from 0. The clock stands still during the loop,
        // so the first call is being said while the other two wait.
        for (int slot = 1; slot <= 3; ++slot)
            announcer.stationCheckedIn(slot, stations[slot - 1].call);
        announcer.slotEmptied(1);   // being said: it ends as it began
        announcer.slotEmptied(2);   // waiting: never said
        fakes.speech.advanceMs(60000);
        QCOMPARE(fakes.speech.said, (QStringList{"Papa Alfa drie Alfa Delta Foxtrot", "Papa Echo één Charlie Romeo Bravo"}));
        QVERIFY(fakes.speech.heard.first().whole);
    }

    void aSampleOfTheSettingsWindowCutsOffNothingForGood()
    {
        FakePlatform fakes;
        fakes.speech.useTiming(&fakes.clock);
        const QList<SeriesRun::Station> stations = SeriesRun::stations();
        ronde::RoundAnnouncer announcer([](int, const QString &) { return std::optional<QString>(); });
        announcer.sayAside("Beurt: Papa Alfa drie November Charlie Sierra, Jan");   // speech off: still heard
        // Lets the sample finish, so that it cannot overlap the check-in that follows.
        fakes.speech.advanceMs(10000);
        announcer.setSpeaking(true);
        announcer.stationCheckedIn(1, stations[0].call);
        // One second is too short for the whole call, so the second sample interrupts it.
        fakes.speech.advanceMs(1000);
        announcer.sayAside("Beurt: Papa Alfa drie November Charlie Sierra, Jan");
        fakes.speech.advanceMs(60000);
        QCOMPARE(fakes.speech.said, (QStringList{"Beurt: Papa Alfa drie November Charlie Sierra, Jan",
                                                 "Papa Alfa drie Alfa Delta Foxtrot",
                                                 "Beurt: Papa Alfa drie November Charlie Sierra, Jan",
                                                 "Papa Alfa drie Alfa Delta Foxtrot"}));
        // Index 1 is the check-in the sample cut off, index 3 its repeat after the sample.
        QVERIFY(!fakes.speech.heard[1].whole);
        QVERIFY(fakes.speech.heard[3].whole);
    }

    // A station there for the first time is welcomed in every way of saying
    // its check-in, also when a series is said short.
    void aFirstTimersCheckInEndsWithIt()
    {
        FakePlatform fakes;
        fakes.speech.useTiming(&fakes.clock);
        ronde::RoundAnnouncer announcer([](int, const QString &) { return std::optional<QString>(QStringLiteral("Jan")); });
        // Slots 1 and 3 are there for the first time and slot 2 is not, so one series covers both
        // outcomes.
        announcer.setFirstTime([](int slot, const QString &) { return slot != 2; });
        announcer.setSpeaking(true);
        announcer.stationCheckedIn(1, "PA3ADF");
        announcer.stationCheckedIn(2, "PE1CRB");
        announcer.stationCheckedIn(3, "PD2XYZ");
        fakes.speech.advanceMs(60000);
        QCOMPARE(fakes.speech.said.size(), 3);
        QCOMPARE(fakes.speech.said[0], QString("Papa Alfa drie Alfa Delta Foxtrot, Jan, voor het eerst in de ronde"));
        QVERIFY(!fakes.speech.said[1].endsWith("voor het eerst in de ronde"));
        // Said short after the two before it, still with its welcome.
        QVERIFY2(fakes.speech.said[2].endsWith(", voor het eerst in de ronde"), qPrintable(fakes.speech.said[2]));
        for (const auto &heard : fakes.speech.heard)
            QVERIFY(heard.whole);
    }

    void turningSpeechOffDropsWhatWaits()
    {
        FakePlatform fakes;
        fakes.speech.useTiming(&fakes.clock);
        const QList<SeriesRun::Station> stations = SeriesRun::stations();
        ronde::RoundAnnouncer announcer([](int, const QString &) { return std::optional<QString>(); });
        announcer.setSpeaking(true);
        announcer.stationCheckedIn(1, stations[0].call);
        announcer.stationCheckedIn(2, stations[1].call);
        announcer.setSpeaking(false);
        // Switching off must also stop the text being spoken, not just clear the queue.
        QCOMPARE(fakes.speech.stops, 1);
        fakes.speech.advanceMs(60000);
        // Still one text after a minute: the second check-in was dropped, and the first, though
        // cut off, is not repeated as it would be after a turn or a warning.
        QCOMPARE(fakes.speech.said.size(), 1);
        QVERIFY(!fakes.speech.heard.first().whole);
        announcer.setSpeaking(true);
        announcer.stationCheckedIn(3, stations[2].call);
        fakes.speech.advanceMs(60000);
        // Only the new check-in was added, so switching speech on again brings back nothing from
        // before.
        QCOMPARE(fakes.speech.said.size(), 2);
        QVERIFY(fakes.speech.heard.last().whole);
    }
};

// The guiless main creates no GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(AnnouncerTest)
#include "test_announcer.moc"
