#pragma once

#include "callbook/callbookanswers.h"
#include "settings/callbooksetup.h"

#include <QObject>
#include <QThread>
#include <QUrl>

namespace callbook {

class CallbookWorker;

// What the client logs in with. The password is kept in memory only.
struct CallbookLogin {
    settings::CallbookService service = settings::CallbookService::None;
    QString userName;
    QString password;
    QUrl address;          // the service's XML interface (webadressen)
    int timeoutMs = 5000;  // per request; a hung server is given up after this
};

// An online callbook asked on a thread of its own, so the window never
// waits on the network: lookUp and tryLogin return at once, and the
// answers come back as signals on the window's thread. Requests are sent
// one after another over one session, which is opened when needed and
// opened again once when the service says it expired. Only the call is
// sent with a lookup, and the program's name and version as the services ask.
class CallbookClient : public QObject {
    Q_OBJECT
public:
    explicit CallbookClient(QObject *parent = nullptr);
    ~CallbookClient() override;

    // A new login forgets the session of the old one.
    void setLogin(const CallbookLogin &login);
    void lookUp(const QString &call);
    void tryLogin();

    // The name and version the services are told.
    static QString programName();
    static QString programVersion();

signals:
    void answered(const QString &call, const callbook::CallbookAnswer &answer);
    void loginTried(callbook::Outcome outcome);

private:
    QThread thread_;
    CallbookWorker *worker_ = nullptr;
};

} // namespace callbook
