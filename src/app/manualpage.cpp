/*
 * Builds the roff source in three pieces: a fixed head with the version filled in, an entry for
 * each command option, and a fixed tail. The version, option names and descriptions pass through
 * roff(), so their characters are not taken for markup. The fixed pieces carry their escapes
 * already and must not go through it again.
 */
#include "app/manualpage.h"

#include "app/commandline.h"

namespace app {

namespace {

// Roff reads a leading dot or apostrophe as a request and a backslash as an
// escape; a hyphen in an option must stay a minus sign.
QString roff(QString text)
{
    // Backslashes go first. In the other order the backslash added before a hyphen would itself be
    // escaped, and "-" would end up as "\e-".
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    text.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // The zero-width "\&" keeps the dot or apostrophe from being the first thing on the line. Only
    // the start of the text is checked, so it should be a single line.
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

} // namespace

QString manualPage()
{
    QString page = QStringLiteral(
        ".TH NETVOERDER 1 \"\" \"%1\" \"Gebruikerscommando's\"\n"
        ".nh\n"
        ".SH NAAM\n"
        "netvoerder \\- logboek voor de netvoerder van een amateurradio\\-ronde\n"
        ".SH OVERZICHT\n"
        ".B netvoerder\n"
        "[\\fIOPTIES\\fR]\n"
        ".SH BESCHRIJVING\n"
        "Netvoerder houdt het rondeblad van een amateurradio\\-ronde bij: de stations die inchecken, hun beurten, "
        "weg\\- en luistermarkeringen en de geplande duur, met een HAM\\-lijst van stations, notities, afdrukken en "
        "PDF\\-export. Alle rondes blijven bewaard.\n"
        ".PP\n"
        "De gegevens staan in de programmamap, standaard\n"
        ".IR ~/.local/share/netvoerder .\n"
        "De handleiding staat in\n"
        ".IR /usr/share/doc/netvoerder/handleiding.md .\n"
        ".SH OPTIES\n").arg(roff(versionText()));
    for (const CommandOption &option : commandOptions()) {
        QStringList names;
        // One-letter names get one dash, longer ones two: h and help become a bold "-h, --help",
        // each dash escaped.
        for (const QString &name : option.names)
            names << QStringLiteral("\\fB%1\\fR").arg(roff((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name));
        page += QStringLiteral(".TP\n") + names.join(QStringLiteral(", "));
        if (!option.valueName.isEmpty())
            page += QStringLiteral(" \\fI%1\\fR").arg(option.valueName);
        // The description starts a line of its own, which is where a leading dot would count as a
        // request.
        page += QLatin1Char('\n') + roff(option.description) + QLatin1Char('\n');
    }
    page += QStringLiteral(
        ".SH AFSLUITSTATUS\n"
        "0 na een gewone afsluiting, ook na SIGTERM, SIGINT of SIGHUP (de ronde wordt dan eerst opgeslagen); "
        "1 als het programma niet kan starten; 2 bij een onjuiste opdrachtregel.\n"
        ".SH BESTANDEN\n"
        ".TP\n"
        ".I ~/.local/share/netvoerder/netvoerderbase.mdb\n"
        "de database (een SQLite\\-bestand) met rondes, stations en notities\n"
        ".TP\n"
        ".I ~/.local/share/netvoerder/netvoerder.lock\n"
        "het slot: er draait een Netvoerder op deze map\n");
    return page;
}

} // namespace app
