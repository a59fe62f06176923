#pragma once

#include "callbook/callbookanswers.h"
#include "settings/callbooksetup.h"
#include "store/callbookcache.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QTimer;

namespace store {
class Database;
}
namespace ronde {
class LiveRound;
}

namespace callbook {

class CallbookClient;

// Fills the visitors the HAM-lijst does not know from the online callbook:
// a call placed in the live round that the directory did not find is looked
// up (first in the kept answers, for 30 days; then at the service, off the
// window's thread) and the slot's still empty name, QTH and distance are
// filled through the live round's own requests. Nothing typed is
// overwritten; a seat that only follows another seat's net fills nothing.
//
// Failures never stand in the way of the net: no message box; one short
// line (statusLine) says what is wrong, and a server that could not be
// reached is asked again after a minute, by itself. A refused login is not
// retried (that could lock the account) until the setup changes.
//
// The password is read from the desktop's keyring; without a keyring it is
// asked once per run (never while another window waits for an answer) and
// kept in memory only.
class CallbookLookups : public QObject {
    Q_OBJECT
public:
    static constexpr int RetryIntervalMs = 60 * 1000;
    static constexpr int CacheDays = 30;
    static constexpr int AskAgainLaterMs = 500;
    // The line while the server cannot be reached.
    static QString unreachableLine();

    CallbookLookups(store::Database &database, ronde::LiveRound &live, std::function<QString()> homeGrid,
                    QObject *parent = nullptr);
    ~CallbookLookups() override;

    // The service, user name and the service's address (webadressen); a
    // change forgets the password and the session.
    void setSetup(const settings::CallbookSetup &setup, const QUrl &address, int timeoutMs = 5000);
    const settings::CallbookSetup &setup() const { return setup_; }
    // The password given in the settings window, for this run.
    void setPassword(const QString &password);

    // A call the HAM-lijst does not know landed in the live round.
    void stationNotInDirectory(const QString &call);
    // What the callbook told of a call (kept answers, any age).
    std::optional<store::CachedStation> knownStation(const QString &call) const;

    const QString &statusLine() const { return statusLine_; }
    QTimer *retryTimer() const { return retryTimer_; }
    // Calls waiting for the server.
    const QStringList &waiting() const { return waiting_; }

    // The key the password is kept under in the keyring.
    static QString keyringKey(const settings::CallbookSetup &setup);

signals:
    void statusLineChanged(const QString &line);
    // A row (0 to 29) of the live round got details from the callbook.
    void rowFilled(int row, const QString &call);

private:
    enum class Password { Unknown, Reading, Known, Asking, Missing };
    void sendNext();
    void needPassword();
    void askForPassword();
    void answered(const QString &call, const CallbookAnswer &answer);
    void fill(const QString &call, const QString &name, const QString &qth, const QString &grid);
    void setStatusLine(const QString &line);
    void giveUp(Outcome outcome);

    store::CallbookCache cache_;
    ronde::LiveRound &live_;
    std::function<QString()> homeGrid_;
    CallbookClient *client_;
    QTimer *retryTimer_;
    QTimer *askTimer_;
    settings::CallbookSetup setup_;
    QUrl address_;
    int timeoutMs_ = 5000;
    QString password_;
    Password passwordState_ = Password::Unknown;
    bool askedThisRun_ = false;
    bool refused_ = false;       // the login was refused: nothing is asked until the setup changes
    QString inFlight_;           // the call the server is being asked about
    QStringList waiting_;
    QString statusLine_;
};

} // namespace callbook
