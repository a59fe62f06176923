#pragma once

#include <QString>

namespace output {

// Who made the program, as printed under the round list and in the tips.
inline const QString MakerMark = QStringLiteral("Gemaakt met Netvoerder, het logboek voor de radioronde \u00a9 ");
inline const QString MakerContactAddress = QStringLiteral("netvoerder-ontwikkelaars@lists.example");
inline const QString MakerSignature = QStringLiteral("De makers van Netvoerder");

} // namespace output
