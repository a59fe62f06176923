/*
 * Decides which store the program runs on and opens it. Without a club address the local SQLite
 * file is opened directly. With one, a probe tries the server on its own thread, while a nested
 * event loop here waits for its answer, a cancel from the connecting window or a close request.
 * Giving up ends the start without a question; a failed attempt leads to the question whether to
 * go on with the local file.
 */
#include "app/storechoice.h"

#include "app/programfolder.h"
#include "settings/settingsfiles.h"
#include "platform/closerequests.h"
#include "platform/messages.h"
#include "store/serveraddress.h"
#include "store/serverprobe.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

namespace app {

QString chosenClubAddress(const QStringList &arguments, const QString &folder)
{
    // An option of only blanks counts as not given, so the settings file is still read.
    const QString option = optionValue(arguments, QStringLiteral("database"));
    if (!option.trimmed().isEmpty())
        return option.trimmed();
    return settings::readSettingsLine(QDir(folder).filePath(ClubDatabaseFile)).trimmed();
}

QString connectingText(const store::ServerAddress &server)
{
    return QStringLiteral("Verbinden met de clubdatabase %1 op %2 …").arg(server.databaseName, server.host);
}

namespace {

// No and GivenUp are kept apart because only No leads to the question about the local file.
enum class Reached { Yes, No, GivenUp };

// Opens the server on the probe's thread while the event loop runs; the
// connection stays there, and the window's statements are handed to it.
Reached reachServer(const store::ServerAddress &server, const ConnectingWindowMaker &makeConnectingWindow,
                    platform::CloseRequests *closeAsked, std::unique_ptr<store::Database> *club, QString *reason)
{
    // A close requested before this point is caught here; the connection made below sees only
    // later signals.
    if (closeAsked && closeAsked->requested())
        return Reached::GivenUp;
    store::ServerProbe probe(server);
    QEventLoop waiting;
    bool reachable = false;
    bool givenUp = false;
    bool answered = false;
    // The loop object is the context of these connections: the handlers run on its thread, and the
    // connections end with it, so a late signal cannot reach the local variables they hold by
    // reference.
    QObject::connect(&probe, &store::ServerProbe::answered, &waiting,
                     [&](bool answeredReachable, const QString &error) {
                         answered = true;
                         reachable = answeredReachable;
                         *reason = error;
                         waiting.quit();
                     });
    std::unique_ptr<QObject> window;
    // A server that answers within 120 ms stops this timer before its 300 ms are over, and no
    // window is made.
    QTimer showLater;
    showLater.setSingleShot(true);
    QObject::connect(&showLater, &QTimer::timeout, &waiting, [&] {
        if (makeConnectingWindow)
            window = makeConnectingWindow(connectingText(server), [&] {
                givenUp = true;
                waiting.quit();
            });
    });
    if (closeAsked)
        QObject::connect(closeAsked, &platform::CloseRequests::closeRequested, &waiting, [&] {
            givenUp = true;
            waiting.quit();
        });
    showLater.start(ConnectingWindowAfterMs);
    // Started only after all the connections are made, so a quick answer is not missed.
    probe.start();
    waiting.exec();
    showLater.stop();
    window.reset();
    // Tested before the answer: if both came in before the loop ended, giving up wins and the
    // opened database is not taken.
    if (givenUp) {
        // The window is gone at once. The connection's thread usually ends
        // within its time-outs, and the loop runs on meanwhile; a server that
        // hangs mid-statement is not waited for beyond a moment: the thread
        // holds what it needs and ends by itself.
        if (!answered) {
            // The same loop runs a second time and ends at the first event that quits it: an
            // answer after 500 ms ends the wait then, not after the full 2000.
            QTimer::singleShot(GivenUpWaitMs, &waiting, &QEventLoop::quit);
            waiting.exec();
        }
        return Reached::GivenUp;
    }
    if (!reachable)
        return Reached::No;
    *club = probe.takeDatabase();
    return Reached::Yes;
}

} // namespace

// error must point to a string, as the paths on which the user stops clear it without a test.
// check applies to the local file only.
std::unique_ptr<store::Database> openChosenStore(const QStringList &arguments, const QString &folder,
                                                 QString *error, store::Database::Check check,
                                                 const ConnectingWindowMaker &makeConnectingWindow,
                                                 platform::CloseRequests *closeAsked)
{
    const QString localFile = QDir(folder).filePath(store::DatabaseFileName);
    const QString address = chosenClubAddress(arguments, folder);
    if (address.isEmpty())
        return store::Database::open(localFile, error, check);

    store::ServerAddress server;
    std::unique_ptr<store::Database> club;
    // Filled by the parser or by the probe. An address that does not parse skips the attempt and
    // goes on to the same question as a server that cannot be reached.
    QString reason;
    if (store::ServerAddress::parse(address, &server, &reason)
        && reachServer(server, makeConnectingWindow, closeAsked, &club, &reason) == Reached::GivenUp) {
        error->clear();   // the user stopped the start
        return nullptr;
    }
    if (club)
        return club;

    const QString question = QStringLiteral("%1\n\nWil je verder met de eigen database op deze computer (%2)? "
                                            "Wat je dan invoert, staat niet in de clubdatabase.")
                                 .arg(reason, QDir::toNativeSeparators(localFile));
    if (platform::showMessage(question, QStringLiteral("Clubdatabase"), platform::MessageIcon::Exclamation,
                              platform::MessageButtons::YesNo)
        != platform::MessageAnswer::Yes) {
        error->clear();   // the user has read why already
        return nullptr;
    }
    return store::Database::open(localFile, error, check);
}

} // namespace app
