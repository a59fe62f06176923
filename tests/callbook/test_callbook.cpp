/*
 * Checks in calls on the real main window while a callbook server on this computer plays both
 * services, and looks at what ends up in the round, in the status line and on the server. start()
 * writes the setup, opens the program, begins a round and points the lookups at the test's server
 * with a short time-out. Each test then chooses the server's behaviour, checks in a call and waits
 * for the slot or the line to change, since answers arrive through the event loop. The server's
 * own counts and requests show what was really sent.
 */
#include "callbook/callbooklookups.h"
#include "callbookserver.h"
#include "eventloop.h"
#include "fakeplatform.h"
#include "maincontrols.h"
#include "programfixture.h"
#include "round/liveround.h"
#include "round/sheetrows.h"
#include "platform/modal.h"
#include "settings/settingsfiles.h"
#include "settings/webaddresses.h"
#include "store/callbookcache.h"

#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using callbook::CallbookLookups;
using settings::CallbookService;
using testsupport::CallbookServer;

// Qt Test can hold these types in a data column, and QFETCH can read them back, only when they are
// known as metatypes.
Q_DECLARE_METATYPE(CallbookService)
Q_DECLARE_METATYPE(CallbookServer::Behaviour)

class CallbookTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::FakePlatform> fakes;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<CallbookServer> server;
    std::unique_ptr<testsupport::Program> program;
    // Short enough to sit out in a test. It is also the limit for a stall of the window: a lookup
    // that blocked until its time-out would reach it.
    static constexpr int TimeoutMs = 1500;

    // The main window in a new round, the callbook set up for the test's server.
    app::frmMain &start(CallbookService service)
    {
        // The setup and the web addresses are put in place before the program is built, so it
        // starts with them and has no reason to turn to the real services.
        settings::SettingsFiles(dir->path()).writeCallbookSetup({service, QStringLiteral("PA3TST")});
        settings::WebAddresses addresses;
        addresses.hamQthAddress = server->hamQthAddress();
        addresses.qrzXmlAddress = server->qrzAddress();
        settings::setWebAddresses(addresses);
        program = std::make_unique<testsupport::Program>(dir->path());
        // The only station in the directory. Other calls count as unknown and are looked up, which
        // the tests with PA3ZZZ and OK2CQR need.
        testsupport::storeStations(*program->database, {{"PA0NET", "KEES", "ENSCHEDE", "JO32cd", ""}});
        app::frmMain &w = program->quietWindow();
        testsupport::headerBox(w, "txtGridHome")->setText("JO32cd");
        // Setting the text does not move the focus, so leaving the field is reported by hand. The
        // expected distances are counted from this locator: 6 to JO32ce and 617 to JO70gg.
        w.gridHomeLeft();
        if (!w.liveRound().beginNew())
            qFatal("no new round");
        // Gives the same setup once more, now with the short time-out and the address that belongs
        // to the chosen service.
        lookups(w).setSetup({service, QStringLiteral("PA3TST")},
                            QUrl(service == CallbookService::Qrz ? server->qrzAddress() : server->hamQthAddress()),
                            TimeoutMs);
        return w;
    }
    static CallbookLookups &lookups(app::frmMain &w)
    {
        return *w.findChild<CallbookLookups *>(QStringLiteral("callbookLookups"));
    }
    // Reads the round anew at each call. The QTRY macros repeat their expression, so a slot filled
    // later by an answer is seen.
    static const ronde::Slot &slot(app::frmMain &w, int row) { return w.liveRound().round().rows[row]; }

