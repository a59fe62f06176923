/*
 * Loads and saves the web addresses as "Name=address" lines and holds the set the running program
 * uses. One table, fields(), pairs each file name with its struct member and drives reading,
 * writing and the reverse lookup. Loading only returns a set; it takes effect for webAddresses()
 * and settingNameOf() once passed to setWebAddresses().
 */
#include "settings/webaddresses.h"

#include "settings/codepage.h"
#include "platform/checkedfile.h"
#include "platform/regularfile.h"
#include "settings/settingsfiles.h"

#include <QDir>
#include <QFile>
#include <utility>
#include <vector>

namespace settings {

namespace {

// A new address needs a row here as well as a member, or it is neither read nor written. The row
// order is also the order of the lines in the file.
std::vector<std::pair<QString, QString WebAddresses::*>> fields()
{
    return {
        {QStringLiteral("CallPageAddress"), &WebAddresses::callPageAddress},
        {QStringLiteral("MapPageAddress"), &WebAddresses::mapPageAddress},
        {QStringLiteral("GridLookupAddress"), &WebAddresses::gridLookupAddress},
        {QStringLiteral("GridHelpAddress"), &WebAddresses::gridHelpAddress},
        {QStringLiteral("MessengerWebAddress"), &WebAddresses::messengerWebAddress},
        {QStringLiteral("MeetingRoomAddress"), &WebAddresses::meetingRoomAddress},
        {QStringLiteral("HamQthAddress"), &WebAddresses::hamQthAddress},
        {QStringLiteral("QrzXmlAddress"), &WebAddresses::qrzXmlAddress},
    };
}

WebAddresses &current()
{
    // Created with the default addresses on first use, so webAddresses() is valid before anything
    // is set.
    static WebAddresses addresses;
    return addresses;
}

} // namespace

WebAddresses readWebAddresses(const QString &folder)
{
    WebAddresses addresses;
    const auto known = fields();
    platform::ReadOutcome outcome;
    const QByteArray bytes = platform::readRegularFile(QDir(folder).filePath(WebAddressesFileName),
                                                       MaxSettingsFileSize, &outcome);
    if (outcome != platform::ReadOutcome::Read)
        return addresses;
    // Written as UTF-8; an older file, or one saved by a Windows editor, may
    // still be in Windows-1252.
    const QString text = decodeUtf8OrWindows1252(bytes);
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips comments, lines without "=" (index -1) and lines with nothing before it (index 0).
        if (line.startsWith(QLatin1Char('#')) || equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed();
        // Only the first "=" separates, so an address that itself ends in "?Address=" is kept
        // whole.
        const QString value = line.mid(equals + 1).trimmed();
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
    const QByteArray bytes = lines.join(QStringLiteral("\r\n")).toUtf8() + QByteArrayLiteral("\r\n");
    return platform::writeFileWhole(QDir(folder).filePath(WebAddressesFileName), bytes);
}

WebAddresses loadWebAddresses(const QString &folder)
{
    // A failed write is not fatal here: the read below then finds no file and returns the
    // defaults.
    if (!QFile::exists(QDir(folder).filePath(WebAddressesFileName)))
        writeWebAddresses(folder, WebAddresses());
    return readWebAddresses(folder);
}

QString settingNameOf(const QString &address)
{
    for (const auto &[key, member] : fields())
        if (current().*member == address)
            return key;
    return QString();
}

QString callbookAddress(CallbookService service, const WebAddresses &addresses)
{
    switch (service) {
    case CallbookService::HamQth: return addresses.hamQthAddress;
    case CallbookService::Qrz: return addresses.qrzXmlAddress;
    case CallbookService::None: break;
    }
    return QString();
}

const WebAddresses &webAddresses() { return current(); }
// Assigns into the same object, so references obtained from webAddresses() see the new values.
void setWebAddresses(const WebAddresses &addresses) { current() = addresses; }

} // namespace settings
