#pragma once

#include "callbook/callbookanswers.h"
#include "callbook/callbookclient.h"
#include "platform/webfetch.h"

#include <QObject>
#include <QQueue>
#include <functional>

class QNetworkAccessManager;

namespace callbook {

// The callbook client's work on its own thread: one request at a time,
// the session kept between them. Answers go to the callbacks, which hand
// them over to the window's thread.
class CallbookWorker : public QObject {
    Q_OBJECT
public:
    using Answered = std::function<void(const QString &call, const CallbookAnswer &answer)>;
    using LoginTried = std::function<void(Outcome outcome)>;

    CallbookWorker(Answered answered, LoginTried loginTried);
    ~CallbookWorker() override;

    void setLogin(const CallbookLogin &login);
    void lookUp(const QString &call);
    void tryLogin();

private:
    struct Job {
        QString call;   // empty: only log in
    };
    void startNext();
    void logIn(std::function<void(const CallbookAnswer &)> then);
    void ask(const QString &call, bool mayLogInAgain);
    void finish(const QString &call, const CallbookAnswer &answer);
    void fetch(const QUrl &address, const QByteArray &form, std::function<void(const CallbookAnswer &)> then,
               CallbookAnswer (*read)(const QByteArray &));
    QNetworkAccessManager &manager();

    Answered answered_;
    LoginTried loginTried_;
    CallbookLogin login_;
    QString session_;
    QQueue<Job> jobs_;
    bool busy_ = false;
    quint64 generation_ = 0;   // a new login drops the answers of the old one
    QNetworkAccessManager *manager_ = nullptr;
};

} // namespace callbook
