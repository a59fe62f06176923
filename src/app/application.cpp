#include "app/application.h"

#include "app/clubtransfer.h"
#include "app/connectingwindow.h"
#include "app/commandline.h"
#include "app/frmMain.h"
#include "app/programcontext.h"
#include "app/programfolder.h"
#include "app/programlock.h"
#include "app/folderfiles.h"
#include "app/storechoice.h"
#include "settings/webaddresses.h"
#include "platform/closerequests.h"
#include "platform/desktop_services.h"
#include "platform/espeakspeech.h"
#include "platform/keyboardconventions.h"
#include "platform/messages.h"
#include "platform/toolkittranslation.h"
#include "platform/unattendeddialogs.h"
#include "store/accessimport.h"
#include "store/database.h"
#include "store/wholefilecheck.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSessionManager>
#include <QSettings>
#include <QLocale>
#include <QProgressDialog>
#include <QTextStream>

namespace app {

namespace {

// "QT_LOGGING_RULES=netvoerder.start.info=true" shows how the start went.
Q_LOGGING_CATEGORY(startLog, "netvoerder.start", QtWarningMsg)

// Brings an Access database over when one is asked for with --importeer or
// lies in the program folder. False when the program cannot go on.
bool importAccessWhenNeeded(const QString &folder)
{
    const QString file = optionValue(QApplication::arguments(), QStringLiteral("importeer"));
    if (file.isEmpty() && !store::accessImportNeeded(folder))
        return true;
    QProgressDialog progress(QStringLiteral("De Access-database wordt overgenomen..."), QString(), 0, 0);
    progress.setWindowTitle(QStringLiteral("Netvoerder"));
    progress.setMinimumDuration(500);
    const store::ImportProgress report = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        QApplication::processEvents();
    };
    const store::ImportReport result = file.isEmpty() ? store::importAccessInProgramFolder(folder, report)
                                                      : store::importAccessFileOption(file, folder, report);
    progress.close();
    platform::showMessage(result.message, QStringLiteral("Access-database overnemen"),
                          result.ok ? platform::MessageIcon::Information : platform::MessageIcon::Critical);
    return result.ok;
}

// Copying to or from a club database runs without windows, so it works on a
// machine without a display too.
int runClubTransferOnly(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("netvoerder"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    const QString folder = resolveProgramFolder(QCoreApplication::arguments(), QCoreApplication::applicationDirPath(),
                                                &error);
    if (folder.isEmpty()) {
        err << error << Qt::endl;
        return 1;
    }
    if (const QString refusal = programFolderRefusal(folder); !refusal.isEmpty()) {
        err << refusal << Qt::endl;
        return 1;
    }
    // Not while the program itself works on the folder.
    ProgramFolderLock lock(folder);
    if (!lock.acquire(&error)) {
        err << error << Qt::endl;
        return 1;
    }
    return runClubTransfer(QCoreApplication::arguments(), folder, out, err);
}

// A signal or the session's logout runs the window's own close: the round is
// saved (waiting for a busy database as the close always does), the station
// fields written and the lock given back. Nobody may be at the screen, so
// every box of that close goes to the error output instead.
void closeWhenAsked(frmMain &main, platform::CloseRequests &requests, QApplication &application)
{
    static platform::UnattendedDialogs unattended;
    auto closeUnattended = [&main](const QString &cause) {
        if (!main.isVisible())
            return;   // closed already, the usual way
        qCInfo(startLog, "closing on %s", qPrintable(cause));
        platform::setDialogs(&unattended);
        main.close();
        QCoreApplication::quit();
    };
    QObject::connect(&requests, &platform::CloseRequests::closeRequested, &main, closeUnattended);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &main,
                     [closeUnattended](QSessionManager &) { closeUnattended(QStringLiteral("logout")); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &main,
                     [closeUnattended] { closeUnattended(QStringLiteral("quit")); });
    if (requests.requested())
        closeUnattended(QStringLiteral("a signal during the start"));
}

} // namespace

int runApplication(int argc, char *argv[])
{
    // Read before any toolkit object exists: --help and --version need no
    // display and touch no program folder.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = parseCommandLine(arguments);
    switch (command.action) {
    case CommandLine::Action::Help:
        QTextStream(stdout) << usageText();
        return 0;
    case CommandLine::Action::Version:
        QTextStream(stdout) << versionText() << Qt::endl;
        return 0;
    case CommandLine::Action::Refuse:
        QTextStream(stderr) << command.message << Qt::endl;
        return CommandLineRefused;
    case CommandLine::Action::Run:
        break;
    }
    if (!commandLineValue(arguments, QStringLiteral("naar-club")).isEmpty()
        || !commandLineValue(arguments, QStringLiteral("van-club")).isEmpty())
        return runClubTransferOnly(argc, argv);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("netvoerder"));
    // Ties the windows to the menu entry netvoerder.desktop (its icon on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("netvoerder"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setQuitOnLastWindowClosed(true);
    platform::installDesktopServices();
    platform::installToolkitTranslation();
    platform::installKeyboardConventions();
    // Dates and numbers follow the user's locale; a system without one
    // (the C locale) gets the Dutch of the program's own texts.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));

