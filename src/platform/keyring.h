#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// The desktop's keyring (the Secret Service of GNOME, KDE and others), the
// one place a password of the program is kept between runs. Every call
// answers later, on the window's thread: the keyring may first ask the user
// to unlock it.
struct KeyringAnswer {
    enum class Outcome {
        Done,        // read or written
        NotFound,    // the keyring holds nothing under the key
        NoKeyring,   // no keyring on this desktop, or it refused
    };
    Outcome outcome = Outcome::NoKeyring;
    QString secret;   // the password read; empty otherwise
};

class Keyring {
public:
    using Answer = std::function<void(const KeyringAnswer &)>;
    virtual ~Keyring() = default;
    // context: an answer after it is gone is dropped.
    virtual void read(const QString &key, QObject *context, Answer done) = 0;
    virtual void write(const QString &key, const QString &secret, QObject *context, Answer done) = 0;
};

// The keyring in use: the desktop's, unless a test installs another.
Keyring &keyring();
void setKeyring(Keyring *service);

// The desktop's keyring through QtKeychain, never with its fallback of a
// plain file: without a keyring nothing is kept.
class DesktopKeyring : public Keyring {
public:
    void read(const QString &key, QObject *context, Answer done) override;
    void write(const QString &key, const QString &secret, QObject *context, Answer done) override;
};

// The name the program's secrets are kept under in the keyring.
inline const QString KeyringServiceName = QStringLiteral("Netvoerder");

} // namespace platform
