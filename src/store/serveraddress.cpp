#include "store/serveraddress.h"

#include <QUrl>
#include <QUrlQuery>

namespace store {

namespace {

// The characters that would end a part of the address early (delimiters),
// and those an address may not hold as they are (blanks, controls, "^" ...),
// written as %XX, so that the address as shown reads back as the same one.
QString escapedPart(const QString &part, const QString &delimiters)
{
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
    if (!user.isEmpty())
        text += escapedPart(user, QStringLiteral("@:/?#[]")) + QLatin1Char('@');
    const QString name = escapedPart(databaseName, QStringLiteral("/?#"));
    if (host.startsWith(QLatin1Char('/')))
        return text + QStringLiteral("/%1?host=%2").arg(name, escapedPart(host, QStringLiteral("&#+")));
    // An IPv6 address goes between brackets, or its colons would read as the port's.
    const QString shownHost = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return text + QStringLiteral("%1:%2/%3").arg(shownHost).arg(port).arg(name);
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
    result.databaseName = url.path().mid(1);
    const QUrlQuery query(url);
    for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
        if (item.first == QLatin1String("host") && item.second.startsWith(QLatin1Char('/')) && result.host.isEmpty())
            result.host = item.second;
        else if (item.first == QLatin1String("password"))
            return refusePassword();
        else
            return refuse(QStringLiteral("de instelling \"%1\" kent Netvoerder niet.").arg(item.first));
    }
    if (result.databaseName.isEmpty() || result.databaseName.contains(QLatin1Char('/')))
        return refuse(QStringLiteral("de naam van de database ontbreekt."));
    if (result.host.isEmpty())
        return refuse(QStringLiteral("de naam van de server ontbreekt."));
    *address = result;
    return true;
}

} // namespace store
