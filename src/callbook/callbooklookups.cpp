/*
 * Turns a call without a directory entry into filled fields of a row in the live round.
 * stationNotInDirectory() uses a recent kept answer at once or queues the call. sendNext() hands
 * the client one call at a time, after needPassword() or, without a keyring, askForPassword() has
 * supplied the password. answered() then stores and fills what was found, waits a minute after a
 * failure, or stops through giveUp(). inFlight_, refused_, passwordState_ and the retry timer
 * together decide whether a call may go out, so code that clears the way calls sendNext()
 * afterwards.
 */
#include "callbook/callbooklookups.h"

#include "callbook/callbookclient.h"
#include "geo/locatorpanel.h"
#include "platform/keyring.h"
#include "platform/messages.h"
#include "platform/services.h"
#include "round/liveround.h"
#include "round/stationfill.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace callbook {

namespace {

// Another window waits for an answer (the add window of a series, a
// question): the password box would stand in its way.
bool aWindowWaits()
{
    // The cast gives null when the program runs on a plain QCoreApplication, so modalWindow() is
    // only consulted when there is a GUI.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::modalWindow();
}

} // namespace

QString CallbookLookups::unreachableLine()
{
    return QStringLiteral("Callbook niet bereikbaar — opnieuw over 1 minuut");
}

// homeGrid is kept as a function and called at each fill, so a home locator changed later counts
// without telling this class.
CallbookLookups::CallbookLookups(store::Database &database, ronde::LiveRound &live, std::function<QString()> homeGrid,
                                 QObject *parent)
    : QObject(parent), cache_(database), live_(live), homeGrid_(std::move(homeGrid)),
      client_(new CallbookClient(this)), retryTimer_(new QTimer(this)), askTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("callbookLookups"));
    retryTimer_->setObjectName(QStringLiteral("callbookRetryTimer"));
    retryTimer_->setSingleShot(true);
    retryTimer_->setInterval(RetryIntervalMs);
    connect(retryTimer_, &QTimer::timeout, this, &CallbookLookups::sendNext);
    askTimer_->setSingleShot(true);
    askTimer_->setInterval(AskAgainLaterMs);
    connect(askTimer_, &QTimer::timeout, this, &CallbookLookups::askForPassword);
    connect(client_, &CallbookClient::answered, this, &CallbookLookups::answered);
}

CallbookLookups::~CallbookLookups() = default;

// Reading and writing the password must both go through this key, or a saved password is not found
// again. The user name is trimmed and lowercased, so " Jan " and "jan" share one entry.
QString CallbookLookups::keyringKey(const settings::CallbookSetup &setup)
{
    return QStringLiteral("callbook/%1/%2")
        .arg(settings::callbookSetupLines(setup).value(0), setup.userName.trimmed().toLower());
}

void CallbookLookups::setSetup(const settings::CallbookSetup &setup, const QUrl &address, int timeoutMs)
{
    const bool changed = setup != setup_ || address != address_ || timeoutMs != timeoutMs_;
    setup_ = setup;
    address_ = address;
    timeoutMs_ = timeoutMs;
    // Saving the same setup again must not throw away a working password or session, nor lift a
    // refusal.
    if (!changed)
        return;
    password_.clear();
    passwordState_ = Password::Unknown;
    refused_ = false;
    // With inFlight_ empty, an answer still under way for the old setup no longer matches in
    // answered() and is dropped.
    inFlight_.clear();
    retryTimer_->stop();
    setStatusLine(QString());
    // The empty password makes the client let go of the old session now; setPassword() logs in
    // anew once the password is known. The calls in waiting_ stay and go to the new service.
    client_->setLogin({setup_.service, setup_.userName, QString(), address_, timeoutMs_});
    sendNext();
}

// Reached from the keyring, the password box and the settings window. A new password also lifts an
// earlier refusal and ends a running retry wait, so the queue moves on at once. An empty one sets
// the state back to Unknown, which lets the next sendNext() look for a password again.
void CallbookLookups::setPassword(const QString &password)
{
    password_ = password;
    passwordState_ = password.isEmpty() ? Password::Unknown : Password::Known;
    refused_ = false;
    inFlight_.clear();
    retryTimer_->stop();
    setStatusLine(QString());
    client_->setLogin({setup_.service, setup_.userName, password_, address_, timeoutMs_});
    sendNext();
}

