/*
 * Stands between the program and a worker that lives on a thread of its own. Each request is
 * posted to the worker's event loop and returns at once; each result is posted back and comes out
 * as a signal on this object's thread. Requests run in the order they were posted, so a login set
 * before a look-up is in place for it.
 */
#include "callbook/callbookclient.h"

#include "callbook/callbookworker.h"
#include "version.h"

#include <QPointer>

namespace callbook {

CallbookClient::CallbookClient(QObject *parent) : QObject(parent)
{
    // Tested twice: before posting, on the thread that calls back, and again when the posted call
    // runs.
    QPointer<CallbookClient> self(this);
    // Answers are posted to this object: one that arrives after it is gone is dropped.
    worker_ = new CallbookWorker(
        [self](const QString &call, const CallbookAnswer &answer) {
            if (self)
                QMetaObject::invokeMethod(self.data(), [self, call, answer] {
                    if (self)
                        emit self->answered(call, answer);
                }, Qt::QueuedConnection);
        },
        [self](Outcome outcome) {
            if (self)
                QMetaObject::invokeMethod(self.data(), [self, outcome] {
                    if (self)
                        emit self->loginTried(outcome);
                }, Qt::QueuedConnection);
        });
    thread_.setObjectName(QStringLiteral("callbookThread"));
    // An object with a parent cannot be moved to another thread, so the worker has none and the
    // destructor must see to its deletion.
    worker_->moveToThread(&thread_);
    thread_.start();
}

CallbookClient::~CallbookClient()
{
    // The worker goes on its own thread (open requests are dropped), then the thread ends.
    CallbookWorker *worker = worker_;
    // Requests posted earlier still start first. The quit comes after the deletion and is what
    // lets the wait below end; the wait is needed because a QThread must not be destroyed while it
    // runs.
    QMetaObject::invokeMethod(worker, [worker] {
        delete worker;
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    thread_.wait();
}

void CallbookClient::setLogin(const CallbookLogin &login)
{
    // The posted call holds the worker's pointer and a copy of the login, so it does not depend on
    // this object or on the caller's variable.
    CallbookWorker *worker = worker_;
    QMetaObject::invokeMethod(worker, [worker, login] { worker->setLogin(login); }, Qt::QueuedConnection);
}

void CallbookClient::lookUp(const QString &call)
{
    CallbookWorker *worker = worker_;
    QMetaObject::invokeMethod(worker, [worker, call] { worker->lookUp(call); }, Qt::QueuedConnection);
}

void CallbookClient::tryLogin()
{
    CallbookWorker *worker = worker_;
    QMetaObject::invokeMethod(worker, [worker] { worker->tryLogin(); }, Qt::QueuedConnection);
}

QString CallbookClient::programName()
{
    return QStringLiteral("Netvoerder");
}

QString CallbookClient::programVersion()
{
    return QStringLiteral("%1.%2.%3").arg(app::VersionMajor).arg(app::VersionMinor).arg(app::VersionRevision);
}

} // namespace callbook