    // From here on a signal closes the program as its menu does.
    platform::CloseRequests closeRequests;

    // A refused start says why in a box, and on the error output for whoever
    // started it from a terminal or a script. A signal closes the box: the
    // start ends as it would on "OK".
    auto refuse = [&closeRequests](const QString &message) {
        QTextStream(stderr) << QStringLiteral("Netvoerder kan niet starten: ") << message << Qt::endl;
        if (closeRequests.requested())
            return 1;
        const QMetaObject::Connection closing =
            QObject::connect(&closeRequests, &platform::CloseRequests::closeRequested, [] {
                if (QWidget *box = QApplication::activeModalWidget())
                    box->close();
            });
        platform::showMessage(message, QStringLiteral("Netvoerder kan niet starten"), platform::MessageIcon::Critical);
        QObject::disconnect(closing);
        return 1;
    };

    QString error;
    const QString folder = resolveProgramFolder(QApplication::arguments(), QApplication::applicationDirPath(), &error);
    if (folder.isEmpty())
        return refuse(error);
    // Before anything in the folder is opened: a FIFO or a device there would
    // hang the start or eat memory without end.
    if (const QString refusal = programFolderRefusal(folder); !refusal.isEmpty())
        return refuse(refusal);

    ProgramFolderLock lock(folder);
    if (!lock.acquire(&error))
        return refuse(error);
    // The file dialogs keep their last folder in QtProject.conf: here in the
    // program folder with the program's other settings, not in the desktop's
    // shared ~/.config.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);

    if (!importAccessWhenNeeded(folder))
        return 1;

    // Every start reads the schema and the first pages of every table; after
    // a run that was killed or crashed every page is read too, but after the
    // window shows and off its thread, so that start is as quick as any other.
    const bool readEveryPage = lock.previousRunEndedUncleanly();
    QElapsedTimer opening;
    opening.start();
    std::unique_ptr<store::Database> database = openChosenStore(
        QApplication::arguments(), folder, &error, store::Database::Check::Layout, showConnectingWindow, &closeRequests);
    qCInfo(startLog, "database opened in %lld ms, %s", static_cast<long long>(opening.elapsed()),
           readEveryPage ? "every page is read next (the last run did not end cleanly)" : "tables checked");
    if (closeRequests.requested())
        return 0;   // asked to stop before there was a round to save
    if (!database)
        return error.isEmpty() ? 1 : refuse(error);

    settings::setWebAddresses(settings::loadWebAddresses(folder));
    ProgramContext context{folder, settings::SettingsFiles(folder), *database};
    // Its thread and the sound device start only when something is said.
    platform::EspeakSpeech speech;
    platform::setSpeech(&speech);
    frmMain main(context);
    main.show();
    std::unique_ptr<store::WholeFileCheck> wholeFileCheck;
    if (readEveryPage && !database->isServer()) {
        wholeFileCheck = std::make_unique<store::WholeFileCheck>(database->path());
        store::Database &file = *database;
        QObject::connect(wholeFileCheck.get(), &store::WholeFileCheck::finished, &main,
                         [&file, &opening](const QString &fault) {
                             qCInfo(startLog, "every page read %lld ms after the start: %s",
                                    static_cast<long long>(opening.elapsed()), fault.isEmpty() ? "sound" : "damaged");
                             if (fault.isEmpty())
                                 return;
                             file.refuseWrites(store::damagedWritesRefusedText());
                             platform::showMessage(store::damagedFileFoundText(file.path(), fault),
                                                   QStringLiteral("Database beschadigd"),
                                                   platform::MessageIcon::Critical);
                         });
        wholeFileCheck->start();
    }
    closeWhenAsked(main, closeRequests, application);
    if (closeRequests.requested())
        return 0;   // closed already; the event loop would wait for nothing
    return application.exec();
}

} // namespace app
