#include "platform/keyring.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

namespace platform {

namespace {

Keyring *&installed()
{
    static DesktopKeyring desktop;
    static Keyring *current = &desktop;
    return current;
}

KeyringAnswer::Outcome outcomeOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError: return KeyringAnswer::Outcome::Done;
    case QKeychain::EntryNotFound: return KeyringAnswer::Outcome::NotFound;
    default: return KeyringAnswer::Outcome::NoKeyring;
    }
}

// Runs a job and hands its outcome to done on the context's thread; the
// job deletes itself once finished.
template <typename JobType>
void run(JobType *job, QObject *context, Keyring::Answer done)
{
    job->setAutoDelete(true);
    // A keyring that is missing must never turn into a password in a file.
    job->setInsecureFallback(false);
    QPointer<QObject> alive(context);
    QObject::connect(job, &QKeychain::Job::finished, context, [alive, done = std::move(done)](QKeychain::Job *finished) {
        if (!alive)
            return;
        KeyringAnswer answer;
        answer.outcome = outcomeOf(finished->error());
        if (auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(finished);
            reader && answer.outcome == KeyringAnswer::Outcome::Done)
            answer.secret = reader->textData();
        done(answer);
    });
    job->start();
}

} // namespace

Keyring &keyring() { return *installed(); }
void setKeyring(Keyring *service) { installed() = service; }

void DesktopKeyring::read(const QString &key, QObject *context, Answer done)
{
    auto *job = new QKeychain::ReadPasswordJob(KeyringServiceName);
    job->setKey(key);
    run(job, context, std::move(done));
}

void DesktopKeyring::write(const QString &key, const QString &secret, QObject *context, Answer done)
{
    auto *job = new QKeychain::WritePasswordJob(KeyringServiceName);
    job->setKey(key);
    job->setTextData(secret);
    run(job, context, std::move(done));
}

} // namespace platform
