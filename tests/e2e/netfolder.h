#pragma once

// The program folder both whole-net tests start from: a database with a
// small station directory and last week's round, and no settings files.
// All stations are made up; the QQ prefix belongs to no country.

#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QDir>
#include <QList>
#include <QStringList>
#include <memory>

namespace wholenet {

// call, naam, qth, grid, byzonderheden
inline const QList<QStringList> Stations = {
    {"QQ0NET", "KEES", "DEVENTER", "JO32ag", "Netvoerder van de club"},
    {"QQ1AAA", "JAN", "ZWOLLE", "JO32bm", "Bouwt antennes"},
    {"QQ2BBB", "PIET", "ARNHEM", "", "Geen locator bekend"},
    {"QQ3CCC", "ANNA", "ENSCHEDE", "JO32kf", ""},
    {"QQ4DDD", "HENK", "APELDOORN", "JO32ae", "Mobiel"},
    {"QQ1MAK", "MAKER", "ERGENS", "JO22xx", "Iets anders"},
    {"QQ5EEE", "GERDA", "HENGELO", "JO32jg", ""},
    {"QQ6FFF", "WIM", "KAMPEN", "JO22xn", "QRP"},
    {"QQ7GGG", "SASKIA", "EMMEN", "JO32lr", ""},
    {"QQ8HHH", "RUUD", "ALMELO", "JO32ii", ""},
    {"QQ2XYZ", "LIES", "HATTEM", "JO32bl", "Nieuw lid"},
};

inline void storeStations(store::Database &db)
{
    store::RecordSet set(db, store::QrzTable, store::qrzColumns());
    set.open();
    const QStringList columns = {"call", "naam", "qth", "grid", "byzonderheden"};
    for (const QStringList &station : Stations) {
        set.addNew();
        for (int i = 0; i < columns.size(); ++i)
            set.setValue(columns.at(i), station.at(i));
        set.update();
    }
}

inline void storeLastWeeksRound(store::Database &db)
{
    store::RecordSet set(db, store::RondeTable, store::rondeColumns());
    set.open();
    set.addNew();
    set.setValue("rondecall", "QQ0NET");
    set.setValue("netvoerder", "Kees");
    set.setValue("datum", "maandag 27 januari 2025");
    const QList<QStringList> rows = {{"QQ0NET", "KEES", "DEVENTER", "Netvoerder"},
                                     {"QQ3CCC", "ANNA", "ENSCHEDE", "Vorige week"}};
    for (int slot = 0; slot < rows.size(); ++slot) {
        set.setValue(store::slotColumn("call", slot), rows[slot][0]);
        set.setValue(store::slotColumn("naam", slot), rows[slot][1]);
        set.setValue(store::slotColumn("qth", slot), rows[slot][2]);
        set.setValue(store::slotColumn("on", slot), rows[slot][3]);
    }
    set.update();
}

// Makes the database of a new program folder; empty text on success.
inline QString prepareFolder(const QString &folder)
{
    QString error;
    std::unique_ptr<store::Database> db = store::Database::open(QDir(folder).filePath(store::DatabaseFileName), &error);
    if (!db)
        return error;
    storeStations(*db);
    storeLastWeeksRound(*db);
    return QString();
}

} // namespace wholenet
