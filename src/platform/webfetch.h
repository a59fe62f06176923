#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

namespace platform {

// What came of one request to a web service.
struct WebFetchResult {
    enum class Outcome {
        Answered,             // the server sent a page (body holds it)
        AddressRefused,       // not https, and not on this computer
        Unreachable,          // no network, no such host, connection refused
        NoAnswer,             // connected, but nothing came in time
        CertificateRefused,   // the server's certificate is not to be trusted
        HttpError,            // the server answered with an error status
    };
    Outcome outcome = Outcome::Unreachable;
    QByteArray body;
    int httpStatus = 0;
};

// Whether the program may send anything to this address: https only, or
// http to a loopback address of this computer (127.0.0.0/8, ::1, localhost).
bool isSafeServiceAddress(const QUrl &address);

// Fetches one address (GET, or POST of form fields when form is not empty)
// through the manager, on the manager's thread, and hands the outcome to
// done on that thread. Certificate errors are never ignored, redirects are
// not followed, and a server that says nothing for timeoutMs is given up.
// userAgent names the program and its version, as the services ask.
void fetchWeb(QNetworkAccessManager &manager, const QUrl &address, const QByteArray &form, int timeoutMs,
              const QByteArray &userAgent, std::function<void(const WebFetchResult &)> done);

} // namespace platform
