// The live page under load, in the program's own window: 200 event-stream
// listeners of the test's own (on a thread of their own, on loopback) while
// a series of check-ins and turns goes into the live round. Every listener
// receives every state, in order, and the window's event loop never waits
// on them (how long it stalls is measured in the bench, against none).

#include "app/frmMain.h"
#include "eventloop.h"
#include "fakeplatform.h"
#include "livepage/livepagefeed.h"
#include "programfixture.h"
#include "round/liveround.h"
#include "settings/livepagesettings.h"

#include <QLabel>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

namespace {

// Listeners on a thread of their own: each keeps the ids of the states it got.
class Listeners : public QObject {
public:
    Listeners(quint16 port, int count) : port_(port), count_(count) {}
    void open()
    {
        for (int i = 0; i < count_; ++i) {
            auto *socket = new QTcpSocket(this);
            auto *buffer = new QByteArray;
            connect(socket, &QTcpSocket::connected, socket, [socket] {
                socket->write("GET /gebeurtenissen HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n");
            });
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, i] {
                *buffer += socket->readAll();
                qsizetype end;
                while ((end = buffer->indexOf("\n\n")) >= 0) {
                    const QByteArray event = buffer->left(end);
                    buffer->remove(0, end + 2);
                    if (event.startsWith("id: ")) {
                        QMutexLocker lock(&mutex_);
                        ids_[i] << event.mid(4, event.indexOf('\n') - 4).toLongLong();
                    }
                }
            });
            connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            socket->connectToHost(QHostAddress::LocalHost, port_);
        }
    }
    QList<qint64> idsOf(int i)
    {
        QMutexLocker lock(&mutex_);
        return ids_.value(i);
    }
    int connected()
    {
        QMutexLocker lock(&mutex_);
        return static_cast<int>(ids_.size());
    }

private:
    quint16 port_;
    int count_;
    QMutex mutex_;
    QHash<int, QList<qint64>> ids_;
};

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestLivePageLoad : public QObject {
    Q_OBJECT
    testsupport::ScriptedDialogs dialogs;

private slots:
    void initTestCase() { platform::setDialogs(&dialogs); }

    void listenersGetEveryStateAndTheWindowKeepsMoving_data()
    {
        QTest::addColumn<int>("listenerCount");
        QTest::newRow("none listening (the anchor)") << 0;
        QTest::newRow("200 listening") << 200;
    }
    void listenersGetEveryStateAndTheWindowKeepsMoving()
    {
        QFETCH(int, listenerCount);
        const int ListenerCount = listenerCount;
        // The program folder in memory where the machine has it: the disk's
        // flushes of the round's writes (the window's own, with or without
        // listeners) would otherwise blur what the listeners cost.
        QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/netvoerder-load-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/netvoerder-load-XXXXXX"));
        const quint16 port = freePort();
        settings::SettingsFiles files(folder.path());
        QVERIFY(settings::writeLivePageSettings(files, {true, QStringLiteral("127.0.0.1"), port, {}}));
        testsupport::Program program(folder.path());
        testsupport::storeRounds(*program.database, {QStringLiteral("QQ0NET")});
        app::frmMain &w = program.quietWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *line = w.findChild<QLabel *>(QStringLiteral("lblLiveMeekijken"));
        QVERIFY(line);
        QTRY_VERIFY_WITH_TIMEOUT(line->text().startsWith(QStringLiteral("Live meekijken: http://127.0.0.1:%1/").arg(port)), 5000);
        auto *feed = w.findChild<livepage::LivePageFeed *>();
        QVERIFY(feed);
        QList<qint64> sent;
        connect(feed, &livepage::LivePageFeed::stateChanged, this, [&sent](const QByteArray &event) {
            sent << event.mid(4, event.indexOf('\n') - 4).toLongLong();
        });

        QThread thread;
        Listeners listeners(port, ListenerCount);
        listeners.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(&listeners, [&listeners] { listeners.open(); });
        QTRY_COMPARE_WITH_TIMEOUT(listeners.connected(), ListenerCount, 10000);
        QTRY_VERIFY(line->text().endsWith(QStringLiteral("(%1 luisteraars)").arg(ListenerCount)));

        // A series while the listeners listen: a check-in or a turn every 30 ms.
        ronde::LiveRound &live = w.liveRound();
        QStringList calls;
        for (int n = 1; n <= 25; ++n)
            calls << QStringLiteral("PE%1XK").arg(n, 2, 10, QLatin1Char('0'));
        // The net's first check-in (which makes the shown round the live one)
        // and the first write come before the measured series.
        QVERIFY(live.checkIn(QStringLiteral("PE00XK")));
        QVERIFY(live.saveNow());
        QTest::qWait(200);
        int step = 0;
        QTimer series;
        series.setInterval(30);
        connect(&series, &QTimer::timeout, this, [&] {
            if (step < calls.size())
                QVERIFY(live.checkIn(calls.at(step)));
            else if (step < calls.size() + 20)
                QVERIFY(live.giveTurn(1 + (step % 20)));
            else
                series.stop();
            ++step;
        });
        const qint64 stall = testsupport::longestStallDuring(2500, [&series] { series.start(); });
        QCOMPARE(step, calls.size() + 21);
        QCOMPARE(live.round().rows[26].call, QStringLiteral("PE25XK"));
        // How long is the bench's to measure (bench_livepage, against no
        // listeners); here the window only must never wait for the listeners:
        // a send to a slow one would hold it for seconds.
        qInfo("longest stall of the window with %d listeners: %lld ms", ListenerCount, stall);
        QVERIFY2(stall < 1000, qPrintable(QStringLiteral("the window stalled %1 ms").arg(stall)));

        // Every listener got every state since it came, in order, ending with the last.
        QVERIFY(sent.size() >= calls.size() + 20);
        for (int i = 0; i < ListenerCount; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(listeners.idsOf(i).last(), sent.last(), 5000);
            const QList<qint64> got = listeners.idsOf(i);
            const qsizetype from = sent.indexOf(got.value(1, got.first()));
            QVERIFY2(from >= 0, qPrintable(QStringLiteral("listener %1").arg(i)));
            QCOMPARE(got.mid(got.size() - (sent.size() - from)), sent.mid(from));
        }

        QMetaObject::invokeMethod(&listeners, [&listeners] {
            for (QTcpSocket *socket : listeners.findChildren<QTcpSocket *>())
                delete socket;
        }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        program.main.reset();
    }
};

QTEST_MAIN(TestLivePageLoad)
#include "test_livepageload.moc"
