/*
 * Sends one GET or POST and turns its reply into a single WebFetchResult for done. A refused
 * address calls done before fetchWeb returns; otherwise done runs later, from the reply's finished
 * signal. A timer owned by the reply aborts it after too long a silence, and a flag shared by the
 * two handlers records that the abort came from the timer.
 */
#include "platform/webfetch.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace platform {

bool isSafeServiceAddress(const QUrl &address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = address.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress ip(host);
    return !ip.isNull() && ip.isLoopback();
}

void fetchWeb(QNetworkAccessManager &manager, const QUrl &address, const QByteArray &form, int timeoutMs,
              const QByteArray &userAgent, std::function<void(const WebFetchResult &)> done)
{
    if (!isSafeServiceAddress(address)) {
        WebFetchResult refused;
        refused.outcome = WebFetchResult::Outcome::AddressRefused;
        done(refused);
        return;
    }
    QNetworkRequest request(address);
    // A redirect comes back as an ordinary finished reply, say with status 302, and ends as
    // HttpError below, so the form never travels on to an address that was not checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    QNetworkReply *reply = nullptr;
    if (form.isEmpty()) {
        reply = manager.get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = manager.post(request, form);
    }
    // A timer of our own, so a reply given up is told apart from one the
    // server broke off.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    auto timedOut = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        // abort() emits finished() before it returns, so the flag must already be set here.
        reply->abort();
    });
    // Any data coming in shows the server is at work.
    QObject::connect(reply, &QNetworkReply::readyRead, timer, [timer] { timer->start(); });
    // This sets the interval that the plain start() above reuses, so the limit is on silence, not
    // on the whole fetch: at 10000, a server sending something every 9 seconds is not cut off.
    timer->start(timeoutMs);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, timedOut, done = std::move(done)] {
        reply->deleteLater();
        WebFetchResult result;
        // Without an HTTP answer the attribute is invalid and becomes 0, which the checks below
        // use to tell a server's error from a failed connection.
        result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = reply->error();
        if (*timedOut)
            result.outcome = WebFetchResult::Outcome::NoAnswer;
        else if (error == QNetworkReply::SslHandshakeFailedError)
            result.outcome = WebFetchResult::Outcome::CertificateRefused;
        else if (error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError)
            result.outcome = WebFetchResult::Outcome::NoAnswer;
        else if (result.httpStatus >= 300 || (error >= QNetworkReply::ContentAccessDenied && result.httpStatus > 0))
            result.outcome = WebFetchResult::Outcome::HttpError;
        else if (error != QNetworkReply::NoError)
            result.outcome = WebFetchResult::Outcome::Unreachable;
        else {
            result.outcome = WebFetchResult::Outcome::Answered;
            result.body = reply->readAll();
        }
        done(result);
    });
}

} // namespace platform
