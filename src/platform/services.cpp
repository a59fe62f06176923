/*
 * Keeps the program's replaceable services in one shared record and builds the message, input and
 * web address helpers on them. Setters store a pointer and accessors hand it out as a reference,
 * ending the program when there is none. Only the clock has a default, so the dialogs must be
 * installed before a box is asked for, and the web opener before a usable address is opened.
 */
#include "platform/services.h"

#include "platform/messages.h"

#include <QElapsedTimer>

namespace platform {

namespace {

SystemClock systemClock;

// The pointers are borrowed: nothing here deletes them, so an installed service must live until it
// is replaced or no longer used.
struct Installed {
    Dialogs *dialogs = nullptr;
    Clock *clock = &systemClock;
    WebOpener *webOpener = nullptr;
    Clipboard *clipboard = nullptr;
};

Installed &installed()
{
    static Installed services;
    return services;
}

template <typename T>
T &require(T *service, const char *name)
{
    if (!service)
        qFatal("platform service not installed: %s", name);
    return *service;
}

} // namespace

Dialogs &dialogs() { return require(installed().dialogs, "dialogs"); }
Clock &clock() { return require(installed().clock, "clock"); }
WebOpener &webOpener() { return require(installed().webOpener, "web opener"); }
Clipboard &clipboard() { return require(installed().clipboard, "clipboard"); }

void setDialogs(Dialogs *service) { installed().dialogs = service; }
// Null brings the system clock back, so clock() always finds one; null in the other setters leaves
// that service uninstalled.
void setClock(Clock *service) { installed().clock = service ? service : &systemClock; }
void setWebOpener(WebOpener *service) { installed().webOpener = service; }
void setClipboard(Clipboard *service) { installed().clipboard = service; }

bool openWebAddress(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    const QString scheme = url.scheme().toLower();
    const QString title = QStringLiteral("Webadres openen");
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        showMessage(QStringLiteral("Het webadres \"%1\" wordt niet geopend: alleen adressen die met http:// "
                                   "of https:// beginnen worden geopend.\n\nHet adres staat in het bestand "
                                   "webadressen in de programmamap.")
                        .arg(address.trimmed()),
                    title, MessageIcon::Exclamation);
        return false;
    }
    // A URL can be valid and have a web scheme, yet name no host.
    if (url.host().isEmpty()) {
        showMessage(QStringLiteral("Het webadres \"%1\" wordt niet geopend: er staat geen website in (na http:// of "
                                   "https:// hoort de naam van de website te staan).\n\nHet adres staat in het "
                                   "bestand webadressen in de programmamap.")
                        .arg(address.trimmed()),
                    title, MessageIcon::Exclamation);
        return false;
    }
    // By the time false is returned the user has seen a box with the reason, so a caller need not
    // show another.
    if (webOpener().open(url))
        return true;
    showMessage(QStringLiteral("Het webadres %1 kon niet worden geopend: er is geen webbrowser of ander programma "
                               "gevonden dat het opent.")
                    .arg(url.toString()),
                title, MessageIcon::Exclamation);
    return false;
}

QDateTime SystemClock::localNow() const { return QDateTime::currentDateTime(); }
QDateTime SystemClock::utcNow() const { return QDateTime::currentDateTimeUtc(); }

qint64 SystemClock::monotonicMs() const
{
    // Started by the first call, which returns about 0, so only differences count: readings of
    // 1200 and 1700 lie 500 ms apart.
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

MessageAnswer showMessage(const QString &text, const QString &title, MessageIcon icon,
                          MessageButtons buttons)
{
    Message message{text, title.isEmpty() ? ProgramTitle : title, icon, buttons};
    return dialogs().message(message);
}

MessageAnswer askChoice(const QString &text, const QString &title, const QString &firstWay,
                        const QString &secondWay)
{
    Message message{text, title.isEmpty() ? ProgramTitle : title, MessageIcon::Question, MessageButtons::YesNo};
    // Only the captions change; the answer still comes back as Yes or No.
    message.yesText = firstWay;
    message.noText = secondWay;
    return dialogs().message(message);
}

QString askInput(const QString &prompt, const QString &title, const QString &defaultAnswer)
{
    // A cancelled box and an answer left empty both give an empty text, so a caller cannot tell
    // them apart.
    return dialogs().input({prompt, title.isEmpty() ? ProgramTitle : title, defaultAnswer});
}

QString askSecret(const QString &prompt, const QString &title)
{
    InputRequest request{prompt, title, QString()};
    request.secret = true;
    return dialogs().input(request);
}

} // namespace platform
