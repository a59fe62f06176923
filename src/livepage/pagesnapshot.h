#pragma once

#include "round/roundvalue.h"

#include <QByteArray>
#include <QString>

namespace livepage {

// What the live page shows of the net: the header and the stations of the
// round as the sheet shows them, nothing more. The remark column, the
// check-in times and everything the HAM-lijst holds beyond name and place
// (address, postcode, telephone, e-mail) never leave the program.
struct PageHeader {
    bool running = false;    // a round of this run (or of the seat followed) is on the sheet
    bool ended = false;      // a round ran before and has ended since
    bool following = false;  // this seat follows another seat's net
    int number = 0;          // the round's number; 0 when unknown
    QString frequency;       // the station fields "Frequentie" and the band beside it
    QString band;
};

// The page's state as one JSON object (UTF-8), the data line of one event:
//   {"seq":n,"at":ms,"running":bool,"ended":bool,"following":bool,"number":n,
//    "date":..,"controllerCall":..,"controllerName":..,"frequency":..,"band":..,
//    "active":slot or 0,"stations":[{"slot":n,"call":..,"name":..,"qth":..,
//    "km":..,"turns":n,"away":bool,"listening":bool}]}
// seq counts the states sent in this run, at is the moment (ms since the
// epoch, UTC) the change happened in the program. Only slots with a call
// are listed, in slot order. Texts go out as JSON strings; the page puts them
// in as text, never as markup. Without a running round only seq, at,
// running, ended and following are filled.
QByteArray snapshotJson(const ronde::RoundValue &round, const PageHeader &header, qint64 seq, qint64 atMs);

// One Server-Sent Event: "id: seq", "event: name" and the data on one line
// (JSON holds no line break), ended by an empty line.
QByteArray serverSentEvent(const QByteArray &name, qint64 id, const QByteArray &data);

} // namespace livepage
