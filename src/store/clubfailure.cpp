/*
 * Turns the error text of a PostgreSQL client into a cause, and that cause into Dutch advice for
 * the user. clubFailureOf recognises causes by fragments of the English text; clubFailureMessage
 * builds the full explanation from a cause, the server address and the original text, while
 * clubNoticeReason gives a few words for a short notice. The password file helpers follow the
 * rules libpq has for that file, so that the advice names the file libpq would read. No state is
 * kept between calls.
 */
#include "store/clubfailure.h"

#include "store/serveraddress.h"
#include "store/serversession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace store {

namespace {

// The sign must be written in lower case, because the text it is compared with has already been
// lowered.
bool has(const QString &lower, const char *sign)
{
    return lower.contains(QLatin1String(sign));
}

// "server club.example.nl (poort 5432)", or the socket folder of a local server.
QString whereServer(const ServerAddress &address)
{
    // libpq takes a host that begins with a slash as the directory of a Unix socket, so the folder
    // is shown and the port left out.
    if (address.host.startsWith(QLatin1Char('/')))
        return QStringLiteral("de server op deze computer (map %1)").arg(address.host);
    return QStringLiteral("de server %1 (poort %2)").arg(address.host).arg(address.port);
}

// The ~/.pgpass line that would serve this address. For a socket folder
// libpq matches the folder itself in the host field.
QString passwordLine(const ServerAddress &address)
{
    // An empty user becomes *, which matches any user in this file format: host h, port 5432 and
    // database club give h:5432:club:*:JOUW-WACHTWOORD. The last field is a placeholder the user
    // replaces.
    return QStringLiteral("%1:%2:%3:%4:JOUW-WACHTWOORD")
        .arg(address.host)
        .arg(address.port)
        .arg(address.databaseName, address.user.isEmpty() ? QStringLiteral("*") : address.user);
}

// For display only. Without a user in the address libpq falls back on the login name, and the text
// says so; passwordLine needs * instead because this phrase would match nobody.
QString userName(const ServerAddress &address)
{
    return address.user.isEmpty() ? QStringLiteral("(je eigen gebruikersnaam)") : address.user;
}

} // namespace

// The first match wins, so the order of the tests matters. PasswordFileOpen and SchemaNewer are
// never returned here, since no text is tested for them; a caller has to choose those itself.
ClubFailure clubFailureOf(const QString &clientText)
{
    const QString lower = clientText.toLower();
    if (has(lower, "no password supplied") || has(lower, "password is required"))
        return ClubFailure::NoPassword;
    if (has(lower, "password authentication failed") || has(lower, "authentication failed"))
        return ClubFailure::WrongPassword;
    if (has(lower, "could not translate host name") || has(lower, "name or service not known")
        || has(lower, "temporary failure in name resolution"))
        return ClubFailure::HostUnknown;
    // A missing socket file means no local server is listening there, hence the same cause as a
    // refused TCP connection.
    if (has(lower, "connection refused") || has(lower, "no such file or directory"))
        return ClubFailure::Refused;
    // Both fragments are needed: "does not exist" alone also occurs for a missing database or
    // table, and the quoted kind tells which object is meant.
    if (has(lower, "role \"") && has(lower, "does not exist"))
        return ClubFailure::NoUser;
    if (has(lower, "database \"") && has(lower, "does not exist"))
        return ClubFailure::NoDatabase;
    if (has(lower, "permission denied") || has(lower, "must be owner"))
        return ClubFailure::NoRights;
    // The server itself cancels a statement that waited too long (for a lock,
    // or under load): it is alive, and busy.
    if (has(lower, "lock timeout") || has(lower, "statement timeout") || has(lower, "could not obtain lock")
        || has(lower, "deadlock"))
        return ClubFailure::Busy;
    // Gets the text as it came, not the lowered copy.
    if (isNoTimelyAnswer(clientText))
        return ClubFailure::NetworkGone;
    // These broad signs come last. libpq can put "connection to server" in front of a precise
    // reason, as in "connection to server ... failed: FATAL: database "club" does not exist";
    // tested earlier, that would count as a network fault instead of NoDatabase.
    for (const char *sign : {"timeout expired", "no route to host", "network is unreachable",
                             "server closed the connection", "connection timed out", "terminating connection",
                             "ssl syscall", "no connection to the server", "connection to server", "unable to connect",
                             "could not connect", "broken pipe", "connection reset", "could not send data",
                             "could not receive data", "lost synchronization"})
        if (has(lower, sign))
            return ClubFailure::NetworkGone;
    return ClubFailure::Other;
}

