#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace app {

// One option of the program: its names (a single letter is a short name),
// the name of its value (empty for a switch) and what it does, in Dutch.
struct CommandOption {
    QStringList names;
    QString valueName;
    QString description;
};

// Every option the program takes, in the order the help text and the manual
// page list them. Both are made from this one list.
const QList<CommandOption> &commandOptions();

// The text of --help: how to call the program and every option.
QString usageText();

// "netvoerder 1.0.1".
QString versionText();

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    QString message;   // Refuse: why, in Dutch, with a pointer to --help
};

// Reads the arguments (the program's name first) before anything else runs:
// no display, no program folder. The toolkit's own window options
// (-platform, -style, -session ...) pass through to it.
CommandLine parseCommandLine(const QStringList &arguments);

// The value of the option name ("--name VALUE", "--name=VALUE" or
// "-name VALUE"); empty when it is not given.
QString commandLineValue(const QStringList &arguments, const QString &name);

// Exit code of a refused command line.
constexpr int CommandLineRefused = 2;

} // namespace app
