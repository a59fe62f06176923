/*
 * Copies a whole store between the program folder and a club database, in the direction the option
 * names. The arguments are checked first, then both databases are opened, and only then does the
 * copy run. Every refusal writes one message to err and gives 1, so a caller can tell it from -1,
 * where the program goes on as usual.
 */
#include "app/clubtransfer.h"

#include "app/programfolder.h"
#include "store/database.h"
#include "store/serveraddress.h"
#include "store/storecopy.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace app {

int runClubTransfer(const QStringList &arguments, const QString &folder, QTextStream &out, QTextStream &err)
{
    const QString toClub = optionValue(arguments, QStringLiteral("naar-club"));
    const QString fromClub = optionValue(arguments, QStringLiteral("van-club"));
    // The bare option names are looked for as well, so "--naar-club" without an address is
    // answered with a refusal instead of being passed over.
    const bool wanted = arguments.contains(QStringLiteral("--naar-club")) || arguments.contains(QStringLiteral("--van-club"))
                        || !toClub.isEmpty() || !fromClub.isEmpty();
    if (!wanted)
        return -1;
    auto refuse = [&err](const QString &message) {
        err << message << Qt::endl;
        return 1;
    };
    // Equal emptiness covers both wrong cases at once: two addresses, or none.
    if (toClub.isEmpty() == fromClub.isEmpty())
        return refuse(QStringLiteral("Geef precies één van --naar-club ADRES en --van-club ADRES, met het adres van "
                                     "de clubdatabase (postgresql://gebruiker@server:5432/database)."));

    QString error;
    store::ServerAddress address;
    if (!store::ServerAddress::parse(toClub.isEmpty() ? fromClub : toClub, &address, &error))
        return refuse(error);
    const QString localFile = QDir(folder).filePath(store::DatabaseFileName);
    // Only a copy to the club needs the local file beforehand; for "--van-club" it may be missing.
    if (!toClub.isEmpty() && !QFileInfo::exists(localFile))
        return refuse(QStringLiteral("In de programmamap %1 staat geen database %2; er is niets gekopieerd.")
                          .arg(QDir::toNativeSeparators(folder), store::DatabaseFileName));

    // The server is opened first, so when it cannot be reached the local file has not been opened
    // yet.
    std::unique_ptr<store::Database> club = store::Database::openServer(address, &error);
    if (!club)
        return refuse(error);
    std::unique_ptr<store::Database> local = store::Database::open(localFile, &error);
    if (!local)
        return refuse(error);

    // The first argument is the source and the second the target; swapping them would turn the
    // copy round.
    const store::CopyReport report = toClub.isEmpty() ? store::copyStore(*club, *local)
                                                      : store::copyStore(*local, *club);
    if (!report.ok)
        return refuse(report.message);
    out << report.message << Qt::endl;
    return 0;
}

} // namespace app
