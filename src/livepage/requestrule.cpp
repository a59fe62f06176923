/*
 * Decides what a request gets from plain values alone, without a socket or any state, and supplies
 * the status line texts for PageServer's refusals. The checks run in a fixed order and the first
 * that fails gives the answer, so the paths are compared only for a request that passed them all.
 */
#include "livepage/requestrule.h"

namespace livepage {

Answer answerFor(bool isGet, const QByteArray &path, qsizetype targetLength, qint64 contentLength,
                 bool hasTransferEncoding, bool hasUpgrade)
{
    // Comes first, so a POST with a body gets 405 and not 400.
    if (!isGet)
        return {405, Resource::None, QByteArrayLiteral("Alleen lezen: deze pagina neemt alleen GET aan")};
    if (contentLength > 0 || hasTransferEncoding)
        return {400, Resource::None, QByteArrayLiteral("Een vraag om deze pagina heeft geen inhoud")};
    if (hasUpgrade)
        return {400, Resource::None, QByteArrayLiteral("Deze pagina spreekt alleen HTTP")};
    // A target of exactly 1024 bytes still passes; 1025 is refused.
    if (targetLength > MaxTargetLength)
        return {414, Resource::None, QByteArrayLiteral("Adres te lang")};
    if (path == "/")
        return {200, Resource::Page, {}};
    if (path == "/meekijken.js")
        return {200, Resource::Script, {}};
    if (path == "/meekijken.css")
        return {200, Resource::Style, {}};
    if (path == "/gebeurtenissen")
        return {200, Resource::Events, {}};
    return {404, Resource::None, QByteArrayLiteral("Niet gevonden")};
}

QByteArray statusText(int status)
{
    switch (status) {
    case 200: return QByteArrayLiteral("200 OK");
    case 400: return QByteArrayLiteral("400 Bad Request");
    case 404: return QByteArrayLiteral("404 Not Found");
    case 405: return QByteArrayLiteral("405 Method Not Allowed");
    case 408: return QByteArrayLiteral("408 Request Timeout");
    case 414: return QByteArrayLiteral("414 URI Too Long");
    case 431: return QByteArrayLiteral("431 Request Header Fields Too Large");
    case 503: return QByteArrayLiteral("503 Service Unavailable");
    // A status not listed gives its bare number, so a new refusal code needs a line here to carry
    // its text.
    default: return QByteArray::number(status);
    }
}

} // namespace livepage
