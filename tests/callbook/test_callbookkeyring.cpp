/*
 * Exercises the password storage against the desktop's real Secret Service, first directly and
 * then through the callbook settings window. readKey() and writeKey() turn the keyring's later
 * answers into plain return values by running the event loop. The second test logs in, saves,
 * looks up a call with the kept password and then searches the whole program folder for it. A
 * D-Bus session is needed; without one the tests are skipped.
 */
#include "callbook/callbooklookups.h"
#include "callbook/callbooksettingsdialog.h"
#include "callbookserver.h"
#include "fakeplatform.h"
#include "maincontrols.h"
#include "platform/keyring.h"
#include "programfixture.h"
#include "round/liveround.h"
#include "settings/settingsfiles.h"
#include "settings/webaddresses.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using callbook::CallbookLookups;
using platform::KeyringAnswer;

namespace {

// Waits up to ten seconds for the keyring's answer. Without one it returns a default answer, so
// the comparison in the caller decides and the test does not hang.
KeyringAnswer readKey(const QString &key)
{
    // Handed over as the context of the callback, which writes to a local variable. It goes out of
    // scope together with that variable.
    QObject context;
    std::optional<KeyringAnswer> answer;
    platform::keyring().read(key, &context, [&](const KeyringAnswer &a) { answer = a; });
    (void)QTest::qWaitFor([&] { return answer.has_value(); }, 10000);
    return answer.value_or(KeyringAnswer{});
}

KeyringAnswer writeKey(const QString &key, const QString &secret)
{
    QObject context;
    std::optional<KeyringAnswer> answer;
    platform::keyring().write(key, secret, &context, [&](const KeyringAnswer &a) { answer = a; });
    (void)QTest::qWaitFor([&] { return answer.has_value(); }, 10000);
    return answer.value_or(KeyringAnswer{});
}

// Every file below the folder whose bytes hold the text.
QStringList filesHolding(const QString &folder, const QByteArray &text)
{
    QStringList holding;
    // Hidden files and subfolders are searched too, because a password left in one of those would
    // count just as much.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            holding << file.fileName();
    }
    return holding;
}

} // namespace

class CallbookKeyringTest : public QObject {
    Q_OBJECT
private slots:
    // Skipping here, before the first test, skips the whole class, so a machine without a session
    // bus reports no failures.
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("runs inside keyring_test.sh, on a D-Bus session with a Secret Service");
    }

    // Stored, read back, changed: the desktop's Secret Service keeps it.
    void thePasswordIsStoredReadAndChanged()
    {
        // The first read expects nothing under this key, and the test does not remove it
        // afterwards. It therefore needs a keyring in which the key was not stored before.
        const QString key = QStringLiteral("callbook/HamQTH/pa3kr");
        QCOMPARE(readKey(key).outcome, KeyringAnswer::Outcome::NotFound);
        QCOMPARE(writeKey(key, QStringLiteral("eerste-wachtwoord")).outcome, KeyringAnswer::Outcome::Done);
        QCOMPARE(readKey(key).secret, QStringLiteral("eerste-wachtwoord"));
        // Writing under the same key replaces the secret; the read after it must give the second
        // password and not the first.
        QCOMPARE(writeKey(key, QStringLiteral("tweede-wachtwoord")).outcome, KeyringAnswer::Outcome::Done);
        const KeyringAnswer changed = readKey(key);
        QCOMPARE(changed.outcome, KeyringAnswer::Outcome::Done);
        QCOMPARE(changed.secret, QStringLiteral("tweede-wachtwoord"));
    }

    // The settings window keeps the password in the keyring only: not in
    // the program folder, not in a box; the lookups find it there.
    void theSettingsWindowKeepsThePasswordOnlyInTheKeyring()
    {
        testsupport::FakePlatform fakes;
        QTemporaryDir dir;
        testsupport::CallbookServer server;
        // Differs from the password typed first and is unusual enough that finding it in a file
        // can hardly be chance.
        server.password = QStringLiteral("Zeer-Geheim-42");
        server.stations.insert(QStringLiteral("PA3ZZZ"), {QStringLiteral("Jan"), QStringLiteral("Zwolle"),
                                                          QStringLiteral("JO32ce"), QStringLiteral("Netherlands")});
        settings::WebAddresses addresses;
        addresses.hamQthAddress = server.hamQthAddress();
        settings::setWebAddresses(addresses);
        testsupport::Program program(dir.path());
        app::frmMain &w = program.quietWindow();
        auto &lookups = *w.findChild<CallbookLookups *>(QStringLiteral("callbookLookups"));

        callbook::CallbookSettingsDialog window(program.context->settings, lookups, &w);
        // The second entry of the list is HamQTH, as the stored setup confirms further down.
        window.findChild<QComboBox *>(QStringLiteral("cboService"))->setCurrentIndex(1);
        window.findChild<QLineEdit *>(QStringLiteral("txtUserName"))->setText(QStringLiteral("PA3TST"));
        auto *password = window.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // The wrong password goes first. This shows that the server really checks it, and that the
        // result text changes when the next attempt succeeds.
        password->setText(QStringLiteral("fout"));
        window.tryLogin();
        auto *result = window.findChild<QLabel *>(QStringLiteral("lblResult"));
        QTRY_COMPARE_WITH_TIMEOUT(result->text(),
                                  QStringLiteral("Aanmelden mislukt: gebruikersnaam of wachtwoord onjuist."), 5000);
        password->setText(QStringLiteral("Zeer-Geheim-42"));
        window.tryLogin();
        QTRY_COMPARE_WITH_TIMEOUT(result->text(), QStringLiteral("Aanmelden bij HamQTH gelukt."), 5000);
        window.save();
        // The window closes only after the keyring has answered, so its result is waited for and
        // not read straight after save().
        QTRY_COMPARE_WITH_TIMEOUT(window.result(), int(QDialog::Accepted), 10000);

        QCOMPARE(program.context->settings.callbookSetup().service, settings::CallbookService::HamQth);
        // The key is built from service and user name by the lookups' own function, so the test
        // looks in the very place where a lookup will look.
        const KeyringAnswer kept = readKey(CallbookLookups::keyringKey({settings::CallbookService::HamQth,
                                                                         QStringLiteral("PA3TST")}));
        QCOMPARE(kept.secret, QStringLiteral("Zeer-Geheim-42"));

        // A new run reads it from the keyring: nothing is asked.
        lookups.setSetup({}, QUrl());
        // The same program goes on, but its setup was emptied and is given again without a
        // password. No answer is queued for a password box either, so a successful lookup has to
        // take it from the keyring.
        lookups.setSetup({settings::CallbookService::HamQth, QStringLiteral("PA3TST")}, QUrl(server.hamQthAddress()));
        if (!w.liveRound().beginNew())
            QFAIL("no new round");
        QVERIFY(w.liveRound().checkIn(QStringLiteral("PA3ZZZ")));
        QTRY_COMPARE_WITH_TIMEOUT(w.liveRound().round().rows[0].name, QStringLiteral("JAN"), 10000);
        QVERIFY(fakes.dialogs.inputs.isEmpty());
        QVERIFY(fakes.dialogs.messages.isEmpty());
        // The round is written before the folder is searched, so the search covers the saved round
        // as well as the settings.
        QVERIFY(w.liveRound().saveNow());

        QCOMPARE(filesHolding(dir.path(), "Zeer-Geheim-42"), QStringList());
        QVERIFY(!lookups.statusLine().contains(QStringLiteral("Zeer-Geheim-42")));
    }
};

QTEST_MAIN(CallbookKeyringTest)
#include "test_callbookkeyring.moc"
