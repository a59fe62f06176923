#pragma once

// A club seat put together as the main window puts it together, for the
// tests and the bench of the club database.

#include "history/checkintimes.h"
#include "round/liveround.h"
#include "round/roundjournal.h"
#include "round/roundseat.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace testsupport {

// One computer at a club database, put together as the main window does:
// a kept round goes to the server first, then the rounds are read and the
// seat looks for a net that another seat runs.
struct ClubSeat {
    ClubSeat(const store::ServerAddress &club, const QString &name, const QString &folderPath = QString())
    {
        folder = folderPath.isEmpty() ? ownFolder.path() : folderPath;
        QString error;
        database = store::Database::openServer(club, &error);
        if (!database)
            qFatal("%s", qPrintable(error));
        told = ronde::writeKeptRounds(folder, *database);
        journal = std::make_unique<ronde::RoundJournal>(folder, database->path());
        rounds = std::make_unique<store::RecordSet>(*database, store::RondeTable, store::rondeColumns());
        live = std::make_unique<ronde::LiveRound>(*rounds, ronde::LiveRound::FlagWriter());
        live->keepChangesIn(journal.get());
        times = std::make_unique<history::CheckInTimes>(*database, *rounds, [this] {
            return live->mode() == ronde::LiveRound::Mode::Entry;
        });
        QObject::connect(times.get(), &history::CheckInTimes::timesChanged, [this] {
            if (live->mode() == ronde::LiveRound::Mode::Entry)
                journal->keepTimes(times->shownTimes());
        });
        seat = std::make_unique<ronde::RoundSeat>(*live, *rounds, *database, name);
        rounds->open();
        rounds->count();   // the keys, read as the window's navigator does at once
        seat->start();
    }
    // A net begun by the controller, its first check-in stored.
    void beginNet(const QString &call, const QString &name)
    {
        QVERIFY(live->beginNew());
        QVERIFY(live->begin());
        rounds->setValue("rondecall", call);
        rounds->setValue("netvoerder", name);
        rounds->setValue("call1", call);
        QVERIFY(live->saveNow());
    }
    void checkIn(int slot, const QString &call)
    {
        rounds->setValue(QStringLiteral("call%1").arg(slot), call);
    }

    QTemporaryDir ownFolder;
    QString folder;
    std::unique_ptr<store::Database> database;
    std::unique_ptr<ronde::RoundJournal> journal;
    std::unique_ptr<store::RecordSet> rounds;
    std::unique_ptr<ronde::LiveRound> live;
    std::unique_ptr<history::CheckInTimes> times;
    std::unique_ptr<ronde::RoundSeat> seat;
    QString told;   // what the start said about rounds kept by earlier runs
};

} // namespace testsupport
