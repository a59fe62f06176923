/*
 * Turns the XML answers of HamQTH and QRZ.com into one kind of CallbookAnswer. Each reader first
 * has readTexts flatten the document into a table of texts, rejects it if it is broken or has
 * another root element, and then tests for the outcomes in a fixed order. That order matters,
 * since one answer can fit several outcomes. Nothing is kept between calls.
 */
#include "callbook/callbookanswers.h"

#include <QHash>
#include <QXmlStreamReader>

namespace callbook {

namespace {

// The texts of an answer's elements, keyed "parent/child" in lower case
// ("session/error", "search/nick"); the root element's name apart.
struct XmlTexts {
    bool wellFormed = false;
    QString root;
    QHash<QString, QString> texts;
    // Gives an empty string both for a missing element and for one with only blanks; has() tells
    // these apart.
    QString value(const char *key) const { return texts.value(QLatin1String(key)).trimmed(); }
    // True only if the element held some text: an empty element gives no characters and so leaves
    // no key.
    bool has(const char *key) const { return texts.contains(QLatin1String(key)); }
};

// Keeps the names of the open elements as a path and files each text under the last two. With the
// path hamqth, session, error the key is "session/error". Names are put in lower case here, so the
// readers must ask for them in lower case.
XmlTexts readTexts(const QByteArray &xml)
{
    XmlTexts result;
    QXmlStreamReader reader(xml);
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString name = reader.name().toString().toLower();
            if (path.isEmpty() && result.root.isEmpty())
                result.root = name;
            path << name;
        } else if (reader.isEndElement()) {
            if (!path.isEmpty())
                path.removeLast();
        } else if (reader.isCharacters() && path.size() >= 2) {
            // Appended, because the reader may hand over one element's text in pieces. Repeated
            // elements are joined as well: "Jan" and "Piet" under the same key become "JanPiet".
            const QString key = path.at(path.size() - 2) + QLatin1Char('/') + path.last();
            result.texts[key] += reader.text().toString();
        }
    }
    // An answer that breaks off halfway ends in a reader error, so the texts gathered until then
    // are not used.
    result.wellFormed = !reader.hasError() && !result.root.isEmpty();
    return result;
}

QString firstWord(const QString &text)
{
    // Empty parts are skipped, so "  Jan Peter" gives "Jan" and not an empty string.
    return text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

} // namespace

CallbookAnswer readHamQthLogin(const QByteArray &xml)
{
    const XmlTexts answer = readTexts(xml);
    if (!answer.wellFormed || answer.root != QLatin1String("hamqth"))
        return {Outcome::Malformed};
    // A session id settles it, even if there is an error text beside it.
    if (const QString id = answer.value("session/session_id"); !id.isEmpty())
        return {Outcome::LoggedIn, id};
    if (answer.has("session/error"))
        return {Outcome::WrongLogin};
    return {Outcome::Malformed};
}

CallbookAnswer readHamQthLookup(const QByteArray &xml)
{
    const XmlTexts answer = readTexts(xml);
    if (!answer.wellFormed || answer.root != QLatin1String("hamqth"))
        return {Outcome::Malformed};
    if (answer.has("session/error")) {
        // "not found" is tested first, so an error that also mentions a session still counts as
        // NotFound. An error with neither text is reported as Malformed.
        const QString error = answer.value("session/error").toLower();
        if (error.contains(QLatin1String("not found")))
            return {Outcome::NotFound};
        if (error.contains(QLatin1String("session")))
            return {Outcome::SessionExpired};
        return {Outcome::Malformed};
    }
    if (!answer.has("search/callsign"))
        return {Outcome::Malformed};
    CallbookStation station;
    station.call = answer.value("search/callsign").toUpper();
    // The nickname is the name a ham goes by on the air.
    station.name = answer.value("search/nick");
    // Only the first word of the full name is taken, as this name is for use on the air.
    if (station.name.isEmpty())
        station.name = firstWord(answer.value("search/adr_name"));
    station.qth = answer.value("search/qth");
    if (station.qth.isEmpty())
        station.qth = answer.value("search/adr_city");
    station.grid = answer.value("search/grid");
    station.country = answer.value("search/country");
    return {Outcome::Found, QString(), station};
}

