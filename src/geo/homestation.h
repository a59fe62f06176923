#pragma once

#include <QString>

namespace geo {

inline const QString EmptyGridMessageText = QStringLiteral("De Grid locactie is nog niet ingevuld!");
inline const QString EmptyGridMessageTitle = QStringLiteral("Vul de Repeater/Netvoerder locatie Grid in");

// The grid box's normal form: trimmed, the first four characters in upper
// case followed by the last two in lower case ("jo32CD" gives "JO32cd").
// Texts of another length are rewritten the same way and simply stay
// invalid: "JO32c" gives "JO322c", "JO3" gives "JO3o3".
QString normalizeHomeGrid(const QString &text);

// What leaving the grid box does: the new text for the grid box and for
// locator 1 alike, and whether the empty-grid message must be shown: the
// box was empty or held only blanks. After the message the focus goes back
// into the grid box.
struct GridLeave {
    QString newGridText;
    bool showEmptyGridMessage = false;
};
GridLeave gridOnLeave(const QString &text);

// Shows the empty-grid message: error icon, OK button.
void showEmptyGridMessage();

// The unit box left empty becomes "Mhz"; anything else, blanks included,
// stays as typed.
QString bandOnLeave(const QString &text);

} // namespace geo