// Follows libpq's lookup: PGPASSFILE first, otherwise .pgpass in the home folder. A variable that
// is set but empty counts as not set.
QString passwordFilePath()
{
    const QString fromEnvironment = qEnvironmentVariable("PGPASSFILE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::home().filePath(QStringLiteral(".pgpass"));
}

// True when group or others have any permission on the file, the case in which libpq skips it.
// Mode 0600 gives false; 0640 leaves the group read bit and gives true. A path that is missing or
// is not a regular file gives false, so false does not mean that a password file exists.
bool passwordFileIgnoredForMode(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

// Joins the lines of a client message with single spaces, dropping blank lines and collapsing tabs
// and runs of spaces: "FATAL:  x", an empty line and "  DETAIL: y" become "FATAL: x DETAIL: y".
// Blank input gives an empty string.
QString oneLine(const QString &clientText)
{
    QStringList parts;
    for (const QString &line : clientText.split(QLatin1Char('\n'))) {
        const QString trimmed = line.simplified();
        if (!trimmed.isEmpty())
            parts << trimmed;
    }
    return parts.join(QLatin1Char(' '));
}

QString clubFailureMessage(ClubFailure cause, const ServerAddress &address, const QString &clientText)
{
    const QString shown = address.shown();
    const QString passwordFile = QDir::toNativeSeparators(passwordFilePath());
    QString text;
    // There is no default branch, so a cause without its own case would leave the explanation
    // empty; a new ClubFailure value needs a case here.
    switch (cause) {
    case ClubFailure::NoPassword:
        // The strings go into one arg call, which fills all places in a single pass, so a percent
        // sign in a user name or path is not taken for another place. %3 appears twice and both
        // get the path.
        text = QStringLiteral("De clubdatabase %1 vraagt een wachtwoord voor gebruiker %2, maar er is er geen gevonden. "
                              "Zet het wachtwoord in het bestand %3 (alleen voor jou leesbaar: chmod 600 %3), "
                              "op een regel in de vorm server:poort:database:gebruiker:wachtwoord, voor deze "
                              "database dus:\n\n%4")
                   .arg(shown, userName(address), passwordFile, passwordLine(address));
        break;
    case ClubFailure::PasswordFileOpen:
        text = QStringLiteral("Het wachtwoordbestand %1 wordt niet gebruikt: ook anderen dan jij mogen het lezen, "
                              "en dan slaat PostgreSQL het over. Maak het alleen voor jou leesbaar met\n\n"
                              "chmod 600 %1\n\nen start Netvoerder opnieuw.")
                   .arg(passwordFile);
        break;
    case ClubFailure::WrongPassword:
        text = QStringLiteral("De clubdatabase %1 weigert het wachtwoord van gebruiker %2. Verbeter het wachtwoord "
                              "in %3 (de regel voor deze database) of vraag de beheerder van de club om het juiste.")
                   .arg(shown, userName(address), passwordFile);
        break;
    case ClubFailure::Refused:
        text = QStringLiteral("Bij %1 neemt niets verbindingen aan: de server van de clubdatabase draait niet, of "
                              "de naam of de poort in het adres %2 klopt niet. Controleer het adres en vraag de "
                              "beheerder of de server draait.")
                   .arg(whereServer(address), shown);
        break;
    case ClubFailure::HostUnknown:
        text = QStringLiteral("De server %1 van de clubdatabase is niet te vinden. Controleer de naam in het adres %2 "
                              "en de netwerkverbinding van deze computer.")
                   .arg(address.host, shown);
        break;
    case ClubFailure::NoDatabase:
        text = QStringLiteral("Op %1 bestaat geen database %2. Controleer de naam in het adres %3, of vraag de "
                              "beheerder om de database aan te maken.")
                   .arg(whereServer(address), address.databaseName, shown);
        break;
    case ClubFailure::NoUser:
        text = QStringLiteral("Op %1 bestaat geen gebruiker %2. Controleer de gebruikersnaam in het adres %3, of "
                              "vraag de beheerder om de gebruiker aan te maken.")
                   .arg(whereServer(address), userName(address), shown);
        break;
    case ClubFailure::NoRights:
        text = QStringLiteral("Gebruiker %1 mag de tabellen van de clubdatabase %2 niet wijzigen. Netvoerder moet "
                              "rondes en stations kunnen opslaan; vraag de beheerder om schrijfrechten voor deze "
                              "gebruiker (lezen, toevoegen, wijzigen en verwijderen op de tabellen van Netvoerder).")
                   .arg(userName(address), shown);
        break;
    case ClubFailure::NetworkGone:
        text = QStringLiteral("%1 geeft geen antwoord: het netwerk is weg of de server hangt. Controleer de "
                              "netwerkverbinding van deze computer en probeer het opnieuw.")
                   .arg(whereServer(address));
        // whereServer returns a phrase for use within a sentence, starting with a small "de". Here
        // it opens the sentence, so the first letter is raised.
        text[0] = text.at(0).toUpper();
        break;
    case ClubFailure::Busy:
        text = QStringLiteral("De clubdatabase %1 is bezet: een andere sessie houdt de tabellen vast. Probeer het "
                              "zo opnieuw.").arg(shown);
        break;
    case ClubFailure::SchemaNewer:
        text = QStringLiteral("De clubdatabase %1 is gemaakt door een nieuwere versie van Netvoerder. Gebruik de "
                              "nieuwere versie; de database is niet gewijzigd.").arg(shown);
        break;
    case ClubFailure::Other:
        text = QStringLiteral("De clubdatabase %1 kan niet gebruikt worden.").arg(shown);
        break;
    }
    // The client's own words follow the advice for every cause, so a wrongly recognised error can
    // still be traced. An empty or blank text adds no tail.
    const QString detail = oneLine(clientText);
    if (!detail.isEmpty())
        text += QStringLiteral("\n\nMelding van PostgreSQL: ") + detail;
    return text;
}

// An empty result means there is no short reason for this error, as with password failures, a
// missing user or database, and unrecognised texts.
QString clubNoticeReason(const QString &storeError)
{
    // Tested before the classification, because clubFailureOf puts a late answer under NetworkGone
    // and the notice would then say the server is unreachable rather than silent.
    if (isNoTimelyAnswer(storeError))
        return QStringLiteral("server geeft geen antwoord");
    switch (clubFailureOf(storeError)) {
    case ClubFailure::NoRights:
        return QStringLiteral("geen schrijfrechten op de clubdatabase");
    case ClubFailure::Busy:
        // The wording announces another attempt after one second, but nothing here schedules it;
        // keep the text in step with the caller's retry.
        return QStringLiteral("clubdatabase bezet, opnieuw over een seconde");
    case ClubFailure::NetworkGone:
    case ClubFailure::Refused:
    case ClubFailure::HostUnknown:
        return QStringLiteral("server niet bereikbaar");
    default:
        return QString();
    }
}

} // namespace store