std::optional<store::CachedStation> CallbookLookups::knownStation(const QString &call) const
{
    if (call.trimmed().isEmpty())
        return std::nullopt;
    return cache_.find(call);
}

// The call is trimmed and uppercased first, so that the cache, the queue and inFlight_ compare the
// same spelling. After a refusal calls are still queued here; they go out when a new setup or
// password lifts it.
void CallbookLookups::stationNotInDirectory(const QString &call)
{
    const QString normal = call.trimmed().toUpper();
    if (normal.isEmpty() || !setup_.isSetUp() || live_.isFollowing())
        return;
    // A kept answer of the last 30 days is used first: no network needed.
    if (const auto kept = cache_.find(normal);
        kept && kept->fetched >= platform::clock().utcNow().addDays(-CacheDays)) {
        // With 30 days, an answer fetched on 1 March at 12:00 is still used on 31 March at 12:00,
        // but not a minute later. An older one stays in the cache as a fallback for answered().
        fill(normal, kept->naam, kept->qth, kept->grid);
        return;
    }
    if (!waiting_.contains(normal) && inFlight_ != normal)
        waiting_.append(normal);
    sendNext();
}

void CallbookLookups::sendNext()
{
    // This is the only gate to the server, so callers may call it at any time. It holds back while
    // a call is out, after a refusal, and during the retry minute, which thus also delays calls
    // queued since.
    if (!inFlight_.isEmpty() || waiting_.isEmpty() || refused_ || retryTimer_->isActive() || !setup_.isSetUp())
        return;
    if (passwordState_ != Password::Known) {
        needPassword();
        return;
    }
    inFlight_ = waiting_.takeFirst();
    client_->lookUp(inFlight_);
}

// Starts at most one search for the password. While it is being read or asked for, or was found
// missing, further calls change nothing; setSetup() and setPassword() leave those states.
void CallbookLookups::needPassword()
{
    if (passwordState_ == Password::Reading || passwordState_ == Password::Asking
        || passwordState_ == Password::Missing)
        return;
    passwordState_ = Password::Reading;
    const settings::CallbookSetup asked = setup_;
    platform::keyring().read(keyringKey(setup_), this, [this, asked](const platform::KeyringAnswer &answer) {
        // Both tests are needed: after a change of setup a second read may have put the state back
        // to Reading, and then only the setup tells the old answer apart. The state in turn shows
        // that a password arrived by another way.
        if (asked != setup_ || passwordState_ != Password::Reading)
            return;   // the setup changed meanwhile
        switch (answer.outcome) {
        case platform::KeyringAnswer::Outcome::Done:
            setPassword(answer.secret);
            return;
        // The keyring works but holds no entry: no box is shown, only the status line tells it.
        case platform::KeyringAnswer::Outcome::NotFound:
            passwordState_ = Password::Missing;
            giveUp(Outcome::NoPassword);
            return;
        case platform::KeyringAnswer::Outcome::NoKeyring:
            // Must be set first, because askForPassword() does nothing in any other state.
            passwordState_ = Password::Asking;
            askForPassword();
            return;
        }
    });
}

void CallbookLookups::askForPassword()
{
    // The timer may fire after the setup or password has changed; the question is then no longer
    // needed.
    if (passwordState_ != Password::Asking)
        return;
    if (askedThisRun_) {
        passwordState_ = Password::Missing;
        giveUp(Outcome::NoPassword);
        return;
    }
    // Never in the middle of a series: asked as soon as no window waits.
    if (aWindowWaits()) {
        askTimer_->start();
        return;
    }
    // Set before the box opens, so a cancelled question counts too and is not repeated, not even
    // for another setup.
    askedThisRun_ = true;
    const QString password = platform::askSecret(
        QStringLiteral("Dit bureaublad heeft geen sleutelbos om het wachtwoord in te bewaren.\n"
                       "Wachtwoord van %1 voor %2 (alleen voor deze keer):")
            .arg(settings::callbookServiceName(setup_.service), setup_.userName.trimmed()),
        QStringLiteral("Wachtwoord callbook"));
    // The state can have moved on while the box was open; what was typed then no longer applies.
    if (passwordState_ != Password::Asking)
        return;
    if (password.isEmpty()) {
        passwordState_ = Password::Missing;
        giveUp(Outcome::NoPassword);
        return;
    }
    setPassword(password);
}

