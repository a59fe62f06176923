/*
 * Turns a PostgreSQL address typed as text into its user, host, port and database name, and writes
 * those parts back as one line of text. Reading works on a local result that reaches the caller
 * only after every check has passed; the first failing check ends it with a Dutch message. A
 * socket folder may come in as the host or in the query, and both end up in the same host field,
 * where a leading slash tells it from a server name. Writing looks at that slash to choose between
 * the two forms.
 */
#include "store/serveraddress.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace store {

namespace {

// The forms libpq documents that the program takes, shown with every refusal.
const QString AcceptedForms = QStringLiteral(
    "postgresql://gebruiker@server:5432/database, of met de map van de socket: "
    "postgresql://gebruiker@/database?host=/var/run/postgresql (met &port=5433 voor een andere poort) of "
    "postgresql://gebruiker@%2Fvar%2Frun%2Fpostgresql:5432/database");

// The characters that would end a part of the address early (delimiters),
// and those an address may not hold as they are (blanks, controls, "^" ...),
// written as %XX, so that the address as shown reads back as the same one.
QString escapedPart(const QString &part, const QString &delimiters)
{
    // The percent sign is left out on purpose: a name holding "a%20b" is written as "a%2520b", or
    // it would read back with a blank in it.
    static const QString allowed = QStringLiteral("-._~!$&'()*+,;=:@/?");
    QString text;
    for (QChar c : part) {
        const bool plain = c.unicode() >= 0x80 || (c.isLetterOrNumber() && c.unicode() < 0x80)
                           || (allowed.contains(c) && !delimiters.contains(c));
        if (plain)
            text += c;
        else
            text += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
    }
    return text;
}

} // namespace

QString ServerAddress::shown() const
{
    QString text = QStringLiteral("postgresql://");
    // A user "jan@club" is written as "jan%40club", so that the first bare @ is the one before the
    // host.
    if (!user.isEmpty())
        text += escapedPart(user, QStringLiteral("@:/?#[]")) + QLatin1Char('@');
    const QString name = escapedPart(databaseName, QStringLiteral("/?#"));
    if (host.startsWith(QLatin1Char('/')))
        return text + QStringLiteral("/%1?host=%2").arg(name, escapedPart(host, QStringLiteral("&#+")))
               + (port != 5432 ? QStringLiteral("&port=%1").arg(port) : QString());
    // An IPv6 address goes between brackets, or its colons would read as the port's.
    const QString shownHost = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return text + QStringLiteral("%1:%2/%3").arg(shownHost).arg(port).arg(name);
}

// Both pointers must be valid. On a refusal *address keeps its old value, and on success *error is
// left alone.
bool ServerAddress::parse(const QString &text, ServerAddress *address, QString *error)
{
    const QString trimmed = text.trimmed();
    auto refuse = [&](const QString &why) {
        *error = QStringLiteral("Het adres van de clubdatabase \"%1\" is niet bruikbaar: %2\n\nBruikbare vormen: %3.")
                     .arg(trimmed, why, AcceptedForms);
        return false;
    };
    // Never echoed: the address would show the password.
    auto refusePassword = [&]() {
        *error = QStringLiteral("Het adres van de clubdatabase is niet bruikbaar: er staat een wachtwoord in. "
                                "Zet het wachtwoord in ~/.pgpass van elke gebruiker, niet in het adres.");
        return false;
    };
    // A socket folder percent-encoded as the host ("%2Frun%2Fpostgresql") is
    // no host name to the URL reader: it is taken out first.
    static const QRegularExpression encodedFolder(QStringLiteral("^([a-z]+://(?:[^@/?#]*@)?)(%2f[^:/?#]*)(.*)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    QString folder;
    QString readable = trimmed;
    if (const QRegularExpressionMatch match = encodedFolder.match(trimmed); match.hasMatch()) {
        folder = QUrl::fromPercentEncoding(match.captured(2).toUtf8());
        readable = match.captured(1) + QStringLiteral("socketmap") + match.captured(3);
    }
    const QUrl url(readable, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        return refuse(QStringLiteral("het is geen postgresql://-adres."));
    // Must come before the refusals below, because they quote the whole address.
    if (!url.password().isEmpty())
        return refusePassword();
    ServerAddress result;
    result.user = url.userName();
    result.host = folder.isEmpty() ? url.host() : folder;
    // A port in the query replaces this one later.
    result.port = url.port(5432);
    result.databaseName = url.path().mid(1);
    const QUrlQuery query(url);
    for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
        // Tested first, so it catches a host given both before the path and in the query, as well
        // as a second host= item.
        if (item.first == QLatin1String("host") && !result.host.isEmpty())
            return refuse(QStringLiteral("de server staat er twee keer in."));
        else if (item.first == QLatin1String("host") && item.second.startsWith(QLatin1Char('/')))
            result.host = item.second;
        else if (item.first == QLatin1String("host"))
            return refuse(QStringLiteral("na ?host= hoort de map van de socket, beginnend met /."));
        else if (item.first == QLatin1String("port")) {
            bool number = false;
            // Text that is no number clears the flag; 0 and 65536 are numbers but fall outside the
            // range.
            result.port = item.second.toInt(&number);
            if (!number || result.port < 1 || result.port > 65535)
                return refuse(QStringLiteral("de poort \"%1\" is geen poortnummer.").arg(item.second));
        } else if (item.first == QLatin1String("password"))
            return refusePassword();
        else
            return refuse(QStringLiteral("de instelling \"%1\" kent Netvoerder niet.").arg(item.first));
    }
    // The path "/club/x" leaves "club/x" here, which is refused just as an empty name is.
    if (result.databaseName.isEmpty() || result.databaseName.contains(QLatin1Char('/')))
        return refuse(QStringLiteral("de naam van de database ontbreekt."));
    if (result.host.isEmpty())
        return refuse(QStringLiteral("de naam van de server (of de map van de socket) ontbreekt."));
    if (!folder.isEmpty() && !folder.startsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("de map van de socket \"%1\" begint niet met /.").arg(folder));
    *address = result;
    return true;
}

} // namespace store
