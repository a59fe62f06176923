// Each way a club database can fail at start is told by its cause, in
// Dutch, with what to do; the client library's own text only follows as a
// detail on one line.

#include "clubserver.h"
#include "silentlistener.h"
#include "store/clubfailure.h"
#include "store/database.h"
#include "store/schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace store;

namespace {

const QString PasswordUser = QStringLiteral("nv_wachtwoord");   // must log in with a password (pgcluster.sh)
const QString Password = QStringLiteral("geheim-73");

// Where the address of a row points: the club server's own socket folder, a local port where
// nothing listens, or a local port that accepts connections and stays silent.
enum class Place { ClubSocket, RefusingPort, SilentListener };

} // namespace

// Lets a test data column and QFETCH carry a Place; the macro has to stand outside the namespaces.
Q_DECLARE_METATYPE(Place)

class ClubFailureTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Filled once in initTestCase(). The tests change copies of it, so one row's user, host or
    // port does not reach the next.
    ServerAddress club;

    // PGPASSFILE keeps pointing at this path during the whole run; the tests vary what is there by
    // removing or rewriting the file.
    QString passwordFile() const { return home.filePath(QStringLiteral("pgpass")); }

    // Replaces the file with a single line. The mode matters as much as the text, because the
    // PostgreSQL client library ignores a password file that group or others can access.
    void writePasswordFile(const QString &line, QFile::Permissions mode)
    {
        QFile file(passwordFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(line.toUtf8() + '\n');
        file.close();
        QVERIFY(file.setPermissions(mode));
    }

private slots:
    void initTestCase()
    {
        // The client library prefers PGPASSWORD to the password file, so a value left in the
        // environment would hide the password failures tested here.
        qunsetenv("PGPASSWORD");
        // Set before the first connection; otherwise the client would look in the home folder of
        // whoever runs the tests.
        qputenv("PGPASSFILE", QFile::encodeName(passwordFile()));
        club = testsupport::freshClubDatabase(QStringLiteral("nv_failure"));
        // Made once, with its tables, by a user who may.
        QVERIFY(testsupport::openClub(club));
        // Roles belong to the whole server, not to one database, so the role may still exist from
        // an earlier run. CREATE ROLE has no IF NOT EXISTS, hence the block that swallows the
        // duplicate.
        testsupport::adminExec(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN; EXCEPTION WHEN duplicate_object "
                                              "THEN NULL; END $$").arg(PasswordUser));
        // Done separately so that a role that already existed gets this password too.
        testsupport::adminExec(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(PasswordUser, Password));
        testsupport::adminExec(QStringLiteral("DO $$ BEGIN CREATE ROLE nv_lezer LOGIN; EXCEPTION WHEN duplicate_object "
                                              "THEN NULL; END $$"));
        // ON ALL TABLES covers only the tables that exist at this moment, so the tables have to be
        // made before this. nv_lezer gets nothing beyond reading, which the row about missing
        // rights depends on.
        for (const QString &user : {PasswordUser, QStringLiteral("nv_lezer")})
            testsupport::execIn(club, QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(user));
        // Inserting also needs the sequences that hand out keys. The single arg() fills both
        // places marked %1.
        testsupport::execIn(club, QStringLiteral("GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1; "
                                                 "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1")
                                      .arg(PasswordUser));
    }

    void eachFailureIsToldByItsCause_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("passwordLine");   // empty: no password file
        QTest::addColumn<int>("passwordMode");
        QTest::addColumn<QString>("message");         // %1 address, %2 password file, %3 socket folder, %4 port
        QTest::addColumn<QString>("detail");          // a part of the client's text; empty: none

        // Read and write for the owner only, 0600 in chmod terms; with the two extra bits below it
        // becomes 0644. They are kept as int for the data column and turned back into permissions
        // in the test.
        const int own = int(QFile::ReadOwner | QFile::WriteOwner);
        const int open = own | int(QFile::ReadGroup | QFile::ReadOther);
        QTest::newRow("no password found")
            << Place::ClubSocket << PasswordUser << "nv_failure" << QString() << own
            << "De clubdatabase %1 vraagt een wachtwoord voor gebruiker nv_wachtwoord, maar er is er geen gevonden. "
               "Zet het wachtwoord in het bestand %2 (alleen voor jou leesbaar: chmod 600 %2), op een regel in de "
               "vorm server:poort:database:gebruiker:wachtwoord, voor deze database dus:\n\n"
               "%3:5432:nv_failure:nv_wachtwoord:JOUW-WACHTWOORD"
            << "no password supplied";
        // The password itself is right here and the client's text equals that of the row above.
        // Only the state of the file tells the two causes apart.
        QTest::newRow("password file others may read")
            << Place::ClubSocket << PasswordUser << "nv_failure" << "*:*:*:nv_wachtwoord:" + Password << open
            << "Het wachtwoordbestand %2 wordt niet gebruikt: ook anderen dan jij mogen het lezen, en dan slaat "
               "PostgreSQL het over. Maak het alleen voor jou leesbaar met\n\nchmod 600 %2\n\nen start Netvoerder "
               "opnieuw."
            << "no password supplied";
        QTest::newRow("wrong password")
            << Place::ClubSocket << PasswordUser << "nv_failure" << "*:*:*:nv_wachtwoord:fout" << own
            << "De clubdatabase %1 weigert het wachtwoord van gebruiker nv_wachtwoord. Verbeter het wachtwoord in %2 "
               "(de regel voor deze database) of vraag de beheerder van de club om het juiste."
            << "password authentication failed";
        QTest::newRow("server refuses connections")
            << Place::RefusingPort << "netvoerder" << "nv_failure" << QString() << own
            << "Bij de server 127.0.0.1 (poort %4) neemt niets verbindingen aan: de server van de clubdatabase "
               "draait niet, of de naam of de poort in het adres %1 klopt niet. Controleer het adres en vraag de "
               "beheerder of de server draait."
            << "Connection refused";
        // The test picks the nonexistent socket folder by the first word of this row's name, so
        // renaming the row would make it connect to the real server.
        QTest::newRow("stopped server on this computer")
            << Place::ClubSocket << "netvoerder" << "nv_failure" << QString() << own
            << "Bij de server op deze computer (map /nonexistent-socket-folder) neemt niets verbindingen aan: de "
               "server van de clubdatabase draait niet, of de naam of de poort in het adres %1 klopt niet. "
               "Controleer het adres en vraag de beheerder of de server draait."
            << "No such file or directory";
        QTest::newRow("database does not exist")
            << Place::ClubSocket << "netvoerder" << "nv_bestaatniet" << QString() << own
            << "Op de server op deze computer (map %3) bestaat geen database nv_bestaatniet. Controleer de naam in "
               "het adres %1, of vraag de beheerder om de database aan te maken."
            << "does not exist";
        // The expected client detail is the same as for the missing database, so the message has
        // to tell a missing user from a missing database.
        QTest::newRow("user does not exist")
            << Place::ClubSocket << "nv_niemand" << "nv_failure" << QString() << own
            << "Op de server op deze computer (map %3) bestaat geen gebruiker nv_niemand. Controleer de "
               "gebruikersnaam in het adres %1, of vraag de beheerder om de gebruiker aan te maken."
            << "does not exist";
        // Logging in succeeds for this user; opening must still fail, because nv_lezer can only
        // read. The empty detail makes the test compare the complete text.
        QTest::newRow("no rights on the tables")
            << Place::ClubSocket << "nv_lezer" << "nv_failure" << QString() << own
            << "Gebruiker nv_lezer mag de tabellen van de clubdatabase %1 niet wijzigen. Netvoerder moet rondes en "
               "stations kunnen opslaan; vraag de beheerder om schrijfrechten voor deze gebruiker (lezen, toevoegen, "
               "wijzigen en verwijderen op de tabellen van Netvoerder)."
            << QString();
        // The connection is accepted but the login is never answered, so this row lasts as long as
        // the client's connection timeout.
        QTest::newRow("network gone: the server never answers")
            << Place::SilentListener << "netvoerder" << "nv_failure" << QString() << own
            << "De server 127.0.0.1 (poort %4) geeft geen antwoord: het netwerk is weg of de server hangt. "
               "Controleer de netwerkverbinding van deze computer en probeer het opnieuw."
            << "timeout expired";
    }

    void eachFailureIsToldByItsCause()
    {
        QFETCH(Place, place);
        QFETCH(QString, user);
        QFETCH(QString, database);
        QFETCH(QString, passwordLine);
        QFETCH(int, passwordMode);
        QFETCH(QString, message);
        QFETCH(QString, detail);

        // Without this a password file from the previous row would still be found, and the row
        // without a password would not fail as expected.
        QFile::remove(passwordFile());
        if (!passwordLine.isEmpty())
            writePasswordFile(passwordLine, QFile::Permissions(passwordMode));
        ServerAddress address = club;
        address.user = user;
        address.databaseName = database;
        // Made for every row but used by one. It has to outlive the call to openServer(), so it
        // cannot move into the branch below.
        testsupport::SilentListener listener;   // takes connections, and never says a word
        if (place == Place::SilentListener) {
            QVERIFY(listener.port() > 0);
            address.host = QStringLiteral("127.0.0.1");
            address.port = listener.port();
        } else if (place == Place::RefusingPort) {
            address.host = QStringLiteral("127.0.0.1");
            address.port = testsupport::closedPort();
        } else if (QString(QTest::currentDataTag()).startsWith("stopped")) {
            address.host = QStringLiteral("/nonexistent-socket-folder");
        }

        QString error;
        QVERIFY(!Database::openServer(address, &error));
        QString expected = message;
        const QStringList fills{address.shown(), passwordFile(), club.host, QString::number(address.port)};
        // For i = 2 the pattern becomes %3 and is replaced by the socket folder wherever it
        // occurs. Chained arg() calls would not do: they fill the lowest marker present, so a
        // message with only %2 would receive the address instead of the password file.
        for (int i = 0; i < fills.size(); ++i)
            expected.replace(QStringLiteral("%%1").arg(i + 1), fills.at(i));
        if (detail.isEmpty()) {
            QCOMPARE(error, expected);   // nothing failed on the server: no detail to add
            return;
        }
        expected += QStringLiteral("\n\nMelding van PostgreSQL: ");
        // Only the start is compared exactly, since the client's wording follows it; what remains
        // after the prefix is searched for the row's detail.
        QVERIFY2(error.startsWith(expected), qPrintable(error));
        const QString clientText = error.mid(expected.size());
        QVERIFY2(clientText.contains(detail, Qt::CaseInsensitive), qPrintable(clientText));
        // The client's text on one line, never as the message.
        QVERIFY(!clientText.contains(QLatin1Char('\n')) && !clientText.contains(QLatin1Char('\t')));
    }

    void theRightPasswordFromTheFileOpensTheClubDatabase()
    {
        // The fields are host, port, database, user and password, with the socket folder as host.
        // This user also has write rights, so opening gets past the check that stops nv_lezer.
        writePasswordFile(QStringLiteral("%1:5432:nv_failure:%2:%3").arg(club.host, PasswordUser, Password),
                          QFile::ReadOwner | QFile::WriteOwner);
        ServerAddress address = club;
        address.user = PasswordUser;
        QString error;
        QVERIFY2(Database::openServer(address, &error), qPrintable(error));
    }

    void everySessionGivesUpOnALockAfterASecond()
    {
        auto db = testsupport::openClub(club);
        QVERIFY(db);
        QSqlQuery query(db->sql());
        // SHOW answers for the session that asks, so it must run on the connection that openClub()
        // returned. PostgreSQL prints a setting of 1000 ms as 1s.
        QVERIFY(query.exec(QStringLiteral("SHOW lock_timeout")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("1s"));
        QVERIFY(query.exec(QStringLiteral("SHOW statement_timeout")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("1s"));
    }
};

QTEST_MAIN(ClubFailureTest)
#include "test_clubfailure.moc"
