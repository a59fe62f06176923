// The help the controller gets from the net's own history: the regulars not
// yet in, the first-timers, and the net script's placeholders.
#include "fakeplatform.h"
#include "history/firsttimers.h"
#include "history/regulars.h"
#include "round/netscript.h"

#include <QTemporaryDir>
#include <QtTest>

using history::RegularStation;

namespace {

// A round of the history: its key, date text and calls (slot 1 first).
store::RoundCalls round(qint64 id, const QString &datum, const QStringList &calls)
{
    // Slots past the given calls stay empty, which is how a round without a single call, such as
    // round 5 below, is made.
    store::RoundCalls r;
    r.id = id;
    r.number = int(id);
    r.datum = datum;
    for (int i = 0; i < calls.size(); ++i)
        r.calls[i] = calls.at(i);
    return r;
}

// Puts call, count and window in one text, such as "PA1CCC 3/8" for three of eight rounds, so
// comparing two lists checks the order of the regulars as well as their numbers.
QStringList listed(const QVector<RegularStation> &regulars)
{
    QStringList lines;
    for (const RegularStation &s : regulars)
        lines << QStringLiteral("%1 %2/%3").arg(s.call).arg(s.rounds).arg(s.window);
    return lines;
}

// Ten rounds, oldest first. PA1AAA controls most of them; PA1BBB comes
// always, PA1CCC in three of the last rounds (once only listening: a listener
// came too), PA1DDD in two, PD1EEE once in the oldest. Round 7 is run by
// PA1BBB. Round 10 is tonight's (the live round).
QVector<store::RoundCalls> tenRounds()
{
    // "pa1ddd " in round 2 is the same station as PA1DDD in round 4, and PA1CCC stands twice in
    // round 8 but counts once there. Without rounds 5 and 10 the window holds eight rounds, 1 to 4
    // and 6 to 9, which gives PA1CCC 3/8 and PA1DDD 2/8.
    QVector<store::RoundCalls> rounds{
        round(1, "01-12-2026", {"PA1AAA", "PD1EEE", "PA1BBB"}),
        round(2, "08-12-2026", {"PA1AAA", "PA1BBB", "pa1ddd "}),
        round(3, "15-12-2026", {"PA1AAA", "PA1BBB"}),
        round(4, "22-12-2026", {"PA1AAA", "PA1BBB", "PA1DDD"}),
        round(5, "29-12-2026", {}),   // begun and never used: not a round of the window
        round(6, "05-01-2027", {"PA1AAA", "PA1BBB", "PA1CCC"}),
        round(7, "12-01-2027", {"PA1BBB", "PA1AAA", "PA1CCC"}),
        round(8, "19-01-2027", {"PA1AAA", "PA1BBB", "PA1CCC", "PA1CCC"}),
        round(9, "26-01-2027", {"PA1AAA", "PA1BBB"}),
        round(10, "02-02-2027", {"PA1AAA", "PA1CCC"}),
    };
    // Index 6 is round 7, since the ids start at 1, and bit 2 is the third slot. Listening counts
    // as being there: without this round PA1CCC would come to 2/8 and miss the default rule.
    rounds[6].listening = 1u << 2;   // PA1CCC in round 7
    return rounds;
}

} // namespace

// Qt Test runs a slot once for each row filled in by the slot of the same name ending in _data, or
// just once if there is none. The tests share no state: histories, folders and script sources are
// made anew each time.
class NetHelpTest : public QObject {
    Q_OBJECT

private slots:
    void regularsFollowTheirRule_data()
    {
        // Column names and types have to match the QFETCH lines of the test, which look them up by
        // name at run time.
        QTest::addColumn<int>("least");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QStringList>("expected");
        // The window leaves out round 10 (the live one) and the empty round 5.
        QTest::newRow("defaults") << 3 << 8 << "PA1AAA" << QStringList{"PA1BBB 8/8", "PA1CCC 3/8"};
        // The controller is given in small letters and is still left out. PA1AAA reaches 8/8
        // because the rounds it ran itself count as attendance too.
        QTest::newRow("the controller is never listed, whoever it is")
            << 3 << 8 << "pa1bbb" << QStringList{"PA1AAA 8/8", "PA1CCC 3/8"};
        QTest::newRow("a stricter rule") << 4 << 8 << "PA1AAA" << QStringList{"PA1BBB 8/8"};
        QTest::newRow("a looser rule reaches further")
            << 2 << 8 << "PA1AAA" << QStringList{"PA1BBB 8/8", "PA1CCC 3/8", "PA1DDD 2/8"};
        // The three rounds before the live one are 7, 8 and 9; PA1CCC is in 7 and 8.
        QTest::newRow("a short window") << 2 << 3 << "PA1AAA" << QStringList{"PA1BBB 3/3", "PA1CCC 2/3"};
        // The number after the slash is the eight rounds found, not the 50 asked for.
        QTest::newRow("a window longer than the history counts what there is")
            << 1 << 50 << "PA1AAA"
            << QStringList{"PA1BBB 8/8", "PA1CCC 3/8", "PA1DDD 2/8", "PD1EEE 1/8"};
    }
    void regularsFollowTheirRule()
    {
        QFETCH(int, least);
        QFETCH(int, last);
        QFETCH(QString, controller);
        QFETCH(QStringList, expected);
        // The 10 is the id of the live round. Were that round counted, the window would be 2 to 4
        // and 6 to 10, with PA1BBB at 7/8 and PA1CCC at 4/8.
        QCOMPARE(listed(history::findRegulars(tenRounds(), 10, controller, {least, last})), expected);
    }

