#pragma once

#include <QByteArray>
#include <QString>

namespace callbook {

// A station as an online callbook describes it.
struct CallbookStation {
    QString call;
    QString name;      // the name to use on the air (first name or nickname)
    QString qth;
    QString grid;
    QString country;
};

// How a request to a callbook ended; each has its own Dutch cause.
enum class Outcome {
    Found,
    LoggedIn,
    NotFound,            // the callbook does not know the call
    WrongLogin,          // user name or password refused
    NoSubscription,      // QRZ.com: logged in, but no XML data subscription
    SessionExpired,      // the session ended and logging in again did not help
    Malformed,           // not the service's XML
    Unreachable,         // no network, no such server, connection refused
    NoAnswer,            // the server said nothing in time
    CertificateRefused,  // the https certificate is not to be trusted
    AddressRefused,      // the address in webadressen is not https
    NoPassword,          // no password known for this run
};

// The part of a request the rest of the program needs.
struct CallbookAnswer {
    CallbookAnswer() = default;
    CallbookAnswer(Outcome outcome, QString session = QString(), CallbookStation station = CallbookStation())
        : outcome(outcome), session(std::move(session)), station(std::move(station))
    {
    }
    Outcome outcome = Outcome::Malformed;
    QString session;           // login: the session id or key
    CallbookStation station;   // lookup: Found
};

// The services' answers, read as documented. A login answer gives
// LoggedIn (with the session), WrongLogin, NoSubscription or Malformed;
// a lookup answer Found, NotFound, SessionExpired, NoSubscription or Malformed.
CallbookAnswer readHamQthLogin(const QByteArray &xml);
CallbookAnswer readHamQthLookup(const QByteArray &xml);
CallbookAnswer readQrzLogin(const QByteArray &xml);
CallbookAnswer readQrzLookup(const QByteArray &xml);

// Whether the outcome means the server could not be asked at all (try
// again later), rather than an answer of the service.
bool isUnreachable(Outcome outcome);

// The cause in the controller's words, e.g. "gebruikersnaam of wachtwoord onjuist".
QString causeOf(Outcome outcome);

} // namespace callbook
