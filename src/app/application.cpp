#include "app/application.h"

#include "app/clubtransfer.h"

#include "app/frmMain.h"
#include "app/programcontext.h"
#include "app/programfolder.h"
#include "app/programlock.h"
#include "app/storechoice.h"
#include "app/webaddresses.h"
#include "platform/desktop_services.h"
#include "platform/espeakspeech.h"
#include "platform/keyboardconventions.h"
#include "platform/messages.h"
#include "platform/toolkittranslation.h"
#include "store/accessimport.h"
#include "store/database.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QProgressDialog>
#include <QTextStream>

namespace app {

namespace {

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
    // Not while the program itself works on the folder.
    ProgramFolderLock lock(folder);
    if (!lock.acquire(&error)) {
        err << error << Qt::endl;
        return 1;
    }
    return runClubTransfer(QCoreApplication::arguments(), folder, out, err);
}

} // namespace

int runApplication(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--naar-club") || argument.startsWith("--van-club"))
            return runClubTransferOnly(argc, argv);
    }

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

    auto refuse = [](const QString &message) {
        platform::showMessage(message, QStringLiteral("Netvoerder kan niet starten"), platform::MessageIcon::Critical);
        return 1;
    };

    QString error;
    const QString folder = resolveProgramFolder(QApplication::arguments(), QApplication::applicationDirPath(), &error);
    if (folder.isEmpty())
        return refuse(error);

    ProgramFolderLock lock(folder);
    if (!lock.acquire(&error))
        return refuse(error);

    if (!importAccessWhenNeeded(folder))
        return 1;

    // After a run that was killed or crashed every page is read once; otherwise
    // the start stays as quick for a large directory as for a small one.
    std::unique_ptr<store::Database> database = openChosenStore(
        QApplication::arguments(), folder, &error,
        lock.previousRunEndedUncleanly() ? store::Database::Check::EveryPage : store::Database::Check::Layout);
    if (!database)
        return error.isEmpty() ? 1 : refuse(error);

    setWebAddresses(loadWebAddresses(folder));
    ProgramContext context{folder, SettingsFiles(folder), *database};
    // Its thread and the sound device start only when something is said.
    platform::EspeakSpeech speech;
    platform::setSpeech(&speech);
    frmMain main(context);
    main.show();
    return application.exec();
}

} // namespace app
