/*
 * Carries out lookups and login attempts at a callbook service, one job at a time. lookUp() and
 * tryLogin() queue a job and startNext() takes the next when none is running. ask() logs in first
 * when there is no session, and fetch() sends the request and has the reply read by the function
 * that fits it. busy_ stays set from the start of a job until its answer is handed out, which then
 * starts the next. generation_ ties each request to the login it was sent under.
 */
#include "callbook/callbookworker.h"

#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace callbook {

namespace {

// Brings the transport's outcomes down to those the callbook code knows. Answered is listed to
// complete the switch; fetch() calls this only for the others.
Outcome outcomeOfFetch(platform::WebFetchResult::Outcome outcome)
{
    using Fetch = platform::WebFetchResult::Outcome;
    switch (outcome) {
    case Fetch::AddressRefused: return Outcome::AddressRefused;
    case Fetch::NoAnswer: return Outcome::NoAnswer;
    case Fetch::CertificateRefused: return Outcome::CertificateRefused;
    case Fetch::HttpError:   // a service that is down answers 5xx
    case Fetch::Unreachable:
    case Fetch::Answered: break;
    }
    return Outcome::Unreachable;
}

// Adds the items to whatever query the address already has. Values are encoded beforehand because
// QUrlQuery leaves a plus sign as it is, which many servers read as a space: "a+b" goes out as
// "a%2Bb".
QUrl withQuery(QUrl address, const QList<QPair<QString, QString>> &items)
{
    QUrlQuery query(address);
    for (const auto &[name, value] : items)
        query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    address.setQuery(query);
    return address;
}

// Builds a form body. Encoding both sides keeps separators inside a value from splitting it: name
// "x" with value "a&b" becomes "x=a%26b".
QByteArray formOf(const QList<QPair<QString, QString>> &items)
{
    QByteArray form;
    for (const auto &[name, value] : items) {
        if (!form.isEmpty())
            form += '&';
        form += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return form;
}

} // namespace

CallbookWorker::CallbookWorker(Answered answered, LoginTried loginTried)
    : answered_(std::move(answered)), loginTried_(std::move(loginTried))
{
}

CallbookWorker::~CallbookWorker() = default;

QNetworkAccessManager &CallbookWorker::manager()
{
    // Made on first use, on this worker's thread.
    if (!manager_)
        manager_ = new QNetworkAccessManager(this);
    return *manager_;
}

// Starts afresh: waiting jobs are dropped without an answer, and the session belonged to the old
// login.
void CallbookWorker::setLogin(const CallbookLogin &login)
{
    login_ = login;
    session_.clear();
    jobs_.clear();
    // The request still under way will not reach finish() any more, so busy_ has to be released
    // here or the queue would stand still.
    busy_ = false;
    ++generation_;
}

// The call must not be empty: an empty one marks a job that only logs in.
void CallbookWorker::lookUp(const QString &call)
{
    jobs_.enqueue({call});
    startNext();
}

void CallbookWorker::tryLogin()
{
    // Without this a session from before would remain; the attempt has to show that the present
    // login works.
    session_.clear();
    jobs_.enqueue({QString()});
    startNext();
}

void CallbookWorker::startNext()
{
    if (busy_ || jobs_.isEmpty())
        return;
    busy_ = true;
    const Job job = jobs_.dequeue();
    if (job.call.isEmpty()) {
        const quint64 generation = generation_;
        logIn([this, generation](const CallbookAnswer &answer) {
            if (generation != generation_)
                return;
            // Released before startNext(), which would otherwise return at once.
            busy_ = false;
            loginTried_(answer.outcome);
            startNext();
        });
        return;
    }
    ask(job.call, true);
}

// The end of every lookup, found or failed. Each path through ask() must come here once, or busy_
// stays set and no later job runs.
void CallbookWorker::finish(const QString &call, const CallbookAnswer &answer)
{
    busy_ = false;
    answered_(call, answer);
    startNext();
}

void CallbookWorker::fetch(const QUrl &address, const QByteArray &form,
                           std::function<void(const CallbookAnswer &)> then,
                           CallbookAnswer (*read)(const QByteArray &))
{
    const quint64 generation = generation_;
    const QByteArray agent = (CallbookClient::programName() + QLatin1Char('/') + CallbookClient::programVersion()).toUtf8();
    platform::fetchWeb(manager(), address, form, login_.timeoutMs, agent,
                       [this, generation, then = std::move(then), read](const platform::WebFetchResult &result) {
                           // For example, a request sent at generation 3 is ignored once
                           // setLogin() has made it 4. Neither the session nor the new job's state
                           // is touched by it.
                           if (generation != generation_)
                               return;   // asked under a login that was replaced meanwhile
                           // Only a real answer has a body to parse; other outcomes are translated
                           // and passed on.
                           if (result.outcome != platform::WebFetchResult::Outcome::Answered) {
                               then({outcomeOfFetch(result.outcome)});
                               return;
                           }
                           then(read(result.body));
                       });
}

void CallbookWorker::logIn(std::function<void(const CallbookAnswer &)> then)
{
    // Fails without a request. The callback then runs before logIn() returns, so callers must have
    // their state in order beforehand.
    if (login_.password.isEmpty() || login_.userName.trimmed().isEmpty()) {
        then({Outcome::NoPassword});
        return;
    }
    // The session is stored before the caller's callback runs, because ask() looks for it there
    // when it continues.
    auto done = [this, then = std::move(then)](const CallbookAnswer &answer) {
        if (answer.outcome == Outcome::LoggedIn)
            session_ = answer.session;
        then(answer);
    };
    const QString user = login_.userName.trimmed();
    switch (login_.service) {
    case settings::CallbookService::HamQth:
        // HamQTH takes its login as a query (documented as such).
        fetch(withQuery(login_.address, {{QStringLiteral("u"), user}, {QStringLiteral("p"), login_.password}}),
              QByteArray(), std::move(done), &readHamQthLogin);
        return;
    case settings::CallbookService::Qrz:
        // QRZ.com also takes a POST: the password stays out of any address.
        fetch(login_.address,
              formOf({{QStringLiteral("username"), user},
                      {QStringLiteral("password"), login_.password},
                      {QStringLiteral("agent"), CallbookClient::programName() + QLatin1Char('-')
                                                     + CallbookClient::programVersion()}}),
              std::move(done), &readQrzLogin);
        return;
    case settings::CallbookService::None:
        break;
    }
    then({Outcome::NoPassword});
}

// Looks a call up, logging in first when needed and then calling itself again. mayLogInAgain is
// passed along unchanged through that login, so only an expired session uses up the second chance.
void CallbookWorker::ask(const QString &call, bool mayLogInAgain)
{
    if (session_.isEmpty()) {
        logIn([this, call, mayLogInAgain](const CallbookAnswer &login) {
            if (login.outcome != Outcome::LoggedIn) {
                finish(call, {login.outcome});
                return;
            }
            ask(call, mayLogInAgain);
        });
        return;
    }
    // Traced for a session that expired: the first reply clears it and asks again with false,
    // which logs in and repeats the lookup. If that reply says expired too, the outcome goes to
    // finish() instead of round again.
    auto done = [this, call, mayLogInAgain](const CallbookAnswer &answer) {
        if (answer.outcome == Outcome::SessionExpired && mayLogInAgain) {
            // Once: a session that expires again at once is told.
            session_.clear();
            ask(call, false);
            return;
        }
        // Cleared here as well, so that the next job begins with a login and not with a dead
        // session.
        if (answer.outcome == Outcome::SessionExpired)
            session_.clear();
        finish(call, answer);
    };
    // The services differ in the name of the session item, and HamQTH is also told the program's
    // name.
    if (login_.service == settings::CallbookService::HamQth)
        fetch(withQuery(login_.address, {{QStringLiteral("id"), session_},
                                         {QStringLiteral("callsign"), call},
                                         {QStringLiteral("prg"), CallbookClient::programName()}}),
              QByteArray(), std::move(done), &readHamQthLookup);
    else
        fetch(withQuery(login_.address, {{QStringLiteral("s"), session_}, {QStringLiteral("callsign"), call}}),
              QByteArray(), std::move(done), &readQrzLookup);
}

} // namespace callbook
