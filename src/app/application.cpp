#include "app/application.h"

#include "app/frmMain.h"
#include "app/programcontext.h"
#include "app/programfolder.h"
#include "app/webaddresses.h"
#include "platform/desktop_services.h"
#include "platform/messages.h"
#include "store/database.h"

#include <QApplication>
#include <QDir>

namespace app {

int runApplication(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("netvoerder"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setQuitOnLastWindowClosed(true);
    platform::installDesktopServices();

    auto refuse = [](const QString &message) {
        platform::showMessage(message, QStringLiteral("Netvoerder kan niet starten"), platform::MessageIcon::Critical);
        return 1;
    };

    QString error;
    const QString folder = resolveProgramFolder(QApplication::arguments(), QApplication::applicationDirPath(), &error);
    if (folder.isEmpty())
        return refuse(error);

    std::unique_ptr<store::Database> database =
        store::Database::open(QDir(folder).filePath(store::DatabaseFileName), &error);
    if (!database)
        return refuse(error);

    setWebAddresses(loadWebAddresses(folder));
    ProgramContext context{folder, SettingsFiles(folder), *database};
    frmMain main(context);
    main.show();
    return application.exec();
}

} // namespace app
