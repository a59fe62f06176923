/*
 * Reads the command line and writes the help text, both from the one list in commandOptions.
 * addOptions teaches that list and the toolkit's options to a parser; parseCommandLine uses it to
 * decide whether to run, show help, show the version or refuse, and commandLineValue uses it to
 * fetch one value. A command line must pass parseCommandLine first, because commandLineValue
 * ignores parse errors.
 */
#include "app/commandline.h"

#include "version.h"

#include <QCommandLineParser>

namespace app {

namespace {

// Options the windowing toolkit reads itself; they are passed on untouched.
const QStringList ToolkitOptionsWithValue = {
    QStringLiteral("platform"),    QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),      QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"), QStringLiteral("session"),           QStringLiteral("style"),
    QStringLiteral("stylesheet"),  QStringLiteral("display"),            QStringLiteral("geometry"),
    QStringLiteral("title"),       QStringLiteral("name"),
};
// Kept apart from the options with a value: a switch listed there would swallow the argument after
// it.
const QStringList ToolkitSwitches = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                     QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync")};

// "h" is shown as "-h" and "map" as "--map".
QString shownName(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Gives "-h, --help" for a switch and "--map MAP" for an option with a value.
QString optionHeading(const CommandOption &option)
{
    QStringList names;
    for (const QString &name : option.names)
        names << shownName(name);
    QString heading = names.join(QStringLiteral(", "));
    if (!option.valueName.isEmpty())
        heading += QLatin1Char(' ') + option.valueName;
    return heading;
}

// Breaks a text into lines of at most width characters.
QStringList wrapped(const QString &text, int width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 counts the space before the word: at width 55 a line of 50 characters still takes
        // a word of 4, but not one of 5. A word longer than width is not cut; it gets a line of
        // its own.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// Knows the program's own options only, so a toolkit option gives null. The pointer leads into the
// static list and stays valid while the program runs.
const CommandOption *optionNamed(const QString &name)
{
    for (const CommandOption &option : commandOptions())
        if (option.names.contains(name))
            return &option;
    return nullptr;
}

} // namespace

const QList<CommandOption> &commandOptions()
{
    // Built once, at the first call. Names must stay unique, also against the toolkit's lists,
    // since all of them go into one parser.
    static const QList<CommandOption> options = {
        {{QStringLiteral("h"), QStringLiteral("help")}, QString(), QStringLiteral("Toont deze hulp en stopt.")},
        {{QStringLiteral("v"), QStringLiteral("version")}, QString(),
         QStringLiteral("Toont het versienummer en stopt.")},
        {{QStringLiteral("map")}, QStringLiteral("MAP"),
         QStringLiteral("Gebruikt MAP als programmamap: de map met de database en de instellingsbestanden. Zonder "
                        "deze optie is dat de map van het programma als daar netvoerderbase.mdb of een bestand "
                        "portable staat, anders ~/.local/share/netvoerder.")},
        {{QStringLiteral("database")}, QStringLiteral("ADRES"),
         QStringLiteral("Werkt met de clubdatabase op ADRES (postgresql://gebruiker@server:5432/database) in plaats "
                        "van de eigen database; gaat voor het bestand database in de programmamap. Het wachtwoord "
                        "staat in ~/.pgpass, nooit op de opdrachtregel.")},
        {{QStringLiteral("importeer")}, QStringLiteral("BESTAND"),
         QStringLiteral("Neemt de oude Access-database BESTAND over in een programmamap zonder database. Het "
                        "Access-bestand wordt alleen gelezen.")},
        {{QStringLiteral("naar-club")}, QStringLiteral("ADRES"),
         QStringLiteral("Kopieert de eigen database van de programmamap naar de lege clubdatabase op ADRES en "
                        "stopt, zonder venster.")},
        {{QStringLiteral("van-club")}, QStringLiteral("ADRES"),
         QStringLiteral("Kopieert de clubdatabase op ADRES naar de programmamap, die nog geen gegevens mag hebben, "
                        "en stopt, zonder venster.")},
    };
    return options;
}

QString usageText()
{
    constexpr int HeadingWidth = 22;
    constexpr int LineWidth = 79;
    QString text = QStringLiteral("Gebruik: netvoerder [OPTIES]\n\n"
                                  "Logboek voor de netvoerder van een amateurradio-ronde.\n\n"
                                  "Opties:\n");
    for (const CommandOption &option : commandOptions()) {
        const QString heading = QStringLiteral("  ") + optionHeading(option);
        // The descriptions get 79 - 22 - 2 = 55 characters a line and start after 24 columns.
        const QStringList lines = wrapped(option.description, LineWidth - HeadingWidth - 2);
        const QString indent(HeadingWidth + 2, QLatin1Char(' '));
        // "  --importeer BESTAND" is 21 characters and shares its line with the description; a
        // heading of 22 or more gets a line to itself. value(0) gives an empty text when there is
        // no description, where at(0) would be out of range.
        if (heading.size() < HeadingWidth)
            text += heading.leftJustified(HeadingWidth + 2) + lines.value(0) + QLatin1Char('\n');
        else
            text += heading + QLatin1Char('\n') + indent + lines.value(0) + QLatin1Char('\n');
        for (int i = 1; i < lines.size(); ++i)
            text += indent + lines.at(i) + QLatin1Char('\n');
    }
    return text;
}

QString versionText()
{
    return QStringLiteral("netvoerder %1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
}

namespace {

// A parser that knows every option of the program and of the toolkit.
void addOptions(QCommandLineParser &parser)
{
    // "-map" and "--map" alike, and the toolkit's "-platform xcb" as one option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The value's name decides whether the parser expects a value: "map" has MAP and takes one,
    // "help" has none and is a switch.
    for (const CommandOption &option : commandOptions())
        parser.addOption(option.valueName.isEmpty() ? QCommandLineOption(option.names)
                                                    : QCommandLineOption(option.names, option.description,
                                                                         option.valueName));
    // The "x" only marks that a value follows; it is never shown, as the help comes from
    // usageText.
    for (const QString &name : ToolkitOptionsWithValue)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("x")));
    for (const QString &name : ToolkitSwitches)
        parser.addOption(QCommandLineOption(name));
}

} // namespace

// Parses afresh at each call and keeps nothing. When an option is given twice, the last value
// counts.
QString commandLineValue(const QStringList &arguments, const QString &name)
{
    QCommandLineParser parser;
    addOptions(parser);
    parser.parse(arguments);   // a refused command line never gets this far
    return parser.value(name);
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    CommandLine result;
    const QString helpHint = QStringLiteral("\n'netvoerder --help' toont alle opties.");
    // parse, unlike process, neither prints nor ends the program, so the caller decides what to do
    // with the result. A parse error goes before everything else: "--help" beside an unknown
    // option is still refused.
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::Refuse;
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            result.message = QStringLiteral("Onbekende optie: %1.").arg(shownName(unknown.first())) + helpHint;
            return result;
        }
        // The other refusals: a value missing after the last option, or one
        // given to a switch ("--help=x").
        for (const QString &argument : arguments.mid(1)) {
            // Cuts "--help=x" down to "help" and "-h=x" to "h". A plain argument loses its first
            // character here, but the test for a leading dash below rules it out.
            const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
            const CommandOption *option = optionNamed(name);
            if (argument.startsWith(QLatin1Char('-')) && argument.contains(QLatin1Char('=')) && option
                && option->valueName.isEmpty()) {
                result.message = QStringLiteral("De optie %1 neemt geen waarde.").arg(shownName(name)) + helpHint;
                return result;
            }
        }
        // An option lacks its value only when nothing follows it, so the last argument is the one
        // to name: "--map" at the end gives the heading "--map MAP" as the example. For a toolkit
        // option, which optionNamed does not know, the parser's own error text is used.
        const QString last = arguments.value(arguments.size() - 1);
        const QString lastName = last.mid(last.startsWith(QLatin1String("--")) ? 2 : 1);
        const CommandOption *option = optionNamed(lastName);
        result.message = option ? QStringLiteral("Bij de optie %1 hoort een waarde: %2.")
                                      .arg(shownName(lastName), optionHeading(*option))
                                : QStringLiteral("De opdrachtregel klopt niet (%1).").arg(parser.errorText().trimmed());
        result.message += helpHint;
        return result;
    }
    // The order sets the priority: help goes before version, and both before the complaint about
    // loose arguments. When none applies, the action stays Run and the message empty.
    if (parser.isSet(QStringLiteral("help")))
        result.action = CommandLine::Action::Help;
    else if (parser.isSet(QStringLiteral("version")))
        result.action = CommandLine::Action::Version;
    else if (!parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::Refuse;
        result.message = QStringLiteral("Netvoerder neemt geen losse argumenten, alleen opties: %1.")
                             .arg(parser.positionalArguments().join(QStringLiteral(" ")))
                         + helpHint;
    }
    return result;
}

} // namespace app
