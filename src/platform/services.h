#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace platform {

class Dialogs;

// Local and UTC time, and a monotonic clock for measuring durations.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime localNow() const = 0;
    virtual QDateTime utcNow() const = 0;
    virtual qint64 monotonicMs() const = 0;
};

// Opens a web address in the user's default program. Never a command line.
class WebOpener {
public:
    virtual ~WebOpener() = default;
    virtual bool open(const QUrl &address) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;
};

// The services in use. The desktop ones are installed at start; tests install
// their own. Each setter takes ownership-free pointers that must outlive use.
Dialogs &dialogs();
Clock &clock();
WebOpener &webOpener();
Clipboard &clipboard();

void setDialogs(Dialogs *service);
void setClock(Clock *service);
void setWebOpener(WebOpener *service);
void setClipboard(Clipboard *service);

// Hands an address to the opener when it is an http or https address; any
// other scheme is refused whatever a settings file says. A refused address,
// or one that nothing could open, is told to the user in a message.
bool openWebAddress(const QString &address);

// The system clock; the default clock service.
class SystemClock : public Clock {
public:
    QDateTime localNow() const override;
    QDateTime utcNow() const override;
    qint64 monotonicMs() const override;
};

} // namespace platform
