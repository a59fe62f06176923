/*
 * Tells the user which club database the program works with. clubIndicatorText makes the line, and
 * addClubIndicator turns it into a label; an empty line, given when the database is not on a
 * server, means no label is made.
 */
#include "app/clubindicator.h"

#include "platform/twips.h"
#include "store/database.h"

#include <QLabel>
#include <QRect>

namespace app {

QString clubIndicatorText(const store::Database &database)
{
    if (!database.isServer())
        return QString();
    const store::ServerAddress &address = database.serverAddress();
    // A host that starts with a slash is the folder of a local socket, not a machine name, so
    // "/var/run/postgresql" is shown as "deze computer".
    const QString host = address.host.startsWith(QLatin1Char('/')) ? QStringLiteral("deze computer") : address.host;
    return QStringLiteral("Clubdatabase %1 op %2").arg(address.databaseName, host);
}

QLabel *addClubIndicator(QWidget *parent, const QRect &place, const store::Database &database)
{
    const QString text = clubIndicatorText(database);
    if (text.isEmpty())
        return nullptr;
    // The parent owns the label and deletes it; the caller only borrows the pointer.
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblClubDatabase"));
    label->setGeometry(place);
    label->setFont(platform::verdana(7));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);   // a long server name goes on; the tool tip holds all of it
    label->setText(text);
    label->setToolTip(QStringLiteral("De rondes en de HAM-lijst staan in de clubdatabase %1")
                          .arg(database.serverAddress().shown()));
    label->show();
    return label;
}

} // namespace app
