/*
 * Fills a new folder with a small made-up club: a station directory, a few rounds, the notes and
 * the settings. The lists at the top are the only source of the data, and the rounds name their
 * participants by call alone, so stationOf looks up name and town when the sheets are written.
 * writeDemoFolder runs the steps in order and stops at the first that fails, handing back a Dutch
 * message, or an empty text when everything was written. The database comes before the settings
 * files, and a folder that already has one is left as it is.
 */
#include "demofolder.h"

#include "settings/settingsfiles.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace demo {

// The fields stand in the order of DemoStation: call, naam, qth, grid, byzonderheden, email. All
// are strings, so swapping two of them still compiles. A station without mail address has an empty
// QString in last place. Calls must be unique, because stationOf returns the first match, and each
// grid must be a valid locator.
QList<DemoStation> demoStations()
{
    return {
        {QStringLiteral("PA9MAR"), QStringLiteral("MARCO"), QStringLiteral("HOEVELAKEN"), QStringLiteral("JO22re"),
         QStringLiteral("Netvoerder van de dinsdagronde"), QStringLiteral("marco@example.org")},
        {QStringLiteral("PD9ANK"), QStringLiteral("ANKE"), QStringLiteral("AMERSFOORT"), QStringLiteral("JO22qd"),
         QStringLiteral("Zelfbouw J-pole op het dak"), QStringLiteral("anke@example.org")},
        {QStringLiteral("PA9BAS"), QStringLiteral("BAS"), QStringLiteral("UTRECHT"), QStringLiteral("JO22nc"),
         QStringLiteral("Mobiel, vaak vanuit de auto"), QString()},
        {QStringLiteral("PA9COR"), QStringLiteral("COR"), QStringLiteral("ZWOLLE"), QStringLiteral("JO32bm"),
         QStringLiteral("QSL via het bureau"), QStringLiteral("cor@example.org")},
        {QStringLiteral("PD9DIK"), QStringLiteral("DIRK"), QStringLiteral("ARNHEM"), QStringLiteral("JO21wx"),
         QStringLiteral("Nieuw in de hobby"), QString()},
        {QStringLiteral("PA9EVA"), QStringLiteral("EVA"), QStringLiteral("GRONINGEN"), QStringLiteral("JO33gf"),
         QStringLiteral("Beamantenne 7 elementen"), QStringLiteral("eva@example.org")},
        {QStringLiteral("PD9FER"), QStringLiteral("FERRY"), QStringLiteral("EINDHOVEN"), QStringLiteral("JO21rk"),
         QStringLiteral("Luistert meestal mee"), QString()},
        {QStringLiteral("PA9GER"), QStringLiteral("GERRIT"), QStringLiteral("APELDOORN"), QStringLiteral("JO22xf"),
         QStringLiteral("Penningmeester van de club"), QStringLiteral("gerrit@example.org")},
        {QStringLiteral("PD9HAN"), QStringLiteral("HANNEKE"), QStringLiteral("LEEUWARDEN"), QStringLiteral("JO23ve"),
         QStringLiteral("Portabel met een handheld"), QString()},
        {QStringLiteral("PA9IDO"), QStringLiteral("IDO"), QStringLiteral("DEN HAAG"), QStringLiteral("JO22db"),
         QStringLiteral("Contestliefhebber"), QStringLiteral("ido@example.org")},
        {QStringLiteral("PD9JOS"), QStringLiteral("JOSKE"), QStringLiteral("MAASTRICHT"), QStringLiteral("JO20uu"),
         QStringLiteral("Via de repeater"), QString()},
        {QStringLiteral("PA9KES"), QStringLiteral("KEES"), QStringLiteral("ALKMAAR"), QStringLiteral("JO22jp"),
         QStringLiteral("Oud-netvoerder"), QStringLiteral("kees@example.org")},
        {QStringLiteral("PD9LIA"), QStringLiteral("LIA"), QStringLiteral("DEVENTER"), QStringLiteral("JO32bg"),
         QStringLiteral("Morse-cursus gevolgd"), QString()},
    };
}

