// What the live page is sent as the live round changes: the states follow
// the round's requests, a refused request sends nothing, browsing stored
// rounds during the net keeps the net on the page, and between nets the
// page hears that none runs.

#include "fakeplatform.h"
#include "livepage/livepagefeed.h"
#include "round/liveround.h"
#include "tworounds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using testsupport::TwoRounds;
using Mode = ronde::LiveRound::Mode;

namespace {

QJsonObject stateOf(const QByteArray &event)
{
    const qsizetype at = event.indexOf("\ndata: ");
    return QJsonDocument::fromJson(event.mid(at + 7, event.indexOf('\n', at + 7) - at - 7)).object();
}

QString callsOf(const QJsonObject &state)
{
    QStringList calls;
    for (const QJsonValue &station : state.value("stations").toArray())
        calls << station.toObject().value("call").toString();
    return calls.join(',');
}

} // namespace

class TestLivePageFeed : public QObject {
    Q_OBJECT
    testsupport::ScriptedDialogs dialogs;

private slots:
    void initTestCase() { platform::setDialogs(&dialogs); }

    void statesFollowTheRequestsOfTheNet()
    {
        TwoRounds net(Mode::Entry);
        livepage::LivePageFeed feed(*net.live, [] { return qMakePair(QStringLiteral("145.275 MHz"), QStringLiteral("2 m")); });
        QSignalSpy states(&feed, &livepage::LivePageFeed::stateChanged);
        QJsonObject state = stateOf(feed.currentEvent());
        QVERIFY(state.value("running").toBool());
        QCOMPARE(callsOf(state), QStringLiteral("R2,PA3ABC"));
        QCOMPARE(state.value("band").toString(), QStringLiteral("2 m"));

        // A turn moves the highlight in one state, not two.
        QVERIFY(net.live->giveTurn(1));
        QTRY_COMPARE(states.size(), 1);
        QVERIFY(net.live->checkIn(QStringLiteral("PD0NEW")));
        QTRY_COMPARE(states.size(), 2);
        state = stateOf(states.last().at(0).toByteArray());
        QCOMPARE(callsOf(state), QStringLiteral("R2,PA3ABC,PD0NEW"));
        QCOMPARE(state.value("active").toInt(), 2);
        QCOMPARE(state.value("seq").toInt(), stateOf(states.first().at(0).toByteArray()).value("seq").toInt() + 1);
        // The moment of the change goes with the state.
        QCOMPARE(state.value("at").toInteger(), states.last().at(1).toLongLong());

        // A mark; then a turn to the marked row is refused: nothing is sent.
        QVERIFY(net.live->markAway(2, true));
        QTRY_COMPARE(states.size(), 3);
        QVERIFY(stateOf(states.last().at(0).toByteArray()).value("stations").toArray().at(2).toObject().value("away").toBool());
        QVERIFY(!net.live->giveTurn(2));
        QTest::qWait(50);
        QCOMPARE(states.size(), 3);
    }

    void browsingStoredRoundsKeepsTheNetOnThePage()
    {
        TwoRounds net(Mode::Entry);
        livepage::LivePageFeed feed(*net.live, {});
        QSignalSpy states(&feed, &livepage::LivePageFeed::stateChanged);
        net.rounds->moveFirst();   // the controller looks at last week's round
        QCOMPARE(net.live->mode(), Mode::Viewing);
        QTest::qWait(50);
        QCOMPARE(states.size(), 0);
        QCOMPARE(callsOf(stateOf(feed.currentEvent())), QStringLiteral("R2,PA3ABC"));
    }

    void betweenNetsThePageHearsThatNoneRuns()
    {
        TwoRounds idle(Mode::Idle);
        livepage::LivePageFeed feed(*idle.live, {});
        const QJsonObject state = stateOf(feed.currentEvent());
        QVERIFY(!state.value("running").toBool());
        QVERIFY(!state.value("ended").toBool());
        QVERIFY(!state.contains("stations"));
    }
};

QTEST_GUILESS_MAIN(TestLivePageFeed)
#include "test_livepagefeed.moc"
