/*
 * Names the files of a program folder and checks that nothing else stands in their place. The
 * check walks the same list that callers can ask for, so a file left out of it is never checked.
 */
#include "app/folderfiles.h"

#include "app/programlock.h"
#include "app/storechoice.h"
#include "output/rememberedprinter.h"
#include "platform/regularfile.h"
#include "round/roundjournal.h"
#include "settings/callbooksetup.h"
#include "settings/livepagesettings.h"
#include "settings/settingsfiles.h"
#include "settings/webaddresses.h"
#include "store/database.h"

#include <QDir>

namespace app {

QStringList programFolderFileNames()
{
    // Bare names, joined to a folder by the caller. Those written out here must be kept in step by
    // hand with the code that opens them.
    return {
        store::DatabaseFileName,
        QStringLiteral("stem"),
        QStringLiteral("rondetijd"),
        QStringLiteral("basis"),
        QStringLiteral("flag"),
        QStringLiteral("prtcall"),
        QStringLiteral("modus"),
        settings::WebAddressesFileName,
        output::RememberedPrinterFileName,
        settings::SpeechSettingsFileName,
        ClubDatabaseFile,
        ronde::RoundJournal::FileName,
        settings::CallbookFileName,
        settings::LivePageFileName,
        ProgramLockFileName,
        QStringLiteral("QtProject.conf"),
    };
}

QString programFolderRefusal(const QString &folder)
{
    const QStringList names = programFolderFileNames();
    for (const QString &name : names) {
        // An empty message lets the name pass. List order decides which refusal is told: with both
        // "stem" and "flag" refused, only "stem" is reported.
        const QString message = platform::notRegularFileMessage(QDir(folder).filePath(name));
        if (!message.isEmpty())
            return message;
    }
    return QString();
}

} // namespace app