// The order of the participants decides their slot on the sheet, so moving one also moves the
// columns that test_demofolder.cpp reads. The third value is given only for a station that just
// listens; left out, it is false. Every call used here must also be in demoStations.
QList<DemoRound> demoRounds()
{
    // Opens each round, since writeRounds takes the round's own call and net controller from the
    // first participant.
    const DemoParticipant controller{DemoController, QStringLiteral("Netvoerder")};
    return {
        {QStringLiteral("dinsdag 07 januari 2025"),
         {controller,
          {QStringLiteral("PD9ANK"), QStringLiteral("Nieuwjaarswensen")},
          {QStringLiteral("PA9COR"), QStringLiteral("Antenne na de storm")},
          {QStringLiteral("PD9FER"), QString(), true},
          {QStringLiteral("PA9GER"), QStringLiteral("Contributie 2025")}}},
        {QStringLiteral("dinsdag 14 januari 2025"),
         {controller,
          {QStringLiteral("PA9BAS"), QStringLiteral("Mobiele opstelling")},
          {QStringLiteral("PD9ANK"), QStringLiteral("J-pole afgesteld")},
          {QStringLiteral("PA9EVA"), QStringLiteral("Verbinding met Zweden")},
          {QStringLiteral("PD9HAN"), QString()},
          {QStringLiteral("PA9KES"), QStringLiteral("Vossenjacht in maart")}}},
        {QStringLiteral("dinsdag 21 januari 2025"),
         {controller,
          {QStringLiteral("PA9IDO"), QStringLiteral("Contest van het weekend")},
          {QStringLiteral("PD9DIK"), QStringLiteral("Eerste verbinding op 2 m")},
          {QStringLiteral("PD9JOS"), QString(), true},
          {QStringLiteral("PD9LIA"), QStringLiteral("Morse-oefenavond")},
          {QStringLiteral("PA9COR"), QStringLiteral("Nieuwe coaxkabel")}}},
    };
}

// These calls must be in demoStations too, and the net controller must not be among them.
QStringList demoLiveCalls()
{
    return {QStringLiteral("PD9ANK"), QStringLiteral("PA9BAS"), QStringLiteral("PA9COR"), QStringLiteral("PD9DIK"),
            QStringLiteral("PA9EVA"), QStringLiteral("PD9FER"), QStringLiteral("PA9GER"), QStringLiteral("PD9HAN")};
}

