#include "livepage/liveserver.h"

#include "livepage/pageserver.h"

#include <QPointer>
#include <QThread>

namespace livepage {

namespace {
// The longest the close waits for the farewell to go out.
constexpr int StopWaitMs = 1000;
}

LiveServer::LiveServer(const ServerLimits &limits, QObject *parent) : QObject(parent), limits_(limits)
{
}

LiveServer::~LiveServer()
{
    stop();
}

void LiveServer::start(const QHostAddress &address, quint16 port)
{
    stop();
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("livepage"));
    server_ = new PageServer(limits_);
    server_->moveToThread(thread_);
    connect(thread_, &QThread::finished, server_, &QObject::deleteLater);
    connect(server_, &PageServer::listenersChanged, this, [this](int listeners) {
        listeners_ = listeners;
        emit listenersChanged(listeners);
    });
    thread_->start();
    PageServer *server = server_;
    QPointer<LiveServer> self(this);
    const QByteArray last = last_;
    QMetaObject::invokeMethod(server, [server, self, address, port, last] {
        QString error;
        const quint16 taken = server->start(address, port, &error);
        if (taken != 0 && !last.isEmpty())
            server->publish(last);
        QMetaObject::invokeMethod(self, [self, taken, error] {
            if (!self)
                return;
            self->port_ = taken;
            if (taken != 0)
                emit self->started(taken);
            else
                emit self->failed(error);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void LiveServer::publish(const QByteArray &event)
{
    last_ = event;
    if (!server_)
        return;
    PageServer *server = server_;
    QMetaObject::invokeMethod(server, [server, event] { server->publish(event); }, Qt::QueuedConnection);
}

void LiveServer::stop()
{
    if (!thread_)
        return;
    PageServer *server = server_;
    // The thread ends only after the farewell: a quit from here could end
    // its loop before the farewell's turn came.
    QMetaObject::invokeMethod(server, [server] {
        server->farewell();
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    thread_->wait(StopWaitMs);
    if (thread_->isRunning()) {
        // Not waited for any longer: the thread ends on its own and frees itself.
        connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    } else {
        delete thread_;   // the server went with the thread's end (deleteLater on finished)
    }
    thread_ = nullptr;
    server_ = nullptr;
    port_ = 0;
    listeners_ = 0;
    emit listenersChanged(0);
}

} // namespace livepage
