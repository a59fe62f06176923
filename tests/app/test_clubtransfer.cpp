/*
 * Tests the copying of rounds, check-in times, radio facts, turns, stations and notes between a
 * local database file and a club database. One helper fills a database with known data, another
 * runs the copy command inside the test and keeps its exit code and texts, and a set of readers
 * turns a database into lists of text that can be compared. A round is named in those lists by its
 * call and not by its key, so two databases with different keys can still be equal. The two tests
 * that reach a club database ask for one under a name of their own, so neither meets the other's
 * data.
 */
#include "app/clubtransfer.h"
#include "clubserver.h"
#include "store/checkinstore.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/roundfactsstore.h"
#include "store/roundturnsstore.h"
#include "store/schema.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace store;

// Moving a club's data between a program folder and a club database.
class ClubTransferTest : public QObject {
    Q_OBJECT

    struct Run {
        // As the tests expect it: 0 after a copy and 1 after a refusal.
        int code;
        QString out;
        QString err;
    };

    // Puts the program's name in front, since argument lists begin with it, and takes the folder
    // as the program folder. Both texts are trimmed, so the tests can compare a message without
    // its line end.
    static Run transfer(const QStringList &options, const QString &folder)
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int code = app::runClubTransfer(QStringList{"netvoerder"} + options, folder, outStream, errStream);
        return {code, out.trimmed(), err.trimmed()};
    }

    // The numbers in the expected messages come from here. Four rounds are added and one is
    // removed, which leaves 3. Five check-in times are recorded and the one of the removed round
    // goes, which leaves 4. There are 2 stations and 1 row of notes. Change this data and those
    // texts have to change too.
    static void fill(Database &db)
    {
        RecordSet rounds(db, RondeTable, rondeColumns());
        rounds.open();
        // Added in an order that differs from any sorting of the calls; a
        // deleted round leaves a gap in the keys.
        CheckInStore times(db);
        for (const char *call : {"PA3ZZZ", "WEG", "PA1AAA", "PD5MMM"}) {
            rounds.addNew();
            rounds.setValue("rondecall", call);
            rounds.setValue("call1", call);
            // The apostrophe would end a text in SQL if the value were pasted into a statement,
            // and the ë shows whether the encoding survives both ways.
            rounds.setValue("naam1", "Zoë 'O Brien");
            rounds.setValue("luis2", true);
            rounds.update();
            // Comes after update(), when the round is stored and counted. The count serves as the
            // seconds: PA3ZZZ gets 19:30:01, WEG :02, PA1AAA :03 and PD5MMM :04. With WEG removed,
            // :02 is absent from the expected times.
            times.record(rounds.currentId(), 0, call, QDateTime(QDate(2025, 3, 4), QTime(19, 30, rounds.count()), Qt::UTC));
        }
        // The set still stands on the round added last, PD5MMM. It thus gets a second time, in
        // another slot and for another call than its own.
        times.record(rounds.currentId(), 4, "ON4BEL", QDateTime(QDate(2025, 3, 4), QTime(19, 41, 7), Qt::UTC));
        // Only PD5MMM gets radio facts, so the copy also has to deal with rounds that have none.
        RoundFactsStore(db).record(rounds.currentId(), {"10489,550", "MHz", "3cm", "SSB",
                                                        QDateTime(QDate(2025, 3, 4), QTime(19, 30, 0), Qt::UTC)});
        // Turns and marks of two rounds, one of them the round deleted next.
        RoundTurnsStore(db).record(rounds.currentId(), {{-1, 0, false, false}, {0, 12, false, false}, {4, 3, true, true}});
        // Row 1, counted from 0, is WEG. It gets turns of its own before it goes, so the copy
        // meets a database in which a round with such records was removed.
        rounds.moveTo(1);
        RoundTurnsStore(db).record(rounds.currentId(), {{0, 1, false, true}});
        // From here on the keys have a gap. Times, facts and turns arrive with the right round
        // only if the copy follows the round itself and not its row number.
        rounds.removeCurrent();
        RecordSet stations(db, QrzTable, qrzColumns());
        stations.open();
        for (const char *call : {"PE1XYZ", "ON4ABC"}) {
            stations.addNew();
            stations.setValue("call", call);
            // The percent sign, the underscore and the backslash (one, written as two in C++) have
            // a special meaning in some SQL texts and patterns; here they must arrive as plain
            // characters.
            stations.setValue("byzonderheden", "100% zeker_\\");
            stations.update();
        }
        RecordSet notes(db, NotesTable, notesColumns());
        notes.open();
        // No addNew() here, unlike the rounds and stations: the values are set directly after
        // opening, and the result counts as one row. The line break inside the text has to survive
        // the copy.
        notes.setValue("n3", "Onderwerp: antennes\r\nTweede regel");
        notes.update();
    }

    // Every row of a table in stored order, as text.
    static QStringList rows(Database &db, const QString &table, const QStringList &columns)
    {
        // Nothing is sorted here, so a copy that changes the order of the rows shows up as a
        // difference.
        RecordSet set(db, table, columns);
        set.open();
        QStringList result;
        for (int i = 0; i < set.count(); ++i) {
            set.moveTo(i);
            QStringList values;
            for (const QString &column : columns)
                values << set.text(column);
            result << values.join(QLatin1Char('|'));
        }
        return result;
    }

    // The check-in times of each round, rounds in stored order.
    static QStringList checkInTimes(Database &db)
    {
        RecordSet set(db, RondeTable, {"rondecall"});
        set.open();
        CheckInStore times(db);
        QStringList result;
        for (int i = 0; i < set.count(); ++i) {
            set.moveTo(i);
            for (const CheckInTime &t : times.forRound(set.currentId()))
                result << QStringLiteral("%1 %2 %3 %4").arg(set.text("rondecall")).arg(t.slotIndex).arg(t.call,
                                                                                                        t.utc.toString(Qt::ISODate));
        }
        return result;
    }

    // The radio facts of each round, rounds in stored order.
    static QStringList roundFacts(Database &db)
    {
        RecordSet set(db, RondeTable, {"rondecall"});
        set.open();
        QStringList result;
        for (int i = 0; i < set.count(); ++i) {
            set.moveTo(i);
            bool found = false;
            const RoundFacts f = RoundFactsStore(db).forRound(set.currentId(), &found);
            // The store returns a value in any case; the flag tells whether the round has facts.
            // Rounds without them give no line, so filled data gives one line, that of PD5MMM.
            if (found)
                result << QStringList{set.text("rondecall"), f.frequency, f.unit, f.band, f.mode,
                                      f.startUtc.toString(Qt::ISODate)}.join(' ');
        }
        return result;
    }

    // The turns and marks of each round, rounds in stored order.
    static QStringList roundTurns(Database &db)
    {
        RecordSet set(db, RondeTable, {"rondecall"});
        set.open();
        QStringList result;
        for (int i = 0; i < set.count(); ++i) {
            set.moveTo(i);
            // Slot 4 with 3 turns and both marks becomes "PD5MMM 4 3 weg actief". The marks bring
            // their own leading blank, so a slot without them ends right after its number of
            // turns.
            for (const SlotTurns &t : RoundTurnsStore(db).forRound(set.currentId()))
                result << QStringLiteral("%1 %2 %3%4%5").arg(set.text("rondecall")).arg(t.slotIndex).arg(t.turns)
                              .arg(t.away ? " weg" : "", t.active ? " actief" : "");
        }
        return result;
    }

    // Turns and facts are also held against fixed texts, because two databases that both lost them
    // would still be equal. A failing QCOMPARE leaves this function only; the calling test goes on
    // but counts as failed.
    static void compareStores(Database &a, Database &b)
    {
        QCOMPARE(roundTurns(a), roundTurns(b));
        QCOMPARE(roundTurns(a), (QStringList{"PD5MMM -1 0", "PD5MMM 0 12", "PD5MMM 4 3 weg actief"}));
        QCOMPARE(roundFacts(a), roundFacts(b));
        QCOMPARE(roundFacts(a), QStringList{"PD5MMM 10489,550 MHz 3cm SSB 2025-03-04T19:30:00Z"});
        QCOMPARE(checkInTimes(a), checkInTimes(b));
        QCOMPARE(rows(a, RondeTable, rondeColumns()), rows(b, RondeTable, rondeColumns()));
        QCOMPARE(rows(a, QrzTable, qrzColumns()), rows(b, QrzTable, qrzColumns()));
        QCOMPARE(rows(a, NotesTable, notesColumns()), rows(b, NotesTable, notesColumns()));
    }