private slots:
    void init()
    {
        // No session bus: the desktop has no keyring, so the password is asked.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        fakes = std::make_unique<testsupport::FakePlatform>();
        dir = std::make_unique<QTemporaryDir>();
        server = std::make_unique<CallbookServer>();
        // The server answers in mixed case, while the tests expect "PETR" and "NERATOVICE" in the
        // slot. The capitals are thus the program's work.
        server->stations.insert(QStringLiteral("OK2CQR"), {QStringLiteral("Petr"), QStringLiteral("Neratovice"),
                                                           QStringLiteral("JO70gg"), QStringLiteral("Czech Republic")});
        server->stations.insert(QStringLiteral("PA3ZZZ"), {QStringLiteral("Jan"), QStringLiteral("Zwolle"),
                                                           QStringLiteral("JO32ce"), QStringLiteral("Netherlands")});
    }
    void cleanup()
    {
        // The program is closed first, while the server, the fakes and the folder it works with
        // still exist.
        program.reset();
        server.reset();
        fakes.reset();
        dir.reset();
    }

    // Each documented answer of both services: what the slot holds
    // afterwards and what the controller is told (never in a box).
    void answersOfTheServices_data()
    {
        QTest::addColumn<CallbookService>("service");
        QTest::addColumn<CallbookServer::Behaviour>("behaviour");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("qth");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("line");
        // Counts the logins on the server's side. It is what tells a session that was renewed from
        // one that held.
        QTest::addColumn<int>("logins");
        using B = CallbookServer::Behaviour;
        const auto H = CallbookService::HamQth;
        const auto Q = CallbookService::Qrz;
        const QString unreachable = CallbookLookups::unreachableLine();
        QTest::newRow("HamQTH found") << H << B::Answer << "PA3ZZZ" << "JAN" << "ZWOLLE" << "6" << "" << 1;
        QTest::newRow("QRZ found") << Q << B::Answer << "PA3ZZZ" << "JAN" << "ZWOLLE" << "6" << "" << 1;
        QTest::newRow("HamQTH far away") << H << B::Answer << "OK2CQR" << "PETR" << "NERATOVICE" << "617" << "" << 1;
        // A call the service does not know is an ordinary outcome: the fields stay empty and the
        // line stays blank, unlike the failures further down.
        QTest::newRow("HamQTH not found") << H << B::Answer << "PD9NIX" << "" << "" << "" << "" << 1;
        QTest::newRow("QRZ not found") << Q << B::Answer << "PD9NIX" << "" << "" << "" << "" << 1;
        // The first session is refused as expired, so a second login follows and the lookup still
        // succeeds.
        QTest::newRow("HamQTH session expired") << H << B::ExpireOnce << "PA3ZZZ" << "JAN" << "ZWOLLE" << "6" << "" << 2;
        QTest::newRow("QRZ session expired") << Q << B::ExpireOnce << "PA3ZZZ" << "JAN" << "ZWOLLE" << "6" << "" << 2;
        // Only one renewal is tried. When the new session is refused as well, the lookup stops at
        // two logins and says so, where it could otherwise go round without end.
        QTest::newRow("HamQTH session expires every time")
            << H << B::ExpireAlways << "PA3ZZZ" << "" << "" << ""
            << "Callbook: sessie verlopen, opnieuw aanmelden lukte niet" << 2;
        QTest::newRow("HamQTH wrong password") << H << B::WrongPassword << "PA3ZZZ" << "" << "" << ""
                                               << "Callbook: gebruikersnaam of wachtwoord onjuist" << 1;
        QTest::newRow("QRZ wrong password") << Q << B::WrongPassword << "PA3ZZZ" << "" << "" << ""
                                            << "Callbook: gebruikersnaam of wachtwoord onjuist" << 1;
        QTest::newRow("QRZ without subscription") << Q << B::NoSubscription << "PA3ZZZ" << "" << "" << ""
                                                  << "Callbook: geen abonnement op de XML-gegevens van QRZ.com" << 1;
        QTest::newRow("HamQTH malformed XML") << H << B::Malformed << "PA3ZZZ" << "" << "" << ""
                                              << "Callbook: onleesbaar antwoord van de server — opnieuw over 1 minuut"
                                              << 0;
        QTest::newRow("QRZ malformed XML") << Q << B::Malformed << "PA3ZZZ" << "" << "" << ""
                                           << "Callbook: onleesbaar antwoord van de server — opnieuw over 1 minuut" << 0;
        // The line is the one the lookups themselves give for an unreachable server, so this row
        // keeps to it when its wording changes.
        QTest::newRow("HamQTH never answers") << H << B::NeverAnswer << "PA3ZZZ" << "" << "" << "" << unreachable << 0;
        QTest::newRow("QRZ never answers") << Q << B::NeverAnswer << "PA3ZZZ" << "" << "" << "" << unreachable << 0;
    }
    void answersOfTheServices()
    {
        QFETCH(CallbookService, service);
        QFETCH(CallbookServer::Behaviour, behaviour);
        QFETCH(QString, call);
        QFETCH(QString, name);
        QFETCH(QString, qth);
        QFETCH(QString, distance);
        QFETCH(QString, line);
        QFETCH(int, logins);
        server->behaviour = behaviour;
        app::frmMain &w = start(service);
        // Queued before the check-in, because the lookup that follows it opens the password box
        // and the fake takes its answer from this queue.
        fakes->dialogs.inputAnswers.enqueue(QStringLiteral("geheim"));
        QVERIFY(w.liveRound().checkIn(call));
        QCOMPARE(slot(w, 0).call, call);
        // The window goes on at once; it never waits for the server.
        const qint64 stall = testsupport::longestStallDuring(TimeoutMs + 300);
        qInfo("longest stall %lld ms", stall);
        // The measurement lasts 1800 ms, longer than the time-out of 1500 ms. In the rows where
        // the server never answers, a window that waited for it would therefore show a stall of
        // the full time-out.
        QVERIFY2(stall < TimeoutMs, qPrintable(QString::number(stall)));
        QTRY_COMPARE_WITH_TIMEOUT(lookups(w).statusLine(), line, 3000);
        // The name is waited for and the fields below are compared at once, so an answer must fill
        // them together.
        QTRY_COMPARE_WITH_TIMEOUT(slot(w, 0).name, name, 3000);
        QCOMPARE(slot(w, 0).qth, qth);
        QCOMPARE(slot(w, 0).distance, distance);
        QCOMPARE(testsupport::mainLabel(w, "lblCallbook")->text(), line);
        QCOMPARE(server->logins, logins);
        // Asked once for the password (no keyring), and never a message box.
        QCOMPARE(fakes->dialogs.inputs.size(), 1);
        QVERIFY(fakes->dialogs.inputs.first().title.contains(QStringLiteral("Wachtwoord")));
        QVERIFY(fakes->dialogs.inputs.first().secret);
        QVERIFY2(fakes->dialogs.messages.isEmpty(), qPrintable(fakes->dialogs.texts().join('|')));
        // Only the call goes with a lookup; the password only with a login.
        for (const QString &request : std::as_const(server->requests))
            if (!request.contains(QLatin1String("u=PA3TST")) && !request.contains(QLatin1String("username=PA3TST")))
                QVERIFY2(!request.contains(QLatin1String("geheim")), qPrintable(request));
        // The program names itself as each service asks: HamQTH with every
        // lookup, QRZ.com at the login.
        const QString names = service == CallbookService::Qrz ? QStringLiteral("agent=Netvoerder-1.")
                                                              : QStringLiteral("prg=Netvoerder");
        // The name is looked for only if a request was counted that has to carry it. A HamQTH
        // login without a lookup does not count, since that service gets the name with the lookup.
        if (server->lookups > 0 || (service == CallbookService::Qrz && server->logins > 0)) {
            const QString all = server->requests.join(QLatin1Char('\n'));
            QVERIFY2(all.contains(names), qPrintable(all));
        }
        // Stored with the round, as if typed.
        QVERIFY(w.liveRound().saveNow());
        // Read back from the folder and not from the window. In the rows that fail, the stored
        // name must be empty too.
        QCOMPARE(testsupport::storedValue(dir->path(), 0, "naam1"), name);
    }

    // What the controller typed stays; only empty fields are filled.
    void aTypedNameIsNeverOverwritten()
    {
        app::frmMain &w = start(CallbookService::HamQth);
        fakes->dialogs.inputAnswers.enqueue(QStringLiteral("geheim"));
        server->behaviour = CallbookServer::Behaviour::NeverAnswer;   // held back until the name is typed
        QVERIFY(w.liveRound().checkIn(QStringLiteral("PA3ZZZ")));
        // Waits until the request has left, so the name is typed while the lookup is under way.
        // Typed earlier, it would not test an answer that arrives afterwards.
        QTRY_VERIFY(!server->requests.isEmpty());
        QVERIFY(w.liveRound().editSlot(0, ronde::SlotField::Name, QStringLiteral("JANTJE")));
        server->behaviour = CallbookServer::Behaviour::Answer;
        // The first request stays unanswered although the server now behaves, so its time-out has
        // to pass before the retry can be set off.
        QTRY_COMPARE_WITH_TIMEOUT(lookups(w).statusLine(), CallbookLookups::unreachableLine(), 4000);
        lookups(w).retryTimer()->start(0);   // the minute is up
        // The place is waited for because it shows that the answer has been handled. Only then
        // does an unchanged name prove anything.
        QTRY_COMPARE_WITH_TIMEOUT(slot(w, 0).qth, QStringLiteral("ZWOLLE"), 4000);
        QCOMPARE(slot(w, 0).name, QStringLiteral("JANTJE"));
        // The distance was still empty, so it is filled from the locator in the answer, even
        // though the name was left alone.
        QCOMPARE(slot(w, 0).distance, QStringLiteral("6"));
        QCOMPARE(lookups(w).statusLine(), QString());
    }

    // A server that could not be reached is asked again after a minute, by itself.
    void anUnreachableServerIsAskedAgainLater()
    {
        app::frmMain &w = start(CallbookService::Qrz);
        fakes->dialogs.inputAnswers.enqueue(QStringLiteral("geheim"));
        server->behaviour = CallbookServer::Behaviour::NeverAnswer;
        QVERIFY(w.liveRound().checkIn(QStringLiteral("PA3ZZZ")));
        QVERIFY(w.liveRound().checkIn(QStringLiteral("OK2CQR")));
        QTRY_COMPARE_WITH_TIMEOUT(lookups(w).statusLine(), CallbookLookups::unreachableLine(), 4000);
        QVERIFY(lookups(w).retryTimer()->isActive());
        // The real minute is checked here and then cut short below by starting the same timer with
        // zero.
        QCOMPARE(lookups(w).retryTimer()->interval(), 60 * 1000);
        // Both calls stay queued in the order of check-in, also the one whose request timed out.
        QCOMPARE(lookups(w).waiting(), QStringList({"PA3ZZZ", "OK2CQR"}));
        // While it waits, no second time-out is sat out for the other call.
        QCOMPARE(server->requests.size(), 1);
        server->behaviour = CallbookServer::Behaviour::Answer;
        lookups(w).retryTimer()->start(0);   // the minute is up
        // OK2CQR is last in the queue, so once its name is there PA3ZZZ must have been answered as
        // well and can be compared without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(slot(w, 1).name, QStringLiteral("PETR"), 4000);
        QCOMPARE(slot(w, 0).name, QStringLiteral("JAN"));
        QCOMPARE(lookups(w).statusLine(), QString());
        // The password was typed once and is used again for the retry; a second box would show up
        // in this count.
        QCOMPARE(fakes->dialogs.inputs.size(), 1);
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    // Kept answers are used first for 30 days: the server is not asked
    // again; after that it is.
    void theCacheIsUsedFirstForThirtyDays()
    {
        app::frmMain &w = start(CallbookService::HamQth);
        fakes->dialogs.inputAnswers.enqueue(QStringLiteral("geheim"));
        QVERIFY(w.liveRound().checkIn(QStringLiteral("PA3ZZZ")));
        QTRY_COMPARE_WITH_TIMEOUT(slot(w, 0).name, QStringLiteral("JAN"), 4000);
        QCOMPARE(server->lookups, 1);
        // Looks in the program's own database for the kept answer, apart from what the slot shows.
        // The locator is kept in small letters, while the country stays as the server wrote it.
        const auto kept = store::CallbookCache(*program->database).find(QStringLiteral("PA3ZZZ"));
        QVERIFY(kept);
        QCOMPARE(kept->grid, QStringLiteral("jo32ce"));
        QCOMPARE(kept->land, QStringLiteral("Netherlands"));

        // The slot is emptied so that the same call can be checked in again and has to find its
        // name anew.
        QVERIFY(w.liveRound().emptySlot(0));
        // Counted in 64 bits, because 29 days are 2,505,600,000 ms and a 32-bit int ends at
        // 2,147,483,647.
        fakes->clock.advanceMs(qint64(29) * 24 * 3600 * 1000);
        QVERIFY(w.liveRound().checkIn(QStringLiteral("PA3ZZZ")));
        QTRY_COMPARE_WITH_TIMEOUT(slot(w, 0).name, QStringLiteral("JAN"), 4000);
        // Gives a lookup that should not happen the time to reach the server before the count is
        // compared.
        QTest::qWait(200);
        QCOMPARE(server->lookups, 1);

        QVERIFY(w.liveRound().emptySlot(0));
        // The answer is now 31 days old. Its use on day 29 must not have renewed its age, or it
        // would count as two days old and still be used.
        fakes->clock.advanceMs(qint64(2) * 24 * 3600 * 1000);
        // With a changed name on the server, "JOHAN" can only come from a fresh answer and not
        // from the kept one.
        server->stations[QStringLiteral("PA3ZZZ")].name = QStringLiteral("Johan");
        QVERIFY(w.liveRound().checkIn(QStringLiteral("PA3ZZZ")));
        QTRY_COMPARE_WITH_TIMEOUT(slot(w, 0).name, QStringLiteral("JOHAN"), 4000);
        QCOMPARE(server->lookups, 2);
    }

    // No password typed when asked: nothing is asked of the server, the
    // strip says why, and the box is not shown again this run.
    void noPasswordGivenAsksNothing()
    {
        app::frmMain &w = start(CallbookService::HamQth);
        // No answer was queued for the password box, so the fake leaves the question without a
        // password.
        QVERIFY(w.liveRound().checkIn(QStringLiteral("PA3ZZZ")));
        QTRY_COMPARE_WITH_TIMEOUT(
            lookups(w).statusLine(),
            QStringLiteral("Callbook: geen wachtwoord bekend (in te vullen onder Opties, Callbook…)"), 3000);
        // A second unknown call would need the password as well. The count below stays at one, so
        // the refusal is remembered beyond the first call.
        QVERIFY(w.liveRound().checkIn(QStringLiteral("OK2CQR")));
        QTest::qWait(300);
        QCOMPARE(fakes->dialogs.inputs.size(), 1);
        QVERIFY(server->requests.isEmpty());
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    // A call the HAM-lijst knows is never sent anywhere; without a set-up
    // callbook nothing is asked.
    void onlyUnknownCallsAreAsked()
    {
        app::frmMain &w = start(CallbookService::HamQth);
        QVERIFY(w.liveRound().checkIn(QStringLiteral("PA0NET")));
        // Compared without waiting, since a known station is filled in during the check-in itself.
        QCOMPARE(slot(w, 0).name, QStringLiteral("KEES"));
        QTest::qWait(300);
        QVERIFY(server->requests.isEmpty());
        QVERIFY(fakes->dialogs.inputs.isEmpty());
        // An empty setup names no service. PA3ZZZ is unknown and would be looked up otherwise, so
        // the silence that follows comes from the setup alone.
        lookups(w).setSetup({}, QUrl());
        QVERIFY(w.liveRound().checkIn(QStringLiteral("PA3ZZZ")));
        QTest::qWait(300);
        QVERIFY(server->requests.isEmpty());
        QCOMPARE(slot(w, 1).name, QString());
    }

    // An https server whose certificate is not to be trusted is refused:
    // nothing is sent to it, and the controller is told.
    void anUntrustedCertificateIsRefused()
    {
        app::frmMain &w = start(CallbookService::HamQth);
        // Signs its own certificate, so no authority vouches for it. The address is still this
        // computer's, which leaves the certificate as the only ground for refusal.
        CallbookServer tls(nullptr, testsupport::fixturePath(QStringLiteral("callbook/selfsigned-cert.pem")),
                           testsupport::fixturePath(QStringLiteral("callbook/selfsigned-key.pem")));
        QVERIFY(tls.hamQthAddress().startsWith(QLatin1String("https://127.0.0.1:")));
        lookups(w).setSetup({CallbookService::HamQth, QStringLiteral("PA3TST")}, QUrl(tls.hamQthAddress()), TimeoutMs);
        // Given directly, so no password box comes in between and the lookup gets as far as the
        // connection.
        lookups(w).setPassword(QStringLiteral("geheim"));
        QVERIFY(w.liveRound().checkIn(QStringLiteral("PA3ZZZ")));
        QTRY_COMPARE_WITH_TIMEOUT(
            lookups(w).statusLine(),
            QStringLiteral("Callbook: certificaat van de server niet te vertrouwen — opnieuw over 1 minuut"), 4000);
        QCOMPARE(slot(w, 0).name, QString());
        // The connection is broken off while it is being secured, before a request is written.
        // Neither the call nor the password reaches the server.
        QVERIFY(tls.requests.isEmpty());
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    // An address that is not https is refused unless it is this computer's.
    void aPlainAddressElsewhereIsRefused()
    {
        app::frmMain &w = start(CallbookService::HamQth);
        lookups(w).setSetup({CallbookService::HamQth, QStringLiteral("PA3TST")},
                            QUrl(QStringLiteral("http://www.hamqth.com/xml.php")), TimeoutMs);
        lookups(w).setPassword(QStringLiteral("geheim"));
        QVERIFY(w.liveRound().checkIn(QStringLiteral("PA3ZZZ")));
        // Unlike the line for a bad certificate, this one announces no new attempt: waiting a
        // minute does not change the address.
        QTRY_COMPARE_WITH_TIMEOUT(lookups(w).statusLine(),
                                  QStringLiteral("Callbook: adres in webadressen is geen https-adres"), 3000);
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    // The double-click on a visitor's name offers to add him to the
    // HAM-lijst with what the callbook told.
    void addingAVisitorToTheHamListTakesTheCallbooksFields()
    {
        app::frmMain &w = start(CallbookService::HamQth);
        fakes->dialogs.inputAnswers.enqueue(QStringLiteral("geheim"));
        QVERIFY(w.liveRound().checkIn(QStringLiteral("OK2CQR")));
        // The callbook's answer has to be in before the double-click, as its fields are what the
        // add window should show.
        QTRY_COMPARE_WITH_TIMEOUT(slot(w, 0).name, QStringLiteral("PETR"), 4000);
        fakes->dialogs.answers.enqueue(platform::MessageAnswer::Yes);   // "Wil je deze amateur toevoegen?"
        QStringList shown;
        // Runs when a modal window opens and lets windows other than the add window pass. It keeps
        // a reference to a local list, so it is removed again before this test ends.
        platform::setModalHook([&shown](QDialog &window) {
            if (window.objectName() != QLatin1String("frmAmateur"))
                return;
            // Once the hand-over search (after 500 ms, read on its own
            // thread) has offered to add the station and the offer was taken.
            auto *poll = new QTimer(&window);
            // Shared because the timer's function still needs it after the hook has returned.
            auto started = std::make_shared<QElapsedTimer>();
            started->start();
            // The window is both the timer's parent and the context of the connection, so neither
            // outlives it.
            QObject::connect(poll, &QTimer::timeout, &window, [&window, &shown, started] {
                auto field = [&window](int i) {
                    return window.findChild<QLineEdit *>(QStringLiteral("txtFields_%1").arg(i))->text();
                };
                // Looks every 50 ms until the call has been filled in. After five seconds it goes
                // on regardless, so a missing offer ends in a failed comparison and not in a
                // hanging test.
                if (field(0) != QLatin1String("OK2CQR") && started->elapsed() < 5000)
                    return;
                // The fields are read in the order call, name, place, locator and country, which
                // is the order of the expected list below.
                for (int i : {0, 1, 4, 5, 6})
                    shown << field(i);
                // Closing the window lets the double-click return. It is rejected, so the test
                // reads the offered fields without confirming them.
                window.reject();
            });
            poll->start(50);
        });
        w.findChild<ronde::SheetRows *>()->nameDoubleClicked(0);
        platform::setModalHook({});
        QCOMPARE(fakes->dialogs.texts(), QStringList({"Niets gevonden\nWil je deze amateur toevoegen?"}));
        QCOMPARE(shown, QStringList({"OK2CQR", "PETR", "NERATOVICE", "JO70gg", "CZECH REPUBLIC"}));
    }
};

QTEST_MAIN(CallbookTest)
#include "test_callbook.moc"
