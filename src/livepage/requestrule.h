#pragma once

#include <QByteArray>

namespace livepage {

// The few things the live page's server hands out, all compiled in.
enum class Resource { None, Page, Script, Style, Events };

// What one request gets: a resource (status 200) or a plain refusal.
struct Answer {
    int status = 404;
    Resource resource = Resource::None;
    QByteArray reason;   // the refusal's short text ("Niet gevonden" ...), empty for a resource
};

// Longest request target taken; a longer one is refused with 414.
constexpr int MaxTargetLength = 1024;

// The rule for one request, before anything is looked up:
//  - only GET; any other method gets 405 (the answer names GET as allowed);
//  - a request carrying a body (Content-Length above 0, any Transfer-Encoding) gets 400;
//  - a request to switch protocols (an Upgrade header, a WebSocket) gets 400;
//  - a target longer than MaxTargetLength gets 414;
//  - the path must be exactly one of "/", "/meekijken.js", "/meekijken.css",
//    "/gebeurtenissen", compared in its percent-encoded form without any
//    normalising ("/../", "//", "/./", "%2e%2e" and "/index.html" match nothing):
//    anything else gets 404. A query ("?...") is ignored.
// path is the request's path, percent-encoded; targetLength the length of the
// whole request target (path and query).
Answer answerFor(bool isGet, const QByteArray &path, qsizetype targetLength, qint64 contentLength,
                 bool hasTransferEncoding, bool hasUpgrade = false);

// The status line's text of a refusal ("405 Method Not Allowed").
QByteArray statusText(int status);

} // namespace livepage
