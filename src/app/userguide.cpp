/*
 * Looks for the guide in two fixed places and hands the first one found to the desktop to open.
 * Both failures, no guide and no program that opens it, end in a message box, so the caller gets
 * no result to check.
 */
#include "app/userguide.h"

#include "platform/messages.h"
#include "platform/services.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace app {

QString userGuidePath(const QString &executableFolder)
{
    const QDir exe(executableFolder);
    // The order decides: an installed guide goes before the one in the source tree. From /usr/bin
    // the first path leads to /usr/share/doc/netvoerder/handleiding.md.
    const QStringList candidates = {
        exe.filePath(QStringLiteral("../share/doc/netvoerder/handleiding.md")),
        QString::fromUtf8(NETVOERDER_SOURCE_DIR) + QStringLiteral("/docs/handleiding.md"),
    };
    // isFile passes over a folder of that name. The canonical path has the ".." and any symbolic
    // links resolved, so messages show the real place.
    for (const QString &path : candidates)
        if (QFileInfo(path).isFile())
            return QFileInfo(path).canonicalFilePath();
    return QString();
}

void openUserGuide(const QString &executableFolder)
{
    const QString title = QStringLiteral("Handleiding");
    const QString path = userGuidePath(executableFolder);
    if (path.isEmpty()) {
        platform::showMessage(QStringLiteral("De handleiding is niet gevonden. Na installatie staat ze in "
                                             "/usr/share/doc/netvoerder/handleiding.md."),
                              title, platform::MessageIcon::Exclamation);
        return;
    }
    if (!platform::webOpener().open(QUrl::fromLocalFile(path)))
        platform::showMessage(QStringLiteral("De handleiding %1 kon niet worden geopend: er is geen webbrowser of "
                                             "ander programma gevonden dat haar opent.")
                                  .arg(QDir::toNativeSeparators(path)),
                              title, platform::MessageIcon::Exclamation);
}

} // namespace app
