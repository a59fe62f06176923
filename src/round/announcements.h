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

// A station checked in: its spelled call, then its name when it has one.
QString checkInAnnouncement(const QString &call, const QString &name);
// A station was given the turn: "Beurt", its spelled call and its name.
QString turnAnnouncement(const QString &call, const QString &name);

QString speechOnAnnouncement();            // "Spraak aan"
QString fiveMinutesLeftAnnouncement();     // "Nog vijf minuten"
QString plannedTimeUpAnnouncement();       // "De geplande tijd is om"
QString roundNotSavedAnnouncement();       // "Ronde nog niet opgeslagen"

} // namespace ronde
