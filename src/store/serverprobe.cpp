#include "store/serverprobe.h"

#include "store/database.h"
#include "store/serversession.h"

#include <mutex>

namespace store {

// Carries the answer from the session's thread to the probe, if the probe
// is still there: its destructor takes it off under the same lock.
struct ServerProbe::Relay {
    std::mutex mutex;
    ServerProbe *probe = nullptr;
};

ServerProbe::ServerProbe(ServerAddress address, QObject *parent)
    : QObject(parent), address_(std::move(address)), relay_(std::make_shared<Relay>())
{
    relay_->probe = this;
}

ServerProbe::~ServerProbe()
{
    {
        std::lock_guard<std::mutex> lock(relay_->mutex);
        relay_->probe = nullptr;
    }
    if (session_)
        session_->stop();
}

void ServerProbe::start()
{
    hungCheck_.setInterval(1000);
    connect(&hungCheck_, &QTimer::timeout, this, [this] {
        if (session_)
            session_->endHungStatement();
    });
    hungCheck_.start();
    session_ = ServerSession::start(address_, [relay = relay_](bool reachable, const QString &error) {
        std::lock_guard<std::mutex> lock(relay->mutex);
        if (ServerProbe *probe = relay->probe)
            QMetaObject::invokeMethod(
                probe, [probe, reachable, error] { emit probe->answered(reachable, error); }, Qt::QueuedConnection);
    });
}

std::unique_ptr<Database> ServerProbe::takeDatabase()
{
    hungCheck_.stop();
    if (!session_)
        return nullptr;
    return Database::onSession(std::move(session_));
}

} // namespace store