private slots:
    void toTheClubAndBackKeepsEverythingInOrder()
    {
        QTemporaryDir home;
        QTemporaryDir other;
        const ServerAddress club = testsupport::freshClubDatabase("nv_transfer");
        {
            // The block keeps this database from staying in use after it is filled: the transfer
            // below opens the same file itself.
            QString error;
            auto local = Database::open(QDir(home.path()).filePath(DatabaseFileName), &error);
            QVERIFY2(local, qPrintable(error));
            fill(*local);
        }
        const Run to = transfer({"--naar-club", club.shown()}, home.path());
        // The error text is checked before the code, so a failed copy shows its reason in the test
        // output.
        QCOMPARE(to.err, QString());
        QCOMPARE(to.code, 0);
        QCOMPARE(to.out, QStringLiteral("Gekopieerd van %1 naar %2: 3 rondes met 4 aanmeldtijden, 2 stations en 1 "
                                        "rij(en) notities.")
                             .arg(QDir(home.path()).filePath(DatabaseFileName), club.shown()));

        // Uses the form with an equals sign where the first copy used a separate argument, and a
        // second folder that has no database yet.
        const Run back = transfer({"--van-club=" + club.shown()}, other.path());
        QCOMPARE(back.code, 0);
        QVERIFY2(back.out.endsWith(": 3 rondes met 4 aanmeldtijden, 2 stations en 1 rij(en) notities."),
                 qPrintable(back.out));

        QString error;
        auto original = Database::open(QDir(home.path()).filePath(DatabaseFileName), &error);
        auto server = testsupport::openClub(club);
        auto copy = Database::open(QDir(other.path()).filePath(DatabaseFileName), &error);
        QVERIFY(original && server && copy);
        // Both the server and the copy that came back are held against the original, so a failure
        // shows on which of the two ways something was lost.
        compareStores(*original, *server);
        compareStores(*original, *copy);
        QCOMPARE(rows(*server, RondeTable, {"rondecall"}), QStringList({"PA3ZZZ", "PA1AAA", "PD5MMM"}));
        QCOMPARE(checkInTimes(*server), QStringList({"PA3ZZZ 0 PA3ZZZ 2025-03-04T19:30:01Z",
                                                     "PA1AAA 0 PA1AAA 2025-03-04T19:30:03Z",
                                                     "PD5MMM 0 PD5MMM 2025-03-04T19:30:04Z",
                                                     "PD5MMM 4 ON4BEL 2025-03-04T19:41:07Z"}));
    }

    void targetsHoldingDataAreRefusedUntouched()
    {
        QTemporaryDir home;
        const ServerAddress club = testsupport::freshClubDatabase("nv_transfer_full");
        {
            QString error;
            auto local = Database::open(QDir(home.path()).filePath(DatabaseFileName), &error);
            fill(*local);
            auto server = testsupport::openClub(club);
            fill(*server);
            // The extra round gives the club 4 rounds against 3 in the folder. The number in the
            // message then shows that the database copied to was counted, and not the one copied
            // from.
            RecordSet rounds(*server, RondeTable, rondeColumns());
            rounds.open();
            rounds.addNew();
            rounds.setValue("rondecall", "EXTRA");
            rounds.update();
        }
        const Run to = transfer({"--naar-club", club.shown()}, home.path());
        QCOMPARE(to.code, 1);
        QCOMPARE(to.out, QString());
        QCOMPARE(to.err, QStringLiteral("De database %1 bevat al gegevens (4 rondes, 2 stations, 1 met notities). "
                                        "Netvoerder kopieert alleen naar een lege database; er is niets gewijzigd.")
                             .arg(club.shown()));
        const Run back = transfer({"--van-club", club.shown()}, home.path());
        QCOMPARE(back.code, 1);
        QVERIFY2(back.err.startsWith(QStringLiteral("De database %1 bevat al gegevens (3 rondes, 2 stations, 1 met "
                                                    "notities).").arg(QDir(home.path()).filePath(DatabaseFileName))),
                 qPrintable(back.err));
        // After both refusals the club still has its own four rounds, in their own order.
        auto server = testsupport::openClub(club);
        QCOMPARE(rows(*server, RondeTable, {"rondecall"}), QStringList({"PA3ZZZ", "PA1AAA", "PD5MMM", "EXTRA"}));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("no address") << QStringList{"--naar-club"}
            << "Geef precies één van --naar-club ADRES en --van-club ADRES, met het adres van de clubdatabase "
               "(postgresql://gebruiker@server:5432/database).";
        QTest::newRow("both") << QStringList{"--naar-club", "postgresql://a@b/c", "--van-club", "postgresql://a@b/c"}
            << "Geef precies één van --naar-club ADRES en --van-club ADRES, met het adres van de clubdatabase "
               "(postgresql://gebruiker@server:5432/database).";
        QTest::newRow("password") << QStringList{"--naar-club", "postgresql://a:geheim@b/c"}
            << "Het adres van de clubdatabase is niet bruikbaar: er staat een wachtwoord in. Zet het wachtwoord in "
               "~/.pgpass van elke gebruiker, niet in het adres.";
        // The address is well formed, so the refusal has to come from the absent local file. The
        // %1 stands for the temporary folder, whose name is known only when the test runs.
        QTest::newRow("no local database") << QStringList{"--naar-club", "postgresql://a@b/c"}
            << "In de programmamap %1 staat geen database netvoerderbase.mdb; er is niets gekopieerd.";
    }

    void refusals()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        QTemporaryDir empty;
        const Run run = transfer(options, empty.path());
        QCOMPARE(run.code, 1);
        // arg() is called only for the message that has a place for it, since Qt prints a warning
        // when there is none.
        QCOMPARE(run.err, message.contains("%1") ? message.arg(QDir::toNativeSeparators(empty.path())) : message);
        // A refused copy may not leave a new, empty database behind in the program folder.
        QVERIFY(!QFile::exists(QDir(empty.path()).filePath(DatabaseFileName)));
    }

    void withoutTheOptionsNothingHappens()
    {
        // -1 means that neither option was given, so it must differ from both a copy made and a
        // copy refused.
        QCOMPARE(transfer({"--map", "/tmp"}, QDir::tempPath()).code, -1);
    }
};

QTEST_GUILESS_MAIN(ClubTransferTest)
#include "test_clubtransfer.moc"
