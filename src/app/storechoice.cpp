#include "app/storechoice.h"

#include "app/programfolder.h"
#include "app/settingsfiles.h"
#include "platform/messages.h"
#include "store/serveraddress.h"

#include <QDir>

namespace app {

QString chosenClubAddress(const QStringList &arguments, const QString &folder)
{
    const QString option = optionValue(arguments, QStringLiteral("database"));
    if (!option.trimmed().isEmpty())
        return option.trimmed();
    return readSettingsLine(QDir(folder).filePath(ClubDatabaseFile)).trimmed();
}

std::unique_ptr<store::Database> openChosenStore(const QStringList &arguments, const QString &folder,
                                                 QString *error, store::Database::Check check)
{
    const QString localFile = QDir(folder).filePath(store::DatabaseFileName);
    const QString address = chosenClubAddress(arguments, folder);
    if (address.isEmpty())
        return store::Database::open(localFile, error, check);

    store::ServerAddress server;
    std::unique_ptr<store::Database> club;
    QString reason;
    if (store::ServerAddress::parse(address, &server, &reason))
        club = store::Database::openServer(server, &reason);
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