CallbookAnswer readQrzLogin(const QByteArray &xml)
{
    const XmlTexts answer = readTexts(xml);
    if (!answer.wellFormed || answer.root != QLatin1String("qrzdatabase"))
        return {Outcome::Malformed};
    // The key decides: with one, an error text beside it is ignored; without one, any error text
    // counts as a refused login, and no error text as Malformed.
    const QString key = answer.value("session/key");
    if (key.isEmpty())
        return {answer.has("session/error") ? Outcome::WrongLogin : Outcome::Malformed};
    // Without a subscription QRZ.com gives a key, but no data worth having.
    if (answer.value("session/subexp").toLower() == QLatin1String("non-subscriber"))
        return {Outcome::NoSubscription, key};
    return {Outcome::LoggedIn, key};
}

CallbookAnswer readQrzLookup(const QByteArray &xml)
{
    const XmlTexts answer = readTexts(xml);
    if (!answer.wellFormed || answer.root != QLatin1String("qrzdatabase"))
        return {Outcome::Malformed};
    // Unlike in the HamQTH lookup, station data goes before the error text: an answer holding both
    // is Found.
    if (answer.has("callsign/call")) {
        CallbookStation station;
        station.call = answer.value("callsign/call").toUpper();
        // The nickname comes first, then the first word of fname, and last the whole of name.
        station.name = answer.value("callsign/nickname");
        if (station.name.isEmpty())
            station.name = firstWord(answer.value("callsign/fname"));
        if (station.name.isEmpty())
            station.name = answer.value("callsign/name");
        station.qth = answer.value("callsign/addr2");
        station.grid = answer.value("callsign/grid");
        station.country = answer.value("callsign/country");
        return {Outcome::Found, QString(), station};
    }
    // From here on there is no station data. A missing key is tested before the subscription, so
    // "non-subscriber" without a key gives SessionExpired, and with a key NoSubscription.
    const QString error = answer.value("session/error").toLower();
    if (error.startsWith(QLatin1String("not found")))
        return {Outcome::NotFound};
    if (error.contains(QLatin1String("session")) || answer.value("session/key").isEmpty())
        return {Outcome::SessionExpired};
    if (answer.value("session/subexp").toLower() == QLatin1String("non-subscriber")
        || answer.value("session/message").toLower().contains(QLatin1String("subscription")))
        return {Outcome::NoSubscription};
    return {Outcome::Malformed};
}

bool isUnreachable(Outcome outcome)
{
    // Malformed is included, so an error text that a lookup reader does not know also counts as
    // not having been able to ask.
    return outcome == Outcome::Unreachable || outcome == Outcome::NoAnswer || outcome == Outcome::Malformed
           || outcome == Outcome::CertificateRefused;
}

QString causeOf(Outcome outcome)
{
    // There is no default, so a compiler can warn when a new outcome has no text here; the return
    // below serves values outside the enum.
    switch (outcome) {
    case Outcome::Found: return QStringLiteral("gevonden");
    case Outcome::LoggedIn: return QStringLiteral("aanmelden gelukt");
    case Outcome::NotFound: return QStringLiteral("roepnaam niet gevonden");
    case Outcome::WrongLogin: return QStringLiteral("gebruikersnaam of wachtwoord onjuist");
    case Outcome::NoSubscription: return QStringLiteral("geen abonnement op de XML-gegevens van QRZ.com");
    case Outcome::SessionExpired: return QStringLiteral("sessie verlopen, opnieuw aanmelden lukte niet");
    case Outcome::Malformed: return QStringLiteral("onleesbaar antwoord van de server");
    case Outcome::Unreachable: return QStringLiteral("server niet bereikbaar");
    case Outcome::NoAnswer: return QStringLiteral("server geeft geen antwoord");
    case Outcome::CertificateRefused: return QStringLiteral("certificaat van de server niet te vertrouwen");
    case Outcome::AddressRefused: return QStringLiteral("adres in webadressen is geen https-adres");
    case Outcome::NoPassword: return QStringLiteral("geen wachtwoord bekend (in te vullen onder Opties, Callbook…)");
    }
    return QString();
}

} // namespace callbook
