#pragma once

#include <QString>

namespace ronde {

// What the program says aloud during a net, in Dutch and short: a
// controller who cannot watch the screen hears what happened.

// A call as spoken on the air: letters in the international spelling
// alphabet, digits in Dutch, "/" as "stroke" (the word of the international
// exchange that Dutch amateurs use for portable and mobile suffixes), words
// separated by blanks. Letters are read in upper case; blanks are skipped;
// any other character is said as it is.
// "PA3NCS" gives "Papa Alfa drie November Charlie Sierra".
QString spelledCall(const QString &call);

// The letters after the last digit of a call's own part, the part a
// controller calls a station by: "PA3NCS" gives "NCS", "PE1ZZZ/P" "ZZZ",
// "DL/PA3ABC" "ABC". Empty for a call without digit or without letters after it.
QString callSuffix(const QString &call);

// How fully a check-in is said. When check-ins pile up the announcer says
// less (the end of the call and the name are what a controller needs most).
enum class CheckInForm {
    Full,            // "Papa Alfa drie Alfa Bravo Charlie, Jan"
    SuffixAndName,   // "Alfa Bravo Charlie, Jan"
    Suffix,          // "Alfa Bravo Charlie"
};

// A station checked in: its spelled call (or only its suffix), then its name
// when it has one and the form keeps it. A call without a suffix is always
// said whole.
QString checkInAnnouncement(const QString &call, const QString &name, CheckInForm form = CheckInForm::Full);
// A station was given the turn: "Beurt", its spelled call and its name.
QString turnAnnouncement(const QString &call, const QString &name);

// The end of a check-in of a station there for the first time:
// ", voor het eerst in de ronde".
QString firstTimeEnding();

QString speechOnAnnouncement();            // "Spraak aan"
QString fiveMinutesLeftAnnouncement();     // "Nog vijf minuten"
QString plannedTimeUpAnnouncement();       // "De geplande tijd is om"
QString roundNotSavedAnnouncement();       // "Ronde nog niet opgeslagen"

} // namespace ronde
