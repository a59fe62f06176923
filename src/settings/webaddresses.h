#pragma once

#include "settings/callbooksetup.h"

#include <QString>

namespace settings {

// The base web addresses the program opens, kept in the file "webadressen"
// in the program folder as lines "Name=address". The file is written with
// these defaults when it is missing; a name missing from it keeps its default.
struct WebAddresses {
    QString callPageAddress = QStringLiteral("https://www.qrz.com/db/");
    QString mapPageAddress = QStringLiteral("https://www.google.com/maps/place/");
    QString gridLookupAddress = QStringLiteral("https://www.levinecentral.com/ham/grid_square.php?Address=");
    QString gridHelpAddress = QStringLiteral("https://www.levinecentral.com/ham/grid_square.php");
    QString messengerWebAddress = QStringLiteral("https://web.whatsapp.com/");
    QString meetingRoomAddress = QStringLiteral("https://meet.jit.si/NetvoerderRonde");
    // The online callbooks' XML interfaces (only the program itself reads them).
    QString hamQthAddress = QStringLiteral("https://www.hamqth.com/xml.php");
    QString qrzXmlAddress = QStringLiteral("https://xmldata.qrz.com/xml/current/");
};

inline const QString WebAddressesFileName = QStringLiteral("webadressen");

WebAddresses readWebAddresses(const QString &folder);
bool writeWebAddresses(const QString &folder, const WebAddresses &addresses);
// Reads the file, first writing the defaults when it does not exist.
WebAddresses loadWebAddresses(const QString &folder);

// The name in the file of the setting that holds this address ("CallPageAddress"),
// or empty when none of the running program's settings holds it.
QString settingNameOf(const QString &address);

// The XML interface of a callbook service; empty for none.
QString callbookAddress(CallbookService service, const WebAddresses &addresses);

// The addresses of the running program.
const WebAddresses &webAddresses();
void setWebAddresses(const WebAddresses &addresses);

} // namespace settings
