/*
 * Keeps the program's web addresses as name=value lines in a settings file, and holds the set in
 * use for the whole process. One table links each name in the file to its member, and both reading
 * and writing go through it. Reading or loading only returns a set; it comes into use through
 * setWebAddresses.
 */
#include "app/webaddresses.h"

#include "app/settingsfiles.h"

#include <QDir>
#include <QFile>
#include <utility>
#include <vector>

namespace app {

namespace {

// A new address needs its member and a line here; reading and writing then follow.
std::vector<std::pair<QString, QString WebAddresses::*>> fields()
{
    return {
        {QStringLiteral("CallPageAddress"), &WebAddresses::callPageAddress},
        {QStringLiteral("MapPageAddress"), &WebAddresses::mapPageAddress},
        {QStringLiteral("GridLookupAddress"), &WebAddresses::gridLookupAddress},
        {QStringLiteral("GridHelpAddress"), &WebAddresses::gridHelpAddress},
        {QStringLiteral("MessengerWebAddress"), &WebAddresses::messengerWebAddress},
        {QStringLiteral("MeetingRoomAddress"), &WebAddresses::meetingRoomAddress},
    };
}

WebAddresses &current()
{
    static WebAddresses addresses;
    return addresses;
}

} // namespace

WebAddresses readWebAddresses(const QString &folder)
{
    WebAddresses addresses;
    const auto known = fields();
    for (const QString &line : readSettingsLines(QDir(folder).filePath(WebAddressesFileName))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A position of 0 means a line without a name, and -1 a line without an equals sign. Only
        // the first one splits: "MapPageAddress = a?b=c" gives the value "a?b=c".
        if (line.startsWith(QLatin1Char('#')) || equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // An unknown name or an empty value changes nothing, so the default stays. Of two lines
        // with the same name, the last one with a value wins.
        for (const auto &[key, member] : known)
            if (key.compare(name, Qt::CaseInsensitive) == 0 && !value.isEmpty())
                addresses.*member = value;
    }
    return addresses;
}

bool writeWebAddresses(const QString &folder, const WebAddresses &addresses)
{
    QStringList lines = {QStringLiteral("# Webadressen van Netvoerder. Alleen http- en https-adressen worden geopend.")};
    for (const auto &[key, member] : fields())
        lines << key + QLatin1Char('=') + addresses.*member;
    return writeSettingsLines(QDir(folder).filePath(WebAddressesFileName), lines);
}

WebAddresses loadWebAddresses(const QString &folder)
{
    // Only a missing file is written, so the user's own lines are kept. The result of the write
    // does not affect what is returned.
    if (!QFile::exists(QDir(folder).filePath(WebAddressesFileName)))
        writeWebAddresses(folder, WebAddresses());
    return readWebAddresses(folder);
}

const WebAddresses &webAddresses() { return current(); }
void setWebAddresses(const WebAddresses &addresses) { current() = addresses; }

} // namespace app
