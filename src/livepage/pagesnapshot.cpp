/*
 * Builds the text that goes to the page in two independent steps: snapshotJson turns a round and
 * its header into compact JSON, and serverSentEvent wraps such data in the event stream's framing.
 * Neither keeps any state, so equal input gives equal bytes, which LivePageFeed relies on to spot
 * an unchanged round.
 */
#include "livepage/pagesnapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace livepage {

QByteArray snapshotJson(const ronde::RoundValue &round, const PageHeader &header, qint64 seq, qint64 atMs)
{
    // ended is cut off by running here, so a caller may leave header.ended set during a later
    // round.
    QJsonObject state{{QStringLiteral("seq"), seq},
                      {QStringLiteral("at"), atMs},
                      {QStringLiteral("running"), header.running},
                      {QStringLiteral("ended"), header.ended && !header.running},
                      {QStringLiteral("following"), header.following}};
    if (header.running) {
        state.insert(QStringLiteral("number"), header.number);
        state.insert(QStringLiteral("date"), round.date);
        state.insert(QStringLiteral("controllerCall"), round.controllerCall);
        state.insert(QStringLiteral("controllerName"), round.controllerName);
        state.insert(QStringLiteral("frequency"), header.frequency.trimmed());
        state.insert(QStringLiteral("band"), header.band.trimmed());
        QJsonArray stations;
        // Stays 0 when no row has the turn or when the active row is free, since free rows are
        // skipped before the test.
        int active = 0;
        for (int row = 0; row < ronde::SlotCount; ++row) {
            const ronde::Slot &slot = round.rows[static_cast<size_t>(row)];
            if (slot.isFree())
                continue;
            // Rows count from 0, the page from 1: activeRow 2 becomes 3. Skipped rows leave gaps
            // and do not renumber the rest.
            if (row == round.activeRow)
                active = row + 1;
            stations.append(QJsonObject{{QStringLiteral("slot"), row + 1},
                                        {QStringLiteral("call"), slot.call},
                                        {QStringLiteral("name"), slot.name},
                                        {QStringLiteral("qth"), slot.qth},
                                        {QStringLiteral("km"), slot.distance},
                                        {QStringLiteral("turns"), slot.turns},
                                        {QStringLiteral("away"), slot.away},
                                        {QStringLiteral("listening"), slot.listening}});
        }
        state.insert(QStringLiteral("active"), active);
        state.insert(QStringLiteral("stations"), stations);
    }
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

QByteArray serverSentEvent(const QByteArray &name, qint64 id, const QByteArray &data)
{
    QByteArray event;
    // The fixed text takes 21 bytes, which leaves 11 of the 32 for the digits of id; a longer id
    // just makes the array grow.
    event.reserve(data.size() + name.size() + 32);
    event += "id: " + QByteArray::number(id) + "\nevent: " + name + "\ndata: ";
    // Compact JSON has no line break; one in data would end the field early.
    QByteArray line = data;
    // A carriage return alone also ends a line in an event stream, so both characters are
    // replaced.
    line.replace('\r', ' ').replace('\n', ' ');
    event += line + "\n\n";
    return event;
}

} // namespace livepage
