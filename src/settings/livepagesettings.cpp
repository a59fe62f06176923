/*
 * Maps the lines of the live page's settings file to a LivePageSettings and back. Parsing starts
 * from the struct's defaults and replaces the address or port only with a valid value, so a
 * rejected line leaves the default standing and fills problem. An empty list, as from a file that
 * could not be read, gives the defaults without a problem.
 */
#include "settings/livepagesettings.h"

#include "settings/settingsfiles.h"

#include <QHostAddress>
#include <QStringList>

namespace settings {

LivePageSettings parseLivePageSettings(const QStringList &lines)
{
    LivePageSettings value;
    value.on = !lines.isEmpty() && lines.at(0).trimmed() == QLatin1String("aan");
    const QString address = lines.size() > 1 ? lines.at(1).trimmed() : QString();
    if (!address.isEmpty()) {
        QHostAddress parsed;
        // Only a numeric address parses; a host name such as "localhost" is refused, as nothing is
        // looked up.
        if (!parsed.setAddress(address)) {
            value.problem = QStringLiteral("Het adres \"%1\" op de tweede regel van het bestand %2 is geen adres van "
                                           "een computer. Zet er 127.0.0.1 (alleen deze computer) of 0.0.0.0 (het "
                                           "netwerk van deze computer) neer.")
                                .arg(address, LivePageFileName);
        } else {
            value.address = parsed.toString();
        }
    }
    const QString port = lines.size() > 2 ? lines.at(2).trimmed() : QString();
    if (!port.isEmpty()) {
        bool ok = false;
        const uint number = port.toUInt(&ok);
        // Checked on the wide type before the cast: 65536 would become 0 as a quint16.
        if (!ok || number < 1 || number > 65535) {
            if (value.problem.isEmpty())
                value.problem = QStringLiteral("De poort \"%1\" op de derde regel van het bestand %2 is geen getal "
                                               "van 1 tot en met 65535. Zet er bijvoorbeeld %3 neer.")
                                    .arg(port, LivePageFileName)
                                    .arg(DefaultLivePagePort);
        } else {
            value.port = static_cast<quint16>(number);
        }
    }
    return value;
}

LivePageSettings readLivePageSettings(const SettingsFiles &files)
{
    return parseLivePageSettings(readSettingsLines(files.path(LivePageFileName)));
}

bool writeLivePageSettings(const SettingsFiles &files, const LivePageSettings &value)
{
    return files.writeLines(LivePageFileName, {value.on ? QStringLiteral("aan") : QStringLiteral("uit"),
                                               value.address, QString::number(value.port)});
}

} // namespace settings
