#include "directory/weblookup.h"

#include "platform/services.h"

#include <QHash>
#include <QStringList>
#include <QUrl>

namespace directory {

namespace {

QString encoded(const QString &text, const QByteArray &keep = QByteArray())
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// Each blank becomes "+"; a "+" typed by the user stays a plus sign.
QString plusForBlanks(const QString &text)
{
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
    return QUrl::fromUserInput(address.trimmed());
}

// "https://host" followed by data would put the data in the host name.
QString endingPastHost(const QString &base)
{
    const QUrl url = asOpened(base);
    const bool endsAtHost = url.isValid() && !url.host().isEmpty() && url.path().isEmpty() && !url.hasQuery()
                            && !url.hasFragment() && !base.trimmed().endsWith(QLatin1Char('/'));
    return endsAtHost ? base.trimmed() + QLatin1Char('/') : base;
}

} // namespace

QString countryCode(const QString &land)
{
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
    return endingPastHost(base) + plusForBlanks(adres.trimmed()) + QLatin1Char('+') + plusForBlanks(qth);
}

QString gridLookupAddress(const QString &base, const QString &adres, const QString &qth,
                          const QString &land)
{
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
    return from.isValid() && to.isValid() && !from.host().isEmpty()
           && from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0
           && from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && from.port() == to.port();
}

bool openLookup(const QString &base, const QString &address)
{
    return staysOnHost(base, address) && platform::openWebAddress(address);
}

} // namespace directory
