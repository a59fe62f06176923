/*
 * Converts between the text of a club database address and its parts. parse() collects the parts
 * in a local result and copies it to *address only after every check has passed, so a refused text
 * leaves the caller's value as it was. Both refusals write through error unchecked, so it must not
 * be null.
 */
#include "store/serveraddress.h"

#include <QUrl>
#include <QUrlQuery>

namespace store {

QString ServerAddress::shown() const
{
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += user + QLatin1Char('@');
    if (host.startsWith(QLatin1Char('/')))
        return text + QStringLiteral("/%1?host=%2").arg(databaseName, host);
    return text + QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(databaseName);
}

bool ServerAddress::parse(const QString &text, ServerAddress *address, QString *error)
{
    const QString trimmed = text.trimmed();
    auto refuse = [&](const QString &why) {
        *error = QStringLiteral("Het adres van de clubdatabase \"%1\" is niet bruikbaar: %2").arg(trimmed, why);
        return false;
    };
    // Never echoed: the address would show the password.
    auto refusePassword = [&]() {
        *error = QStringLiteral("Het adres van de clubdatabase is niet bruikbaar: er staat een wachtwoord in. "
                                "Zet het wachtwoord in ~/.pgpass van elke gebruiker, niet in het adres.");
        return false;
    };
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        return refuse(QStringLiteral("schrijf het als postgresql://gebruiker@server:5432/database."));
    if (!url.password().isEmpty())
        return refusePassword();
    ServerAddress result;
    result.user = url.userName();
    result.host = url.host();
    result.port = url.port(5432);
    // Drops the leading slash: "/club" becomes "club", while "/" or no path becomes empty and is
    // refused below.
    result.databaseName = url.path().mid(1);
    const QUrlQuery query(url);
    for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
        // A host item counts only as a folder and only while no host is set, so srv/club?host=/tmp
        // is refused, as is a second host item.
        if (item.first == QLatin1String("host") && item.second.startsWith(QLatin1Char('/')) && result.host.isEmpty())
            result.host = item.second;
        else if (item.first == QLatin1String("password"))
            return refusePassword();
        else
            return refuse(QStringLiteral("de instelling \"%1\" kent Netvoerder niet.").arg(item.first));
    }
    if (result.databaseName.isEmpty() || result.databaseName.contains(QLatin1Char('/')))
        return refuse(QStringLiteral("de naam van de database ontbreekt."));
    // Checked after the loop, because the query may have supplied the host.
    if (result.host.isEmpty())
        return refuse(QStringLiteral("de naam van de server ontbreekt."));
    *address = result;
    return true;
}

} // namespace store
