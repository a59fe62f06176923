#include "store/serverprobe.h"

#include "store/database.h"

#include <QThread>

namespace store {

ServerProbe::ServerProbe(ServerAddress address, QObject *parent) : QObject(parent), address_(std::move(address)) {}

ServerProbe::~ServerProbe()
{
    if (thread_)
        thread_->wait();
}

void ServerProbe::start()
{
    thread_.reset(QThread::create([this, address = address_] {
        QString error;
        const bool reachable = Database::openServer(address, &error) != nullptr;
        // Delivered on the thread that owns the probe; dropped if it is gone.
        QMetaObject::invokeMethod(
            this, [this, reachable, error] { emit answered(reachable, error); }, Qt::QueuedConnection);
    }));
    thread_->start();
}

} // namespace store
