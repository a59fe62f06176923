// The live page's rules and its server, without a window: the settings file
// "meekijken", what each request gets (a table of real requests over real
// sockets on loopback), the limits on listeners and connections, the state
// the page is sent and the farewell when the program stops.

#include "livepage/liveserver.h"
#include "livepage/pagesnapshot.h"
#include "livepage/requestrule.h"
#include "settings/livepagesettings.h"
#include "settings/settingsfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

using namespace livepage;

namespace {

// Sends raw bytes and reads everything until the server closes (or ms passed).
QByteArray exchange(quint16 port, const QByteArray &request, int ms = 3000)
{
    // The waits below block this thread without running its event loop, so an answer arrives only
    // if the server doesn't depend on that loop.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The text returned on failure has no line end, so statusLine and header both give an empty
    // value for it and the caller's comparison fails.
    if (!socket.waitForConnected(2000))
        return "no connection";
    socket.write(request);
    socket.flush();
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    // Waits in slices of 50 ms so that a close by the server or the end of ms is noticed soon. On
    // a connection that stays open this returns what came within ms.
    while (clock.elapsed() < ms && socket.state() == QAbstractSocket::ConnectedState) {
        if (socket.waitForReadyRead(50))
            answer += socket.readAll();
    }
    // Picks up bytes that were still buffered when the loop ended, for instance the last part that
    // came together with the close.
    answer += socket.readAll();
    return answer;
}

QByteArray statusLine(const QByteArray &answer)
{
    // Without a line end indexOf gives -1, and left(-1) of a QByteArray is empty, so a broken
    // answer never looks like a status line.
    return answer.left(answer.indexOf("\r\n"));
}

QByteArray header(const QByteArray &answer, const QByteArray &name)
{
    // Cuts at the first blank line, so text in the body can't pass for a header. An answer without
    // a blank line has no headers here.
    const QByteArray head = answer.left(answer.indexOf("\r\n\r\n"));
    for (const QByteArray &line : head.split('\n')) {
        // Splitting on the line feed leaves a carriage return at the end of each line, and
        // trimming removes it.
        const QByteArray trimmed = line.trimmed();
        // Names compare without regard to case. The colon belongs to the comparison, so a longer
        // name with the same beginning doesn't match. For "Content-Type: text/html" the value
        // starts after 12 + 1 characters, and the blank before it is trimmed away.
        if (trimmed.toLower().startsWith(name.toLower() + ':'))
            return trimmed.mid(name.size() + 1).trimmed();
    }
    // A missing header and one with an empty value look the same to the caller.
    return {};
}

// A server on loopback with these limits, started and waited for.
struct RunningServer {
    explicit RunningServer(const ServerLimits &limits = {})
    {
        // The spy has to exist before start() is called, or the signal could be missed. Its wait()
        // counts signals that arrive while it runs, so started has to come through the event loop
        // and not from within start().
        server = std::make_unique<LiveServer>(limits);
        QSignalSpy started(server.get(), &LiveServer::started);
        // Port 0 lets the system choose a free port, so the tests don't collide with each other or
        // with another program. The chosen port comes back as the first argument of started.
        server->start(QHostAddress::LocalHost, 0);
        if (started.wait(3000))
            port = started.at(0).at(0).value<quint16>();
    }
    std::unique_ptr<LiveServer> server;
    // Stays 0 when the server did not report a start within 3 seconds.
    quint16 port = 0;
};

// An event stream held open, its bytes as they came.
struct Stream {
    explicit Stream(quint16 port)
    {
        // A failed connection is not reported here. It shows as a waitFor() that never finds its
        // text.
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(2000);
        socket.write("GET /gebeurtenissen HTTP/1.1\r\nHost: x\r\nAccept: text/event-stream\r\n\r\n");
        socket.flush();
    }
    // Reads until the received bytes hold text (true) or ms passed.
    bool waitFor(const QByteArray &text, int ms = 3000)
    {
        QElapsedTimer clock;
        clock.start();
        // The received bytes are kept and searched as a whole, so a text split over two reads is
        // found, and one that came earlier is found at once.
        while (!received.contains(text) && clock.elapsed() < ms) {
            // waitForReadyRead reports only new data. Bytes that came in during processEvents
            // below are already buffered, and bytesAvailable makes sure they are read too.
            if (socket.waitForReadyRead(20) || socket.bytesAvailable())
                received += socket.readAll();
            // Lets signals and timers of this thread run while the test waits.
            QCoreApplication::processEvents();
        }
        return received.contains(text);
    }
    QTcpSocket socket;
    QByteArray received;
};

// Builds a round with a fixed controller and one row per station, in the order call, name, qth,
// distance. The round must have at least as many rows as there are stations.
ronde::RoundValue roundWith(const QList<QStringList> &stations)
{
    ronde::RoundValue round;
    round.controllerCall = QStringLiteral("PA9MAR");
    round.controllerName = QStringLiteral("Marco");
    round.date = QStringLiteral("dinsdag 28 januari 2025");
    for (int i = 0; i < stations.size(); ++i) {
        ronde::Slot &slot = round.rows[static_cast<size_t>(i)];
        // value() gives an empty string past the end of the list, so a station may be given with
        // its call alone.
        slot.call = stations.at(i).value(0);
        slot.name = stations.at(i).value(1);
        slot.qth = stations.at(i).value(2);
        slot.distance = stations.at(i).value(3);
        // Each filled row carries a telephone number in its remark, so the snapshot test can prove
        // that it doesn't reach the page.
        slot.remark = QStringLiteral("Telefoon 06-12345678");
    }
    return round;
}

} // namespace

