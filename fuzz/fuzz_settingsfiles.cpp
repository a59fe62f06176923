// Any bytes in place of each settings file of the program folder: every
// value the program reads from them, and the code page they are read in.
#include "fuzzsupport.h"
#include "app/storechoice.h"
#include "settings/codepage.h"
#include "store/serveraddress.h"
#include "settings/settingsfiles.h"

NETVOERDER_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = fuzzing::bytes(data, size);
    const QString dir = fuzzing::freshFolder();
    const settings::SettingsFiles files(dir);
    for (const QString &name : {QStringLiteral("stem"), QStringLiteral("rondetijd"), QStringLiteral("basis"),
                                QStringLiteral("flag"), QStringLiteral("prtcall"), QStringLiteral("modus"),
                                settings::SpeechSettingsFileName, QStringLiteral("database")})
        fuzzing::writeFile(files.path(name), content);
    files.speechMark();
    settings::leadingNumber(files.plannedTime());
    files.stationFields();
    files.flag();
    files.partialCallAtStart();
    files.netMode();
    files.speechSettings();
    bool ok = false;
    const QStringList lines = settings::readSettingsLines(files.path(QStringLiteral("basis")), &ok);
    if (!ok && !lines.isEmpty())
        __builtin_trap();   // a file not read gives no lines
    for (const QString &line : lines)
        settings::leadingNumber(line);
    settings::decodeUtf8OrWindows1252(content);
    // The file that points the program at a club database, read as at the start.
    const QString club = app::chosenClubAddress({QStringLiteral("netvoerder")}, dir);
    store::ServerAddress address;
    QString error;
    if (!club.isEmpty() && !store::ServerAddress::parse(club, &address, &error) && error.isEmpty())
        __builtin_trap();
    return 0;
}
