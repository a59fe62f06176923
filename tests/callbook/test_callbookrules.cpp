/*
 * Checks what governs a callbook lookup: which addresses may be asked, how the chosen service and
 * user name are stored, and where the two service addresses come from. The address rule is a table
 * of URLs against one yes-or-no function. The two storage tests go through real files in a
 * temporary directory, and they look at the raw bytes as well as the values read back, so a
 * changed file format fails even when writer and reader still agree with each other.
 */
#include "platform/webfetch.h"
#include "settings/callbooksetup.h"
#include "settings/settingsfiles.h"
#include "settings/webaddresses.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// QTest keeps the values of its data columns as QVariants, so the enum has to be a known metatype
// for addColumn and QFETCH.
Q_DECLARE_METATYPE(settings::CallbookService)

class CallbookRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Anything leaves the program only over https, or to this computer itself.
    void onlySafeAddressesAreAsked_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("safe");
        QTest::newRow("https") << "https://www.hamqth.com/xml.php" << true;
        QTest::newRow("https, upper case") << "HTTPS://XMLDATA.QRZ.COM/xml/current/" << true;
        QTest::newRow("http elsewhere") << "http://www.hamqth.com/xml.php" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/xml.php" << true;
        QTest::newRow("http loopback 127.1.2.3") << "http://127.1.2.3/xml.php" << true;
        QTest::newRow("http ::1") << "http://[::1]:8080/xml.php" << true;
        QTest::newRow("http localhost") << "http://localhost/xml.php" << true;
        QTest::newRow("http on the local network") << "http://192.168.1.10/xml.php" << false;
        QTest::newRow("a host that only starts like loopback") << "http://127.0.0.1.example.com/" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/xml.php" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlySafeAddressesAreAsked()
    {
        QFETCH(QString, address);
        QFETCH(bool, safe);
        QCOMPARE(platform::isSafeServiceAddress(QUrl(address)), safe);
    }

    // The settings file "callbook": line 1 the service, line 2 the user name.
    void theSetupFileHoldsServiceAndUserName_data()
    {
        QTest::addColumn<settings::CallbookService>("service");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("HamQTH") << settings::CallbookService::HamQth << QByteArray("HamQTH\r\nPA3TST\r\n");
        QTest::newRow("QRZ") << settings::CallbookService::Qrz << QByteArray("QRZ\r\nPA3TST\r\n");
        QTest::newRow("none") << settings::CallbookService::None << QByteArray("\r\nPA3TST\r\n");
    }
    void theSetupFileHoldsServiceAndUserName()
    {
        QFETCH(settings::CallbookService, service);
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        settings::SettingsFiles files(dir.path());
        // The spaces around the name are part of the test: both the bytes on disk and the name
        // read back must be "PA3TST" without them.
        QVERIFY(files.writeCallbookSetup({service, QStringLiteral(" PA3TST ")}));
        QFile written(files.path(QStringLiteral("callbook")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), file);
        QCOMPARE(files.callbookSetup().service, service);
        QCOMPARE(files.callbookSetup().userName, QStringLiteral("PA3TST"));
    }

    // The addresses of both services are in webadressen like the others.
    void theServiceAddressesAreWebAddresses()
    {
        QTemporaryDir dir;
        // The directory starts empty, so this call must both return the defaults and write the
        // file that is opened below.
        const settings::WebAddresses defaults = settings::loadWebAddresses(dir.path());
        QCOMPARE(defaults.hamQthAddress, QStringLiteral("https://www.hamqth.com/xml.php"));
        QCOMPARE(defaults.qrzXmlAddress, QStringLiteral("https://xmldata.qrz.com/xml/current/"));
        QFile file(QDir(dir.path()).filePath(settings::WebAddressesFileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("HamQthAddress=https://www.hamqth.com/xml.php\r\n"));
        QVERIFY(text.contains("QrzXmlAddress=https://xmldata.qrz.com/xml/current/\r\n"));
        file.close();
        // Truncating leaves a file with one key. The missing QrzXmlAddress must then fall back to
        // its default without disturbing the address that is present.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("HamQthAddress=http://127.0.0.1:9/xml.php\r\n");
        file.close();
        const settings::WebAddresses read = settings::readWebAddresses(dir.path());
        QCOMPARE(read.hamQthAddress, QStringLiteral("http://127.0.0.1:9/xml.php"));
        QCOMPARE(read.qrzXmlAddress, QStringLiteral("https://xmldata.qrz.com/xml/current/"));
    }
};

QTEST_MAIN(CallbookRulesTest)
#include "test_callbookrules.moc"
