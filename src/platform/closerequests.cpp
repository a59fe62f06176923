/*
 * Carries a signal from its handler to the Qt event loop through a socket pair. The handler writes
 * the signal number as one byte, the notifier wakes readSignal(), and that emits closeRequested
 * for the first request only. The sockets are global because a signal handler gets no object
 * pointer, so two instances would overwrite each other's.
 */
#include "platform/closerequests.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};
int signalSockets[2] = {-1, -1};   // [0] written by the handler, [1] read by the event loop

void onSignal(int number)
{
    // Only async-signal-safe calls here.
    const unsigned char byte = static_cast<unsigned char>(number);
    const ssize_t written = ::write(signalSockets[0], &byte, 1);
    (void)written;   // a full socket already holds a request
    // Only this signal returns to its default action; the other two still come through the
    // handler.
    std::signal(number, SIG_DFL);
}

QString signalName(int number)
{
    switch (number) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGINT: return QStringLiteral("SIGINT");
    case SIGHUP: return QStringLiteral("SIGHUP");
    default: return QStringLiteral("signaal %1").arg(number);
    }
}

} // namespace

CloseRequests::CloseRequests(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;   // then the signals keep their default action
    ::fcntl(signalSockets[0], F_SETFL, O_NONBLOCK);
    notifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CloseRequests::readSignal);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed last, when the sockets and the notifier are ready to take a byte.
    for (int number : HandledSignals)
        ::sigaction(number, &action, nullptr);
}

CloseRequests::~CloseRequests()
{
    // The handlers go first, so none can write to a closed socket.
    for (int number : HandledSignals)
        std::signal(number, SIG_DFL);
    delete notifier_;
    for (int &socket : signalSockets) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
}

void CloseRequests::readSignal()
{
    unsigned char byte = 0;
    if (::read(signalSockets[1], &byte, 1) != 1)
        return;
    const bool first = !requested_;
    // Set before the emit, so slots already see requested() as true.
    requested_ = true;
    if (first)
        emit closeRequested(signalName(byte));
}

} // namespace platform