    // The same rule counted the slow way over a larger made-up history.
    void regularsAgreeWithAPlainCount()
    {
        QVector<store::RoundCalls> rounds;
        for (int id = 1; id <= 40; ++id) {
            // PA0NET is in each round, so none is empty and the last eight are simply 33 to 40.
            QStringList calls{"PA0NET"};
            for (int s = 1; s <= 12; ++s) {
                // A station comes in two of each five rounds in a row. PD5XX is in 33, 35, 38 and
                // 40, so it just reaches the limit of four; PD1XX is in 34, 36 and 39 and misses
                // it.
                if ((id * 7 + s * 13) % 5 < 2)
                    calls << QStringLiteral("PD%1XX").arg(s);
            }
            rounds.append(round(id, QString(), calls));
        }
        const int least = 4, last = 8;
        // Counting entries is the same as counting rounds here, as no station stands twice in one
        // round.
        QMap<QString, int> count;
        for (int id = 33; id <= 40; ++id)   // the last eight rounds, none of them live
            for (const QString &call : rounds.at(id - 1).calls)
                if (!call.isEmpty() && call != "PA0NET")
                    ++count[call];
        QStringList expected;
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (it.value() >= least)
                expected << QStringLiteral("%1 %2/8").arg(it.key()).arg(it.value());
        // Highest count first. With equal counts the texts differ only in the call, so "PD10XX
        // 4/8" comes before "PD5XX 4/8".
        std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            const int na = a.section(' ', 1).section('/', 0, 0).toInt(), nb = b.section(' ', 1).section('/', 0, 0).toInt();
            return na != nb ? na > nb : a < b;
        });
        // Two empty lists would be equal as well, so the comparison needs at least one station
        // that passes the rule.
        QVERIFY(!expected.isEmpty());
        // No round has id -1, so none is left out as the live one.
        QCOMPARE(listed(history::findRegulars(rounds, -1, "PA0NET", {least, last})), expected);
    }

    void theListLeavesOutWhoIsIn()
    {
        const auto regulars = history::findRegulars(tenRounds(), 10, "PA1AAA", {2, 8});
        // " pa1ccc" takes PA1CCC out despite its case and blank. The empty entry takes out nobody,
        // and the others keep their order and counts.
        QCOMPARE(listed(history::notCheckedIn(regulars, {"PA1AAA", " pa1ccc", ""})),
                 (QStringList{"PA1BBB 8/8", "PA1DDD 2/8"}));
    }

    void aLineShowsCallNameAndHowOften()
    {
        QCOMPARE(history::regularLine({"PA1AAA", 7, 8}, "JAN"), QString("PA1AAA  JAN  7 van 8"));
        // A name of only blanks counts as no name, and its separating blanks go with it.
        QCOMPARE(history::regularLine({"PA1AAA", 3, 5}, "  "), QString("PA1AAA  3 van 5"));
    }

    void theRuleIsKeptInItsFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("least");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("shown");
        // A null array stands for no file at all, which the test recognises with isNull.
        QTest::newRow("no file") << QByteArray() << 3 << 8 << true;
        // The lines are the least number of rounds, the window, and 0 or 1 for whether the list is
        // shown.
        QTest::newRow("own values, hidden") << QByteArray("2\r\n6\r\n0\r\n") << 2 << 6 << false;
        // Nine rounds out of eight can never be reached, so the rule falls back to 3 of 8.
        QTest::newRow("least above last") << QByteArray("9\r\n8\r\n1\r\n") << 3 << 8 << true;
        QTest::newRow("not numbers") << QByteArray("drie\r\nacht\r\n") << 3 << 8 << true;
        // There is no third line here, and the list is then shown.
        QTest::newRow("zero") << QByteArray("0\r\n8\r\n") << 3 << 8 << true;
    }
    void theRuleIsKeptInItsFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, least);
        QFETCH(int, last);
        QFETCH(bool, shown);
        QTemporaryDir dir;
        if (!file.isNull()) {
            // The file closes at the end of this block, so its bytes are written out before the
            // settings are read.
            QFile f(dir.filePath(history::RegularsSettingsFileName));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        const history::RegularsSettings read = history::readRegularsSettings(dir.path());
        QCOMPARE(read.rule.minRounds, least);
        QCOMPARE(read.rule.lastRounds, last);
        QCOMPARE(read.shown, shown);
    }

    void theRuleWrittenIsReadBack()
    {
        QTemporaryDir dir;
        QVERIFY(history::writeRegularsSettings(dir.path(), {{5, 10}, false}));
        QFile f(dir.filePath(history::RegularsSettingsFileName));
        // Opened without the Text flag, so the CRLF line ends are compared as they are stored.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("5\r\n10\r\n0\r\n"));
    }

    void firstTimersAreThoseNoEarlierDayHeld_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<qint64>("roundId");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("first");
        QTest::newRow("a regular") << "PA1BBB" << qint64(10) << "02-02-2027" << false;
        QTest::newRow("never seen") << "PD9NEW" << qint64(10) << "02-02-2027" << true;
        QTest::newRow("the oldest round: no history to be new to") << "PD1EEE" << qint64(1) << "01-12-2026" << false;
        QTest::newRow("seen later only") << "PA1CCC" << qint64(6) << "05-01-2027" << true;
        QTest::newRow("seen before") << "PA1CCC" << qint64(7) << "12-01-2027" << false;
        QTest::newRow("letter case and blanks") << " pa1ddd" << qint64(4) << "22-12-2026" << false;
        // Round 11 is not in the history and has the day of round 6, which therefore does not
        // count. Rounds 7, 8 and 10 have lower ids but later days, so with a date it is the day
        // that decides and not the id.
        QTest::newRow("an earlier round the same day does not count") << "PA1CCC" << qint64(11) << "05-01-2027" << true;
        // Without a date the ids decide: rounds 6, 7, 8 and 10 come before 12 and hold PA1CCC.
        QTest::newRow("an undated round: the rounds stored before it count") << "PA1CCC" << qint64(12) << "" << false;
        QTest::newRow("no call") << "" << qint64(10) << "02-02-2027" << false;
    }
    void firstTimersAreThoseNoEarlierDayHeld()
    {
        QFETCH(QString, call);
        QFETCH(qint64, roundId);
        QFETCH(QString, day);
        QFETCH(bool, first);
        const history::FirstTimers firstTimers(tenRounds());
        // An empty day gives an invalid QDate, which is passed on as no date.
        const QDate date = QDate::fromString(day, "dd-MM-yyyy");
        QCOMPARE(firstTimers.isFirstTime(call, roundId, date.isValid() ? std::optional<QDate>(date) : std::nullopt),
                 first);
    }

    void theFirstNetOfADatabaseHasNoFirstTimers()
    {
        const QVector<store::RoundCalls> rounds{round(1, "02-02-2027", {"PA1AAA", "PD1NEW"})};
        const history::FirstTimers firstTimers(rounds);
        QVERIFY(!firstTimers.isFirstTime("PD1NEW", 1, QDate(2027, 2, 2)));
        // The only round is of the same day, so there is no earlier history to be new to, not even
        // for a call it does not hold.
        QVERIFY(!firstTimers.isFirstTime("PD9XYZ", -1, QDate(2027, 2, 2)));
        QVERIFY(firstTimers.isFirstTime("PD9XYZ", -1, QDate(2027, 2, 9)));   // a week later it is history
    }

    void anUndatedRoundBeforeCountsAsEarlier()
    {
        // "ooit" cannot be read as a date, so round 1 is placed before round 2 by its id.
        QVector<store::RoundCalls> rounds{round(1, "ooit", {"PA1AAA", "PD1OLD"}), round(2, "02-02-2027", {"PA1AAA"})};
        const history::FirstTimers firstTimers(rounds);
        QVERIFY(!firstTimers.isFirstTime("PD1OLD", 2, QDate(2027, 2, 2)));
    }

    void placeholdersAreFilled_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("datum") << "{datum}" << "dinsdag 02 februari 2027" << QStringList();
        QTest::newRow("tijd") << "{tijd}" << "20:05" << QStringList();
        // In February Amsterdam is one hour ahead of UTC.
        QTest::newRow("utc") << "{utc}" << "19:05" << QStringList();
        // ISO week 1 of 2027 starts on Monday 4 January, so Tuesday 2 February falls in week 5.
        QTest::newRow("week") << "{week}" << "5" << QStringList();
        QTest::newRow("ronde") << "{ronde}" << "46" << QStringList();
        QTest::newRow("netvoerder") << "{netvoerder}" << "PA1AAA" << QStringList();
        QTest::newRow("naam") << "{naam}" << "JAN" << QStringList();
        QTest::newRow("zendercall") << "{zendercall}" << "PI4NET" << QStringList();
        QTest::newRow("locatie") << "{locatie}" << "Clubhuis" << QStringList();
        QTest::newRow("frequentie") << "{frequentie}" << "145.275 MHz" << QStringList();
        QTest::newRow("band") << "{band}" << "2 m" << QStringList();
        QTest::newRow("aantal") << "{aantal}" << "3" << QStringList();
        QTest::newRow("deelnemers") << "{deelnemers}" << "PA1AAA, PD1BBB, PA1CCC" << QStringList();
        QTest::newRow("nieuw") << "{nieuw}" << "PD1BBB" << QStringList();
        QTest::newRow("letter case") << "{Ronde}/{WEEK}" << "46/5" << QStringList();
        // {dag} stands in the script twice but is reported once.
        QTest::newRow("an unknown one stays as written")
            << "Ronde {ronde} op {dag} en {dag}" << "Ronde 46 op {dag} en {dag}" << QStringList{"{dag}"};
        // These are not reported as unknown either: a name has to follow the brace directly and be
        // closed.
        QTest::newRow("braces without a name are text") << "{} { ronde} {ronde" << "{} { ronde} {ronde" << QStringList();
        // Only the inner pair names a placeholder. The outer braces stay, and the resulting "{46}"
        // is not looked up again.
        QTest::newRow("nested") << "{{ronde}}" << "{46}" << QStringList();
    }
    void placeholdersAreFilled()
    {
        QFETCH(QString, script);
        QFETCH(QString, filled);
        QFETCH(QStringList, unknown);
        ronde::ScriptSources sources;
        sources.round.controllerCall = "PA1AAA";
        sources.round.controllerName = "JAN";
        sources.round.date = "dinsdag 02 februari 2027";
        sources.round.rows[0].call = "PA1AAA";
        sources.round.rows[1].call = "PD1BBB";
        sources.round.rows[3].call = "PA1CCC";   // a gap in the slots closes up
        sources.roundNumber = 46;
        // The 30 seconds are dropped, not rounded up: {tijd} gives 20:05.
        sources.now = QDateTime(QDate(2027, 2, 2), QTime(20, 5, 30), QTimeZone("Europe/Amsterdam"));
        sources.stationCall = "PI4NET";
        sources.location = "Clubhuis";
        sources.frequency = "145.275 MHz";
        sources.band = "2 m";
        sources.firstTimers = {"PD1BBB"};
        const auto parts = ronde::fillNetScript(script, ronde::scriptValues(sources));
        QCOMPARE(ronde::joinedText(parts), filled);
        QCOMPARE(ronde::unknownPlaceholders(parts), unknown);
    }

    void everyListedPlaceholderHasAValue()
    {
        // With empty sources each listed name must still have a value, or fillNetScript would
        // leave it in the text as unknown.
        const auto values = ronde::scriptValues({});
        for (const auto &placeholder : ronde::scriptPlaceholders())
            QVERIFY2(values.contains(placeholder.name), qPrintable(placeholder.name));
        QCOMPARE(values.value("deelnemers"), QString("geen"));
        QCOMPARE(values.value("nieuw"), QString("geen"));
        QCOMPARE(values.value("aantal"), QString("0"));
        // A misspelt placeholder in the default script would show up here.
        QVERIFY(ronde::unknownPlaceholders(ronde::fillNetScript(ronde::defaultNetScript(), values)).isEmpty());
    }
};

// Needs no display. The .moc file is included below because the class with Q_OBJECT stands in a
// .cpp file.
QTEST_GUILESS_MAIN(NetHelpTest)
#include "test_nethelp.moc"
