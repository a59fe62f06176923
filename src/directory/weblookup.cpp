/*
 * Builds the web addresses for a station's page, map and grid lookup from a configured base, and
 * opens them after a check. The builders encode the station's data and append it to the base.
 * openLookup() asks lookupRefusal() for a reason not to open the address, and either passes it to
 * the platform or shows that reason with the setting to change.
 */
#include "directory/weblookup.h"

#include "settings/webaddresses.h"
#include "platform/messages.h"
#include "platform/services.h"

#include <QHash>
#include <QStringList>
#include <QUrl>

namespace directory {

namespace {

QString encoded(const QString &text, const QByteArray &keep = QByteArray())
{
    // Letters, digits and "-", ".", "_", "~" stay as they are, and so do the characters in keep;
    // the rest is escaped, so "PA3ABC/P" gives "PA3ABC%2FP".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// Each blank becomes "+"; a "+" typed by the user stays a plus sign.
QString plusForBlanks(const QString &text)
{
    // Splitting comes before encoding: afterwards a blank would be "%20", and the joining "+"
    // would itself be escaped to "%2B".
    QStringList pieces = text.split(QLatin1Char(' '));
    for (QString &piece : pieces)
        piece = encoded(piece);
    return pieces.join(QLatin1Char('+'));
}

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

QUrl asOpened(const QString &address)
{
    // A missing scheme is filled in here, so a base typed without one is checked as a http
    // address.
    return QUrl::fromUserInput(address.trimmed());
}

// "https://host" followed by data would put the data in the host name.
QString endingPastHost(const QString &base)
{
    const QUrl url = asOpened(base);
    const bool endsAtHost = url.isValid() && !url.host().isEmpty() && url.path().isEmpty() && !url.hasQuery()
                            && !url.hasFragment() && !base.trimmed().endsWith(QLatin1Char('/'));
    // A base that already has a path, query or fragment is kept as it is, and the data follows its
    // last character directly.
    return endsAtHost ? base.trimmed() + QLatin1Char('/') : base;
}

} // namespace

QString countryCode(const QString &land)
{
    // The whole field must match, apart from case; an unknown country gives an empty text, so
    // nothing is appended.
    static const QHash<QString, QString> codes = {
        {QStringLiteral("NEDERLAND"), QStringLiteral(",NL")}, {QStringLiteral("DUITSLAND"), QStringLiteral(",DE")},
        {QStringLiteral("BELGIE"), QStringLiteral(",BE")},    {QStringLiteral("ENGELAND"), QStringLiteral(",UK")},
        {QStringLiteral("FRANKRIJK"), QStringLiteral(",FR")}, {QStringLiteral("SPANJE"), QStringLiteral(",SP")},
        {QStringLiteral("ITALIE"), QStringLiteral(",IT")},    {QString(), QStringLiteral(",NL")},
    };
    return codes.value(land.toUpper());
}

QString callPageAddress(const QString &base, const QString &call)
{
    return endingPastHost(base) + encoded(call);
}

QString mapAddress(const QString &base, const QString &adres, const QString &qth)
{
    // "Dorpsstraat 1" and "Utrecht" give "Dorpsstraat+1+Utrecht"; the "+" between them is written
    // even when the address is empty.
    return endingPastHost(base) + plusForBlanks(adres.trimmed()) + QLatin1Char('+') + plusForBlanks(qth);
}

QString gridLookupAddress(const QString &base, const QString &adres, const QString &qth,
                          const QString &land)
{
    // Commas typed in the fields stay commas. "Dam 1", "Amsterdam" and an empty country give
    // "Dam1,Amsterdam,NL".
    const QByteArray keepCommas(",");
    return endingPastHost(withoutBlanks(base)) + encoded(withoutBlanks(adres), keepCommas) + QLatin1Char(',')
           + encoded(withoutBlanks(qth), keepCommas) + countryCode(land);
}

} // namespace directory

namespace directory {

bool staysOnHost(const QString &base, const QString &address)
{
    const QUrl from = asOpened(base);
    const QUrl to = asOpened(address);
    // A port that is not written counts as -1, so an address that spells out the default port
    // differs from one that leaves it out.
    return from.isValid() && to.isValid() && !from.host().isEmpty()
           && from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0
           && from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && from.port() == to.port();
}

QString lookupRefusal(const QString &base, const QString &address)
{
    const QString shownBase = base.trimmed();
    const QUrl from = asOpened(base);
    const QString scheme = from.scheme().toLower();
    // The checks go from general to specific, so the user reads the first reason that applies;
    // staysOnHost() would also refuse a base without a host, but with a less exact message.
    if (shownBase.isEmpty())
        return QStringLiteral("Er is geen basisadres ingesteld.");
    if (!from.isValid())
        return QStringLiteral("Het basisadres \"%1\" is geen geldig webadres.").arg(shownBase);
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QStringLiteral("Het basisadres \"%1\" begint niet met http:// of https://; alleen webpagina's "
                              "worden geopend.")
            .arg(shownBase);
    if (from.host().isEmpty())
        return QStringLiteral("In het basisadres \"%1\" staat geen website (na http:// of https:// hoort de "
                              "naam van de website te staan).")
            .arg(shownBase);
    if (!staysOnHost(base, address))
        return QStringLiteral("Het adres \"%1\" zou naar een andere website gaan dan het basisadres \"%2\".")
            .arg(address.trimmed(), shownBase);
    return QString();
}

bool openLookup(const QString &base, const QString &address)
{
    const QString refusal = lookupRefusal(base, address);
    if (refusal.isEmpty())
        return platform::openWebAddress(address);
    const QString setting = settings::settingNameOf(base);
    // When no setting name is found for this base, the message names only the file.
    const QString where = setting.isEmpty()
                              ? QStringLiteral("het bestand %1 in de programmamap").arg(settings::WebAddressesFileName)
                              : QStringLiteral("de regel %1= van het bestand %2 in de programmamap")
                                    .arg(setting, settings::WebAddressesFileName);
    platform::showMessage(QStringLiteral("De webpagina wordt niet geopend. %1\n\nPas het adres aan in %2.")
                              .arg(refusal, where),
                          QStringLiteral("Webadres openen"), platform::MessageIcon::Exclamation);
    return false;
}

} // namespace directory
