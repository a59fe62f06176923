// A club seat that follows another seat's net serves the same live page:
// a listener on the following seat sees the controller's check-ins, the
// page says it is followed, and says the round ended when the net ends.

#include "clubseat.h"
#include "fakeplatform.h"
#include "livepage/livepagefeed.h"
#include "livepage/liveserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

using testsupport::ClubSeat;

namespace {

// The last state an event stream brought, as JSON.
QJsonObject lastState(const QByteArray &received)
{
    // The marker "\ndata: " is seven characters long, so the JSON starts at at + 7 and runs to the
    // next newline.
    const qsizetype at = received.lastIndexOf("\ndata: ");
    // Before the first event has come this gives an empty object, so a polling caller compares
    // against an empty list and tries again.
    if (at < 0)
        return {};
    const qsizetype end = received.indexOf('\n', at + 7);
    return QJsonDocument::fromJson(received.mid(at + 7, end - at - 7)).object();
}

QString calls(const QJsonObject &state)
{
    QStringList list;
    for (const QJsonValue &station : state.value("stations").toArray())
        list << station.toObject().value("call").toString();
    return list.join(',');
}

} // namespace

class TestLivePageFollow : public QObject {
    Q_OBJECT
    testsupport::ScriptedDialogs dialogs;

private slots:
    void initTestCase() { platform::setDialogs(&dialogs); }

    // Data goes from the controller through the club database to the follower's live round, then
    // through feed and server to a plain TCP socket.
    void aFollowingSeatServesTheNetItFollows()
    {
        const store::ServerAddress club = testsupport::freshClubDatabase("nv_livepage_follow");
        ClubSeat controller(club, "keuken/jan");
        // The net is begun and saved before the follower is built, because the mode check comes
        // right after its construction without any waiting.
        controller.beginNet("PA3JAN", "Jan");
        controller.checkIn(2, "PD0AAA");
        controller.save();

        ClubSeat follower(club, "zolder/piet");
        QCOMPARE(follower.live->mode(), ronde::LiveRound::Mode::Following);
        livepage::LivePageFeed feed(*follower.live, [] { return qMakePair(QStringLiteral("145.500 MHz"), QStringLiteral("2 m")); });
        livepage::LiveServer server;
        QObject::connect(&feed, &livepage::LivePageFeed::stateChanged, &server,
                         [&server](const QByteArray &event) { server.publish(event); });
        // The net already runs when the feed is connected, so its present state is published by
        // hand; the signal only brings later changes.
        server.publish(feed.currentEvent());
        // The spy exists before start() is called, so the signal cannot be missed.
        QSignalSpy started(&server, &livepage::LiveServer::started);
        // Port 0 lets the system pick a free port; the listener asks server.port() for it.
        server.start(QHostAddress::LocalHost, 0);
        QVERIFY(started.wait(3000));

        QTcpSocket listener;
        listener.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(listener.waitForConnected(2000));
        listener.write("GET /gebeurtenissen HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray received;
        // An event may arrive in pieces, so everything received is kept and searched again on each
        // call. The bytesAvailable() test also takes in what arrived while the event loop ran
        // between two tries.
        auto receive = [&] {
            if (listener.waitForReadyRead(20) || listener.bytesAvailable())
                received += listener.readAll();
            return lastState(received);
        };
        QTRY_COMPARE_WITH_TIMEOUT(calls(receive()), QStringLiteral("PA3JAN,PD0AAA"), 5000);
        QJsonObject state = lastState(received);
        QVERIFY(state.value("running").toBool());
        QVERIFY(state.value("following").toBool());
        QCOMPARE(state.value("controllerCall").toString(), QStringLiteral("PA3JAN"));
        QCOMPARE(state.value("frequency").toString(), QStringLiteral("145.500 MHz"));

        // Each check-in on the controlling seat reaches the follower's listener.
        for (int slot = 3; slot <= 5; ++slot) {
            controller.checkIn(slot, QStringLiteral("PD%1BBB").arg(slot));
            // Saved at once, so the wait below covers only the way to the listener.
            QVERIFY(controller.live->saveNow());
            QTRY_VERIFY_WITH_TIMEOUT(calls(receive()).endsWith(QStringLiteral("PD%1BBB").arg(slot)), 5000);
        }
        QCOMPARE(calls(lastState(received)), QStringLiteral("PA3JAN,PD0AAA,PD3BBB,PD4BBB,PD5BBB"));

        // The net ends: the page says so instead of freezing.
        controller.seat->release();
        // The tick is called by hand after the release, so the next line can check the mode
        // without waiting.
        follower.seat->followTick();
        QCOMPARE(follower.live->mode(), ronde::LiveRound::Mode::Viewing);
        QTRY_VERIFY_WITH_TIMEOUT(!receive().value("running").toBool(), 5000);
        QVERIFY(lastState(received).value("ended").toBool());
        server.stop();
    }
};

QTEST_MAIN(TestLivePageFollow)
#include "test_livepagefollow.moc"