namespace {

// Finds a station by its exact call. For an unknown call the result holds just that call and empty
// texts, so a typing error in a round would give a sheet line without name or town instead of a
// failure.
DemoStation stationOf(const QString &call)
{
    for (const DemoStation &station : demoStations())
        if (station.call == call)
            return station;
    return {call};
}

// Stores one directory record per station and gives up at the first one that is refused. Each
// record takes the same three steps: addNew, the values, then update, whose result tells whether
// it was stored.
bool writeStations(store::Database &db)
{
    store::RecordSet set(db, store::QrzTable, store::qrzColumns());
    if (!set.open())
        return false;
    for (const DemoStation &station : demoStations()) {
        set.addNew();
        set.setValue(QStringLiteral("call"), station.call);
        set.setValue(QStringLiteral("naam"), station.naam);
        set.setValue(QStringLiteral("qth"), station.qth);
        set.setValue(QStringLiteral("grid"), station.grid);
        // DemoStation has no country field; the whole demo directory shares this one.
        set.setValue(QStringLiteral("land"), QStringLiteral("NEDERLAND"));
        set.setValue(QStringLiteral("email"), station.email);
        set.setValue(QStringLiteral("byzonderheden"), station.byzonderheden);
        if (!set.update())
            return false;
    }
    return true;
}

// Stores one record per round, with the participants side by side in numbered columns. Name and
// town are copied from the directory into the sheet, so the record can be read without looking the
// station up again.
bool writeRounds(store::Database &db)
{
    store::RecordSet set(db, store::RondeTable, store::rondeColumns());
    if (!set.open())
        return false;
    for (const DemoRound &round : demoRounds()) {
        // Needs a round with at least one participant, as first() may not be called on an empty
        // list.
        const DemoStation controller = stationOf(round.participants.first().call);
        set.addNew();
        set.setValue(QStringLiteral("rondecall"), controller.call);
        set.setValue(QStringLiteral("netvoerder"), controller.naam);
        set.setValue(QStringLiteral("datum"), round.datum);
        // The slot counts from 0 here while the column names count from 1: slot 0 fills call1,
        // naam1 and so on, and the fourth participant, slot 3, fills luis4. A round may hold at
        // most store::SlotCount participants. Slots after the last one are not set.
        for (int slot = 0; slot < round.participants.size(); ++slot) {
            const DemoParticipant &participant = round.participants.at(slot);
            const DemoStation station = stationOf(participant.call);
            set.setValue(store::slotColumn(QStringLiteral("call"), slot), station.call);
            set.setValue(store::slotColumn(QStringLiteral("naam"), slot), station.naam);
            set.setValue(store::slotColumn(QStringLiteral("qth"), slot), station.qth);
            set.setValue(store::slotColumn(QStringLiteral("on"), slot), participant.topic);
            set.setValue(store::slotColumn(QStringLiteral("luis"), slot), participant.listening);
        }
        if (!set.update())
            return false;
    }
    return true;
}

// Works on the record a new database already has, which is why there is no addNew here. An empty
// table counts as a failure, and the table still holds a single record afterwards.
bool writeNotes(store::Database &db)
{
    store::RecordSet set(db, store::NotesTable, store::notesColumns());
    if (!set.open() || set.isEmpty())
        return false;
    set.setValue(QStringLiteral("n1"), QStringLiteral("Welkom in de dinsdagronde op de clubrepeater.\n"
                                                      "Eerst de mededelingen, daarna een rondje langs iedereen."));
    set.setValue(QStringLiteral("n2"), QStringLiteral("Vossenjacht: zaterdag 15 maart, start 10:00 uur bij het clubhuis."));
    set.setValue(QStringLiteral("n3"), QStringLiteral("Morse-oefenavond elke donderdag om 20:00 uur."));
    return set.update();
}

} // namespace

QString writeDemoFolder(const QString &folder)
{
    // mkpath also succeeds when the folder already exists, so an empty existing folder is
    // accepted.
    if (!QDir().mkpath(folder))
        return QStringLiteral("De map %1 kan niet aangemaakt worden.").arg(folder);
    const QString path = QDir(folder).filePath(store::DatabaseFileName);
    // Has to come before Database::open, which creates the database in a new folder; after it, the
    // file would be there in either case.
    if (QFileInfo::exists(path))
        return QStringLiteral("In %1 staat al een database; de demo schrijft alleen in een nieuwe map.").arg(folder);
    QString error;
    std::unique_ptr<store::Database> db = store::Database::open(path, &error);
    if (!db)
        return error;
    // The || stops at the first writer that fails, so the later ones do not run.
    if (!writeStations(*db) || !writeRounds(*db) || !writeNotes(*db))
        return QStringLiteral("De demo-gegevens konden niet geschreven worden.");

    const settings::SettingsFiles settings(folder);
    // The && chain works the same way: once one settings file cannot be written, the remaining
    // ones are not tried and the message below is returned.
    const bool written = settings.writeStationFields({DemoClubCall, QStringLiteral("Clubhuis De Antenne"),
                                                      QStringLiteral("145.275 MHz"), QStringLiteral("2 m"),
                                                      DemoHomeGrid})
                         && settings.writePlannedTime(QStringLiteral("60")) && settings.writeSpeechMark(false)
                         && settings.writeFlag(QStringLiteral("uit")) && settings.writePartialCallAtStart(false);
    return written ? QString() : QStringLiteral("De instellingen van de demo konden niet geschreven worden.");
}

} // namespace demo