// Ends all asking until setSetup() or setPassword() resets refused_. The queue is emptied, so
// these calls are not sent later by themselves.
void CallbookLookups::giveUp(Outcome outcome)
{
    refused_ = true;
    waiting_.clear();
    inFlight_.clear();
    setStatusLine(QStringLiteral("Callbook: %1").arg(causeOf(outcome)));
}

void CallbookLookups::answered(const QString &call, const CallbookAnswer &answer)
{
    if (call != inFlight_)
        return;   // asked under a setup that changed meanwhile
    inFlight_.clear();
    // Read before the switch, and of any age: the failure cases below fall back on it.
    const auto kept = cache_.find(call);
    switch (answer.outcome) {
    case Outcome::Found: {
        const CallbookStation &station = answer.station;
        cache_.keep({call, station.name, station.qth, station.grid, station.country, platform::clock().utcNow()});
        setStatusLine(QString());
        fill(call, station.name, station.qth, station.grid);
        break;
    }
    // Nothing is stored for an unknown call, so it is asked again the next time it comes up. The
    // answer does prove that the server is back, hence the cleared line.
    case Outcome::NotFound:
        if (statusLine_ == unreachableLine())
            setStatusLine(QString());
        break;
    case Outcome::Unreachable:
    case Outcome::NoAnswer:
    case Outcome::Malformed:
    case Outcome::CertificateRefused:
        // An older answer is better than none while the server is away.
        if (kept)
            fill(call, kept->naam, kept->qth, kept->grid);
        else
            waiting_.prepend(call);
        setStatusLine(answer.outcome == Outcome::Unreachable || answer.outcome == Outcome::NoAnswer
                          ? unreachableLine()
                          : QStringLiteral("Callbook: %1 — opnieuw over 1 minuut").arg(causeOf(answer.outcome)));
        // Returns without sendNext(): the timer calls it after a minute. A call put back at the
        // front is then the first to go, ahead of those queued behind it.
        retryTimer_->start();
        return;
    case Outcome::WrongLogin:
    case Outcome::NoSubscription:
    case Outcome::SessionExpired:
    case Outcome::AddressRefused:
    case Outcome::NoPassword:
    case Outcome::LoggedIn:
        if (kept)
            fill(call, kept->naam, kept->qth, kept->grid);
        giveUp(answer.outcome);
        return;
    }
    sendNext();
}

// Names and QTH go in as capitals, and the distance is worked out here from the home and the
// visitor's locator. When calculate() returns false the distance is passed on empty. A negative
// row means there is nothing to report, so no signal follows.
void CallbookLookups::fill(const QString &call, const QString &name, const QString &qth, const QString &grid)
{
    // Only the seat running the net fills; a following seat sees what it stores.
    if (live_.mode() != ronde::LiveRound::Mode::Entry)
        return;
    geo::LocatorPanel distance;
    distance.txtLoc = {homeGrid_ ? homeGrid_().trimmed() : QString(), grid.trimmed()};
    const int row = ronde::fillEmptyFieldsOfRow(
        live_, {call, name.trimmed().toUpper(), qth.trimmed().toUpper(),
                distance.calculate() ? distance.labDistance : QString(), QString()});
    if (row >= 0)
        emit rowFilled(row, call);
}

void CallbookLookups::setStatusLine(const QString &line)
{
    // Repeated failures with the same text give one signal, not one a minute.
    if (line == statusLine_)
        return;
    statusLine_ = line;
    emit statusLineChanged(statusLine_);
}

} // namespace callbook