// QTest runs each private slot as a test. A slot whose name ends in _data fills a table, and the
// slot with the same name without that ending runs once per row. Tests that need a server start
// their own, so no state passes from one to the next.
class TestLivePage : public QObject {
    Q_OBJECT
private slots:
    void settingsFileLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        // Tells only whether a problem is reported, so the wording of the message can change
        // without touching the table.
        QTest::addColumn<bool>("problem");
        QTest::newRow("no file: off, every network, 8073") << QStringList() << false << "0.0.0.0" << 8073 << false;
        QTest::newRow("aan alone") << QStringList{"aan"} << true << "0.0.0.0" << 8073 << false;
        QTest::newRow("this computer only") << QStringList{"aan", "127.0.0.1", "8080"} << true << "127.0.0.1" << 8080 << false;
        QTest::newRow("uit keeps address and port") << QStringList{"uit", "192.168.1.20", "9000"} << false << "192.168.1.20" << 9000 << false;
        QTest::newRow("Aan is not aan (exact, as every flag)") << QStringList{"Aan"} << false << "0.0.0.0" << 8073 << false;
        QTest::newRow("blanks around the lines") << QStringList{" aan ", " ::1 ", " 8074 "} << true << "::1" << 8074 << false;
        // A wrong address falls back to the default by itself: the page stays on, the port is
        // kept, and the problem is reported.
        QTest::newRow("an address that is none") << QStringList{"aan", "clubhuis", "8073"} << true << "0.0.0.0" << 8073 << true;
        QTest::newRow("port 0") << QStringList{"aan", "127.0.0.1", "0"} << true << "127.0.0.1" << 8073 << true;
        // One more than a 16-bit port can hold. Cut to 16 bits it would become 0, so the range has
        // to be checked on the wider number.
        QTest::newRow("port too large") << QStringList{"aan", "127.0.0.1", "65536"} << true << "127.0.0.1" << 8073 << true;
        // The empty address gives the default and the port with letters is refused whole, not read
        // as 80. The problem in this row doesn't show which of the two lines caused it.
        QTest::newRow("port with letters") << QStringList{"aan", "", "80a"} << true << "0.0.0.0" << 8073 << true;
    }
    void settingsFileLines()
    {
        QFETCH(QStringList, lines);
        const settings::LivePageSettings value = settings::parseLivePageSettings(lines);
        QTEST(value.on, "on");
        QTEST(value.address, "address");
        // QTEST wants the value to have the type of its column, and the column is an int.
        QTEST(int(value.port), "port");
        QTEST(!value.problem.isEmpty(), "problem");
    }

    void settingsFileIsWrittenAndReadBack()
    {
        QTemporaryDir folder;
        const settings::SettingsFiles files(folder.path());
        QVERIFY(settings::writeLivePageSettings(files, {true, QStringLiteral("127.0.0.1"), 8090, {}}));
        QFile file(files.path(settings::LivePageFileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compares the raw bytes, because the format is fixed: one value per line, each ended with
        // CR LF, the last one too.
        QCOMPARE(file.readAll(), QByteArray("aan\r\n127.0.0.1\r\n8090\r\n"));
        const settings::LivePageSettings back = settings::readLivePageSettings(files);
        QVERIFY(back.on);
        QCOMPARE(back.port, quint16(8090));
    }

    void requestRule_data()
    {
        QTest::addColumn<bool>("get");
        QTest::addColumn<QByteArray>("path");
        // The length is passed apart from the path, so a row can give a length that doesn't belong
        // to its path.
        QTest::addColumn<int>("length");
        QTest::addColumn<qint64>("contentLength");
        QTest::addColumn<bool>("transferEncoding");
        QTest::addColumn<bool>("upgrade");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("resource");
        QTest::newRow("the page") << true << QByteArray("/") << 1 << qint64(0) << false << false << 200 << int(Resource::Page);
        QTest::newRow("the script") << true << QByteArray("/meekijken.js") << 13 << qint64(0) << false << false << 200 << int(Resource::Script);
        QTest::newRow("the style") << true << QByteArray("/meekijken.css") << 14 << qint64(0) << false << false << 200 << int(Resource::Style);
        QTest::newRow("the events") << true << QByteArray("/gebeurtenissen") << 15 << qint64(0) << false << false << 200 << int(Resource::Events);
        // The path exists, so the method alone decides this answer.
        QTest::newRow("not GET") << false << QByteArray("/") << 1 << qint64(0) << false << false << 405 << int(Resource::None);
        QTest::newRow("a body") << true << QByteArray("/") << 1 << qint64(5) << false << false << 400 << int(Resource::None);
        QTest::newRow("chunked") << true << QByteArray("/") << 1 << qint64(0) << true << false << 400 << int(Resource::None);
        // The same path as the events row, which gets 200. Only the request to upgrade turns it
        // into 400.
        QTest::newRow("upgrade") << true << QByteArray("/gebeurtenissen") << 15 << qint64(0) << false << true << 400 << int(Resource::None);
        // The path is the valid "/", so the refusal comes from the length of 1025 alone.
        QTest::newRow("too long") << true << QByteArray("/") << 1025 << qint64(0) << false << false << 414 << int(Resource::None);
        // Paths are compared as they stand. Nothing is resolved or decoded first, so this one
        // doesn't become the script although it ends in its name.
        QTest::newRow("dot segments") << true << QByteArray("/../meekijken.js") << 16 << qint64(0) << false << false << 404 << int(Resource::None);
        QTest::newRow("encoded dots") << true << QByteArray("/%2e%2e/meekijken.js") << 20 << qint64(0) << false << false << 404 << int(Resource::None);
        QTest::newRow("double slash") << true << QByteArray("//meekijken.js") << 14 << qint64(0) << false << false << 404 << int(Resource::None);
        QTest::newRow("a file name") << true << QByteArray("/index.html") << 11 << qint64(0) << false << false << 404 << int(Resource::None);
        QTest::newRow("a trailing slash") << true << QByteArray("/meekijken.js/") << 14 << qint64(0) << false << false << 404 << int(Resource::None);
    }
    void requestRule()
    {
        QFETCH(bool, get);
        QFETCH(QByteArray, path);
        QFETCH(int, length);
        QFETCH(qint64, contentLength);
        QFETCH(bool, transferEncoding);
        QFETCH(bool, upgrade);
        const Answer answer = answerFor(get, path, length, contentLength, transferEncoding, upgrade);
        QTEST(answer.status, "status");
        QTEST(int(answer.resource), "resource");
        // A reason is given exactly when the request is refused: a 200 must leave it empty, and
        // any other status must fill it.
        QCOMPARE(answer.reason.isEmpty(), answer.status == 200);
    }

    void snapshotCarriesOnlyWhatTheSheetShows()
    {
        // The second station holds markup in its call and name and has no distance, as a text
        // typed by hand might.
        ronde::RoundValue round = roundWith({{"PA9MAR", "Marco", "HOEVELAKEN", "8"},
                                             {"<script>alert(1)</script>", "\"><img src=x onerror=alert(1)>", "A&B", ""}});
        round.rows[1].turns = 3;
        round.rows[1].listening = true;
        round.rows[0].away = true;
        // Rows count from 0 here and slots from 1 on the page, so row 1 must come out as active 2.
        round.activeRow = 1;
        PageHeader header;
        header.running = true;
        header.number = 12;
        // The blanks around the frequency must be gone in the JSON.
        header.frequency = QStringLiteral(" 145.275 MHz ");
        header.band = QStringLiteral("2 m");
        const QByteArray json = snapshotJson(round, header, 7, 1234);
        const QJsonObject state = QJsonDocument::fromJson(json).object();
        QCOMPARE(state.value("seq").toInt(), 7);
        QCOMPARE(state.value("at").toInteger(), 1234);
        QCOMPARE(state.value("number").toInt(), 12);
        QCOMPARE(state.value("frequency").toString(), QStringLiteral("145.275 MHz"));
        QCOMPARE(state.value("controllerCall").toString(), QStringLiteral("PA9MAR"));
        QCOMPARE(state.value("active").toInt(), 2);
        const QJsonArray stations = state.value("stations").toArray();
        // Two stations went in and two must come out, so rows left empty are not sent.
        QCOMPARE(stations.size(), 2);
        const QJsonObject hostile = stations.at(1).toObject();
        // The markup passes through unchanged. The JSON carries plain text, and it is up to the
        // page's script to show it as text.
        QCOMPARE(hostile.value("call").toString(), QStringLiteral("<script>alert(1)</script>"));
        QCOMPARE(hostile.value("name").toString(), QStringLiteral("\"><img src=x onerror=alert(1)>"));
        QCOMPARE(hostile.value("turns").toInt(), 3);
        QVERIFY(hostile.value("listening").toBool());
        QVERIFY(stations.at(0).toObject().value("away").toBool());
        // Exactly the sheet's columns: no remark (it may hold a telephone number), nothing of the HAM-lijst beyond them.
        QStringList keys = hostile.keys();
        keys.sort();
        // The list is complete on purpose of the check: a field added to a station's JSON fails
        // here until it is named.
        QCOMPARE(keys, (QStringList{"away", "call", "km", "listening", "name", "qth", "slot", "turns"}));
        QVERIFY(!json.contains("06-12345678"));
        // An event is one data line, whatever the texts hold.
        const QByteArray event = serverSentEvent("ronde", 7, json);
        QCOMPARE(event.count("\ndata: "), 1);
        QVERIFY(event.endsWith("\n\n"));
        // One line end each after the id, event and data lines, and one for the blank line that
        // closes the event. A line end inside the JSON would make it five and split the data.
        QCOMPARE(event.count('\n'), 4);
    }

    void snapshotWithoutRound()
    {
        PageHeader header;
        // The round still holds a station, but the header doesn't say it is running, so neither
        // the stations nor the controller may be sent.
        header.ended = true;
        const QJsonObject state = QJsonDocument::fromJson(snapshotJson(roundWith({{"PA9MAR"}}), header, 3, 5)).object();
        QVERIFY(!state.value("running").toBool());
        QVERIFY(state.value("ended").toBool());
        QVERIFY(!state.contains("stations"));
        QVERIFY(!state.contains("controllerCall"));
    }

    // The server as a table: what each request gets over a real socket.
    void serverAnswers_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("contentType");
        // Starts with the blank that separates the path from the version, so a row only puts the
        // method and path before it.
        const QByteArray end = " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        QTest::newRow("GET /") << "GET /" + end << QByteArray("HTTP/1.1 200 OK") << QByteArray("text/html; charset=utf-8");
        QTest::newRow("GET /meekijken.js") << "GET /meekijken.js" + end << QByteArray("HTTP/1.1 200 OK") << QByteArray("text/javascript; charset=utf-8");
        QTest::newRow("GET /meekijken.css") << "GET /meekijken.css" + end << QByteArray("HTTP/1.1 200 OK") << QByteArray("text/css; charset=utf-8");
        // The query is left out when the page is looked up.
        QTest::newRow("GET /?utm=x") << "GET /?utm=x" + end << QByteArray("HTTP/1.1 200 OK") << QByteArray("text/html; charset=utf-8");
        QTest::newRow("HTTP/1.0") << QByteArray("GET / HTTP/1.0\r\n\r\n") << QByteArray("HTTP/1.1 200 OK") << QByteArray("text/html; charset=utf-8");
        for (const char *method : {"POST", "PUT", "DELETE", "HEAD", "OPTIONS", "PATCH", "TRACE"})
            QTest::newRow(method) << QByteArray(method) + " /" + end << QByteArray("HTTP/1.1 405 Method Not Allowed") << QByteArray("text/plain; charset=utf-8");
        // Both the method and the body are wrong here. The method is judged first, so the answer
        // is 405 and not 400.
        QTest::newRow("POST with a body") << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc")
                                          << QByteArray("HTTP/1.1 405 Method Not Allowed") << QByteArray("text/plain; charset=utf-8");
        QTest::newRow("GET with a body") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc")
                                         << QByteArray("HTTP/1.1 400 Bad Request") << QByteArray("text/plain; charset=utf-8");
        QTest::newRow("WebSocket upgrade") << QByteArray("GET /gebeurtenissen HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                                                         "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n")
                                           << QByteArray("HTTP/1.1 400 Bad Request") << QByteArray("text/plain; charset=utf-8");
        // Climbing paths, plain and encoded, together with near misses of real names: other case,
        // a missing extension, a zero byte. They all get the same 404, since only exact names
        // match.
        for (const char *path : {"/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/%2E%2E%2Fetc%2Fpasswd", "/..%2f..%2fetc/passwd",
                                 "//etc/passwd", "/./meekijken.js", "/meekijken.js/..", "/index.html", "/favicon.ico",
                                 "/netvoerderbase.mdb", "/meekijken", "/GEBEURTENISSEN", "/%00", "/meekijken.js%00.html"})
            QTest::newRow(path) << "GET " + QByteArray(path) + end << QByteArray("HTTP/1.1 404 Not Found") << QByteArray("text/plain; charset=utf-8");
        // 2001 characters. The rule table refuses 1025 already.
        QTest::newRow("a long path") << "GET /" + QByteArray(2000, 'a') + end << QByteArray("HTTP/1.1 414 URI Too Long") << QByteArray("text/plain; charset=utf-8");
        QTest::newRow("headers of 20 kB") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX-A: " + QByteArray(20 * 1024, 'a') + "\r\n\r\n")
                                           << QByteArray("HTTP/1.1 431 Request Header Fields Too Large") << QByteArray("text/plain; charset=utf-8");
        // Beyond its own limit Qt's parser drops the whole header block: what
        // is left is a plain GET of the page, and that is all it gets.
        QTest::newRow("headers of 100 kB") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX-A: " + QByteArray(100 * 1024, 'a') + "\r\n\r\n")
                                           << QByteArray("HTTP/1.1 200 OK") << QByteArray("text/html; charset=utf-8");
        // The path is only "/", but the query counts towards the length: 2002 characters together.
        QTest::newRow("a long query") << "GET /?" + QByteArray(2000, 'a') + end << QByteArray("HTTP/1.1 414 URI Too Long") << QByteArray("text/plain; charset=utf-8");
    }
    void serverAnswers()
    {
        QFETCH(QByteArray, request);
        RunningServer running;
        QVERIFY(running.port);
        // Returns as soon as the server closes, so the row would take the full 3 seconds if the
        // connection stayed open.
        const QByteArray answer = exchange(running.port, request);
        QTEST(statusLine(answer), "status");
        QTEST(header(answer, "Content-Type"), "contentType");
        // Every answer closes its connection and carries the strict policy.
        QCOMPARE(header(answer, "Connection"), QByteArray("close"));
        QVERIFY(header(answer, "Content-Security-Policy").startsWith("default-src 'none'; script-src 'self';"));
        QCOMPARE(header(answer, "X-Content-Type-Options"), QByteArray("nosniff"));
        if (statusLine(answer).contains("405"))
            QCOMPARE(header(answer, "Allow"), QByteArray("GET"));
        // What the body says matches its length.
        const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
        QCOMPARE(QByteArray::number(body.size()), header(answer, "Content-Length"));
    }

    void pageIsTheCompiledInPage()
    {
        RunningServer running;
        // Holds the headers as well as the page, so the checks below search both.
        const QByteArray page = exchange(running.port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        QVERIFY(page.contains("<html lang=\"nl\">"));
        QVERIFY(page.contains("Er loopt nu geen ronde"));
        QVERIFY(page.contains("aria-live=\"polite\""));
        QVERIFY(page.contains("<script src=\"/meekijken.js\" defer></script>"));
        // Nothing from elsewhere, nothing inline.
        QVERIFY(!page.contains("http://"));
        QVERIFY(!page.contains("https://"));
        QVERIFY(!page.contains("style="));
        QVERIFY(!page.contains("onload"));
        const QByteArray script = exchange(running.port, "GET /meekijken.js HTTP/1.1\r\nHost: x\r\n\r\n");
        // Station texts can contain markup, as the snapshot test shows. Put in through textContent
        // they stay text, while innerHTML would turn them into elements.
        QVERIFY(script.contains("textContent"));
        QVERIFY(!script.contains("innerHTML"));
        QVERIFY(!script.contains("eval("));
    }

    // Garbage and a request that never ends get no page and no stream.
    void brokenRequestsGetNothing_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n");
        // One mebibyte without a line end, so the header never finishes and the request is never
        // complete.
        QTest::newRow("a header line without end") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX-A: " + QByteArray(1024 * 1024, 'a'));
    }
    void brokenRequestsGetNothing()
    {
        QFETCH(QByteArray, request);
        RunningServer running;
        // Silence counts as a good outcome here, so the wait is cut to 2 seconds. An empty answer
        // passes, one with a 200 doesn't.
        const QByteArray answer = exchange(running.port, request, 2000);
        QVERIFY2(!answer.contains("200 OK"), answer.left(200).constData());
        // The server goes on answering others.
        QCOMPARE(statusLine(exchange(running.port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n")), QByteArray("HTTP/1.1 200 OK"));
    }

    void streamGetsTheStateThenEveryNewOne()
    {
        RunningServer running;
        // Published before anyone listens. The server has to keep the latest event, or a listener
        // that comes later would start with nothing.
        running.server->publish(serverSentEvent("ronde", 1, "{\"seq\":1}"));
        Stream stream(running.port);
        QVERIFY(stream.waitFor("data: {\"seq\":1}\n\n"));
        QCOMPARE(statusLine(stream.received), QByteArray("HTTP/1.1 200 OK"));
        QCOMPARE(header(stream.received, "Content-Type"), QByteArray("text/event-stream; charset=utf-8"));
        QCOMPARE(header(stream.received, "X-Accel-Buffering"), QByteArray("no"));
        QCOMPARE(header(stream.received, "Cache-Control"), QByteArray("no-store"));
        // The listener is counted on the server's side, possibly a little later than its first
        // bytes arrive here, so the check is repeated until it holds.
        QTRY_COMPARE(running.server->listeners(), 1);
        running.server->publish(serverSentEvent("ronde", 2, "{\"seq\":2}"));
        QVERIFY(stream.waitFor("id: 2\nevent: ronde\ndata: {\"seq\":2}\n\n"));
        // The program stops: the page is told, then the stream ends.
        running.server->stop();
        QVERIFY(stream.waitFor("event: gestopt\n"));
        QTRY_VERIFY(stream.socket.state() != QAbstractSocket::ConnectedState || !stream.socket.waitForReadyRead(100));
    }

    void listenersBeyondTheCapAreRefused()
    {
        ServerLimits limits;
        limits.maxListeners = 3;
        RunningServer running(limits);
        std::vector<std::unique_ptr<Stream>> streams;
        for (int i = 0; i < 3; ++i) {
            streams.push_back(std::make_unique<Stream>(running.port));
            // Waiting for the first bytes makes sure this stream was accepted before the next one
            // asks, so the fourth request below really is the one over the cap.
            QVERIFY(streams.back()->waitFor("retry: 2000"));
        }
        const QByteArray fourth = exchange(running.port, "GET /gebeurtenissen HTTP/1.1\r\nHost: x\r\n\r\n");
        QCOMPARE(statusLine(fourth), QByteArray("HTTP/1.1 503 Service Unavailable"));
        QCOMPARE(header(fourth, "Retry-After"), QByteArray("30"));
        // The page itself still comes.
        QCOMPARE(statusLine(exchange(running.port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n")), QByteArray("HTTP/1.1 200 OK"));
        // One leaves: a new listener gets in.
        streams.front()->socket.abort();
        streams.erase(streams.begin());
        // The server notices the broken connection in its own time. Asking again before the count
        // has dropped to 2 could still meet a full house.
        QTRY_COMPARE(running.server->listeners(), 2);
        Stream again(running.port);
        QVERIFY(again.waitFor("retry: 2000"));
    }

    void connectionsBeyondTheCapAreRefusedBeforeAnyRequest_data()
    {
        QTest::addColumn<bool>("perAddress");
        QTest::newRow("all connections") << false;
        QTest::newRow("from one address") << true;
    }
    void connectionsBeyondTheCapAreRefusedBeforeAnyRequest()
    {
        QFETCH(bool, perAddress);
        ServerLimits limits;
        if (perAddress) {
            limits.maxPerAddress = 4;
            limits.loopbackIsProxy = false;   // loopback stands for one listener's address here
        } else {
            limits.maxConnections = 4;
        }
        RunningServer running(limits);
        // The sockets are held by pointer because a QTcpSocket can't be copied or moved into a
        // vector.
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 4; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, running.port);
            QVERIFY(idle.back()->waitForConnected(2000));
        }
        // A client counts as connected once the system has completed the connection, which can be
        // before the server has taken it up. The pause gives the server time to count all four.
        QTest::qWait(100);
        const QByteArray refused = exchange(running.port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        // The status tells the two limits apart: 429 when one address holds too many connections,
        // 503 when the server as a whole is full.
        QCOMPARE(statusLine(refused), perAddress ? QByteArray("HTTP/1.1 429 Too Many Requests")
                                                 : QByteArray("HTTP/1.1 503 Service Unavailable"));
        idle.clear();
        // The macro evaluates its expression again on each try, so a new request is sent until the
        // server has let go of the idle connections.
        QTRY_COMPARE_WITH_TIMEOUT(statusLine(exchange(running.port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n")),
                                  QByteArray("HTTP/1.1 200 OK"), 3000);
    }

    void aConnectionThatNeverAsksIsClosed()
    {
        ServerLimits limits;
        limits.requestTimeoutMs = 300;
        RunningServer running(limits);
        QTcpSocket silent;
        silent.connectToHost(QHostAddress::LocalHost, running.port);
        QVERIFY(silent.waitForConnected(2000));
        silent.write("GET / HT");   // half a request, then nothing
        QElapsedTimer clock;
        clock.start();
        QVERIFY(silent.waitForDisconnected(3000));
        // With the limit at 300 ms the close must come well within 2 seconds.
        QVERIFY(clock.elapsed() < 2000);
        // A stream stays open beyond it.
        Stream stream(running.port);
        QVERIFY(stream.waitFor("retry: 2000"));
        // Twice the request limit of 300 ms. The wait runs the event loop, so a close by the
        // server would show in the socket's state.
        QTest::qWait(600);
        QCOMPARE(stream.socket.state(), QAbstractSocket::ConnectedState);
    }

    void aTakenPortIsReported()
    {
        QTcpServer taken;
        // Stays open until the test ends, so the port the server is given below is certainly in
        // use.
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        LiveServer server;
        QSignalSpy failed(&server, &LiveServer::failed);
        server.start(QHostAddress::LocalHost, taken.serverPort());
        // A failed start is told through a signal that arrives after start() has returned, with a
        // message as its first argument.
        QVERIFY(failed.wait(3000));
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QVERIFY(!server.isRunning());
    }
};

// Runs the tests with a QCoreApplication, which gives the sockets and spies their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestLivePage)
#include "test_livepage.moc"
