#include "clubserver.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"
#include "store/seats.h"

#include <QSignalSpy>
#include <QtTest>

using namespace store;

// Two seats (computers) on one club database, in one process: each has its
// own connection, as two computers would.
class SeatsTest : public QObject {
    Q_OBJECT

    ServerAddress club;
    std::unique_ptr<Database> seatA;
    std::unique_ptr<Database> seatB;

    // Moves the heartbeat into the past by the server's own clock. There is no WHERE, so every row
    // of zetel is aged.
    static void silence(const ServerAddress &address, int seconds)
    {
        testsupport::execIn(address, QStringLiteral("UPDATE zetel SET hartslag = now() - make_interval(secs => %1)")
                                         .arg(seconds));
    }

private slots:
    void init()
    {
        // Both connections are closed first, since PostgreSQL does not normally drop a database
        // that still has sessions on it. In the first test they are empty and reset() does
        // nothing.
        seatA.reset();
        seatB.reset();
        club = testsupport::freshClubDatabase("nv_seats");
        seatA = testsupport::openClub(club);
        seatB = testsupport::openClub(club);
        QVERIFY(seatA && seatB);
    }

    void secondSeatFollowsAndTakesOverASilentSeat()
    {
        RecordSet roundsA(*seatA, RondeTable, rondeColumns());
        roundsA.open();
        roundsA.addNew();
        roundsA.setValue("rondecall", "PI4NET");
        roundsA.setValue("netvoerder", "Jan");
        roundsA.setValue("call1", "PA3JAN");
        QVERIFY(roundsA.update());
        const qint64 round = 1;   // the first key of a new club database

        Seats a(*seatA, "keuken");
        Seats b(*seatB, "zolder");
        QVERIFY(a.claim(round, "PA3JAN Jan"));
        QVERIFY(a.heartbeat(round));

        // Seat B opens while the net runs: it sees who runs it, since when.
        const auto live = b.liveRound();
        QVERIFY(live.has_value());
        QCOMPARE(live->roundId, round);
        QCOMPARE(live->seat, QStringLiteral("keuken"));
        QCOMPARE(live->controller, QStringLiteral("PA3JAN Jan"));
        QVERIFY(qAbs(live->started.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        QVERIFY(live->silentSeconds < Seats::StaleSeconds);
        QVERIFY(!b.claim(round, "PB0ZZZ Piet"));
        QVERIFY(!b.takeOver(round));

        // Each check-in on A shows on B at B's next read of the live round.
        RecordSet follow(*seatB, RondeTable, rondeColumns());
        QVERIFY(follow.open());
        QCOMPARE(follow.text("call1"), QStringLiteral("PA3JAN"));
        for (int slot = 1; slot < 4; ++slot) {
            const QString call = QStringLiteral("PD%1XX").arg(slot);
            roundsA.setValue(slotColumn("call", slot), call);
            QVERIFY(roundsA.update());
            QVERIFY(follow.reshow());
            QCOMPARE(follow.text(slotColumn("call", slot)), call);
        }

        // A falls silent (crash, lost network): B may take the round over.
        silence(club, Seats::StaleSeconds + 1);
        QVERIFY(b.liveRound()->silentSeconds > Seats::StaleSeconds);
        QVERIFY(b.takeOver(round));
        QCOMPARE(b.liveRound()->seat, QStringLiteral("zolder"));
        // The controller who began it runs it no more: the claim names B's seat alone.
        QCOMPARE(b.liveRound()->controller, QString());
        // A, back again, learns that the round is no longer its own.
        QVERIFY(!a.heartbeat(round));
        QVERIFY(b.heartbeat(round));
        // Nothing stored before the take-over is lost; B goes on with the net.
        follow.setValue(slotColumn("call", 4), "ON4BEL");
        QVERIFY(follow.update());
        RecordSet check(*seatA, RondeTable, rondeColumns());
        check.open();
        QCOMPARE(check.text("call4"), QStringLiteral("PD3XX"));
        QCOMPARE(check.text("call5"), QStringLiteral("ON4BEL"));
        QVERIFY(b.release(round));
        QVERIFY(!b.liveRound().has_value());
    }

    void directoryEditOverAnotherSeatsChangeIsRefused()
    {
        RecordSet stationsA(*seatA, QrzTable, qrzColumns());
        stationsA.open();
        stationsA.addNew();
        stationsA.setValue("call", "PA3ABC");
        stationsA.setValue("naam", "Jan");
        stationsA.setValue("qth", "Delft");
        QVERIFY(stationsA.update());
        // B reads the station before A changes the name, so its copy still says Jan when it saves.
        RecordSet stationsB(*seatB, QrzTable, qrzColumns());
        QVERIFY(stationsB.open());

        stationsA.setValue("naam", "Johan");
        QVERIFY(stationsA.update());
        stationsB.setValue("naam", "Jantje");
        // Delft is already the stored value, so the refusal below lists only naam as different.
        stationsB.setValue("qth", "Delft");
        QSignalSpy errors(&stationsB, &RecordSet::errorRaised);
        QVERIFY(!stationsB.update());
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(),
                 QStringLiteral("PA3ABC is intussen op een andere computer gewijzigd. Je wijziging is niet opgeslagen "
                                "en staat nog in het venster.\n\nOpgeslagen versie:\nnaam: Johan\n\nJouw versie:\n"
                                "naam: Jantje\n\nSla je opnieuw op, dan vervangt jouw versie de opgeslagen versie."));
        // The refused edit stays in the record set, which is what allows the second update() to
        // save it without typing it again.
        QVERIFY(stationsB.isDirty());
        QCOMPARE(stationsB.text("naam"), QStringLiteral("Jantje"));
        RecordSet reread(*seatA, QrzTable, qrzColumns());
        reread.open();
        QCOMPARE(reread.text("naam"), QStringLiteral("Johan"));

        // Saving again, having seen the other version, replaces it.
        QVERIFY(stationsB.update());
        QVERIFY(reread.reshow());
        QCOMPARE(reread.text("naam"), QStringLiteral("Jantje"));
        // And A, which has not seen that, is stopped in turn.
        stationsA.setValue("qth", "Rijswijk");
        // A changes only qth, which B did not alter, and is refused all the same: the comparison
        // is not limited to the field being edited.
        QVERIFY(!stationsA.update());
    }

    void editOfAStationRemovedElsewhereIsKept()
    {
        RecordSet stationsA(*seatA, QrzTable, qrzColumns());
        stationsA.open();
        for (const char *call : {"PA1AAA", "PA2BBB"}) {
            stationsA.addNew();
            stationsA.setValue("call", call);
            QVERIFY(stationsA.update());
        }
        RecordSet stationsB(*seatB, QrzTable, qrzColumns());
        stationsB.open();
        // After the loop A stands on PA2BBB, the last one added, so it has to go back to remove
        // PA1AAA. B opened on that first record and still holds it.
        QVERIFY(stationsA.moveFirst());
        QVERIFY(stationsA.removeCurrent());
        stationsB.setValue("naam", "Anne");
        QSignalSpy errors(&stationsB, &RecordSet::errorRaised);
        QVERIFY(!stationsB.update());
        QCOMPARE(errors.first().first().toString(),
                 QStringLiteral("PA1AAA is intussen op een andere computer verwijderd. Je wijziging is niet "
                                "opgeslagen en staat nog in het venster; sla je opnieuw op, dan wordt je versie "
                                "weer opgeslagen."));
        // Saving again puts the removed station back as a whole: the call, which B did not touch,
        // is stored along with the new name.
        QVERIFY(stationsB.update());
        RecordSet reread(*seatA, QrzTable, qrzColumns());
        reread.open();
        QCOMPARE(reread.count(), 2);
        // The restored station now comes after PA2BBB, so it is looked for at the end and not in
        // its old first place.
        QVERIFY(reread.moveLast());
        QCOMPARE(reread.text("call"), QStringLiteral("PA1AAA"));
        QCOMPARE(reread.text("naam"), QStringLiteral("Anne"));
    }
};

QTEST_GUILESS_MAIN(SeatsTest)
#include "test_seats.moc"
