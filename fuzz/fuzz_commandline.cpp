// Any arguments (separated by NUL bytes in the input) on the program's
// command line: run, help, version or a refusal that says why.
#include "app/commandline.h"
#include "app/programfolder.h"
#include "fuzzsupport.h"

NETVOERDER_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList arguments{QStringLiteral("netvoerder")};
    for (const QByteArray &part : fuzzing::bytes(data, size).split('\0'))
        arguments << QString::fromLocal8Bit(part);
    const app::CommandLine line = app::parseCommandLine(arguments);
    if (line.action == app::CommandLine::Action::Refuse && line.message.isEmpty())
        __builtin_trap();
    for (const app::CommandOption &option : app::commandOptions())
        for (const QString &name : option.names)
            app::commandLineValue(arguments, name);
    app::optionValue(arguments, QStringLiteral("map"));
    return 0;
}
