#include "directory/weblookup.h"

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
    return base + encoded(call);
}

QString mapAddress(const QString &base, const QString &adres, const QString &qth)
{
    return base + plusForBlanks(adres.trimmed()) + QLatin1Char('+') + plusForBlanks(qth);
}

QString gridLookupAddress(const QString &base, const QString &adres, const QString &qth,
                          const QString &land)
{
    const QByteArray keepCommas(",");
    return withoutBlanks(base) + encoded(withoutBlanks(adres), keepCommas) + QLatin1Char(',')
           + encoded(withoutBlanks(qth), keepCommas) + countryCode(land);
}

} // namespace directory
