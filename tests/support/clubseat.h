#pragma once

// A club seat put together as the main window puts it together, for the
// tests and the bench of the club database.

#include "clubserver.h"
#include "history/checkintimes.h"
#include "history/checkintips.h"
#include "history/roundfacts.h"
#include "round/liveround.h"
#include "round/roundjournal.h"
#include "round/roundseat.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/roundfactsstore.h"
#include "store/roundwriter.h"
#include "store/schema.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

namespace testsupport {

// The radio facts every test net is run with.
inline const store::RoundFacts NetFacts{QStringLiteral("145.500"), QStringLiteral("MHz"), QStringLiteral("2m"),
                                        QStringLiteral("FM"), QDateTime()};

// One computer at a club database, put together as the main window does:
// a kept round goes to the server first, then the rounds are read and the
// seat looks for a net that another seat runs.
struct ClubSeat {
    // writerAt: where the round's writer connects, when not to the club itself.
    ClubSeat(const store::ServerAddress &club, const store::SeatIdentity &name, const QString &folderPath = QString(),
             const std::optional<store::ServerAddress> &writerAt = std::nullopt)
    {
        folder = folderPath.isEmpty() ? ownFolder.path() : folderPath;
        QString error;
        database = openForWindow(club, &error);
        if (!database)
            qFatal("%s", qPrintable(error));
        told = ronde::writeKeptRounds(folder, *database);
        writer = std::make_unique<store::RoundWriter>(writerAt.value_or(club), name);
        journal = std::make_unique<ronde::RoundJournal>(folder, database->path());
        rounds = std::make_unique<store::RecordSet>(*database, store::RondeTable, store::rondeColumns());
        live = std::make_unique<ronde::LiveRound>(*rounds, ronde::LiveRound::FlagWriter());
        live->keepChangesIn(journal.get());
        live->writeThrough(writer.get());
        times = std::make_unique<history::CheckInTimes>(*database, *live);
        times->writeThrough(writer.get());
        history::showCheckInTips(*times, *live);
        live->setCheckInTimeRestorer([this](int row, const QString &call, const QDateTime &utc) {
            times->restore(row, call, utc);
        });
        QObject::connect(times.get(), &history::CheckInTimes::timesChanged, [this] {
            if (live->mode() == ronde::LiveRound::Mode::Entry)
                journal->keepTimes(times->shownTimes());
        });
        facts = std::make_unique<history::RoundFactsKeeper>(*database, *live, [] { return NetFacts; });
        facts->writeThrough(writer.get());
        QObject::connect(writer.get(), &store::RoundWriter::factsNoted, [this](const store::RoundFacts &noted) {
            if (live->mode() == ronde::LiveRound::Mode::Entry)
                journal->keepFacts(noted);
        });
        seat = std::make_unique<ronde::RoundSeat>(*live, *rounds, *database, name);
        seat->writeThrough(writer.get());
        rounds->open();
        rounds->count();   // the keys, read as the window's navigator does at once
        writer->start();
        seat->start();
    }
    // A net begun by the controller, its first check-in stored.
    void beginNet(const QString &call, const QString &name)
    {
        QVERIFY(live->beginNew());
        QVERIFY(live->begin());
        live->editHeader(ronde::HeaderField::ControllerCall, call);
        live->editHeader(ronde::HeaderField::ControllerName, name);
        live->editSlot(0, ronde::SlotField::Call, call);
        save();
    }
    // A call typed into a slot (1 to 30): a request of the live round.
    void checkIn(int slot, const QString &call)
    {
        live->editSlot(slot - 1, ronde::SlotField::Call, call);
    }
    // Hands the changes over and waits until the writer has them on the
    // server (the window goes on meanwhile).
    void save()
    {
        live->saveNow();
        QTRY_VERIFY_WITH_TIMEOUT(!rounds->isDirty() && writer->isIdle() && live->saveNotice().isEmpty(), 15000);
    }

    QTemporaryDir ownFolder;
    QString folder;
    std::unique_ptr<store::Database> database;
    std::unique_ptr<store::RoundWriter> writer;
    std::unique_ptr<ronde::RoundJournal> journal;
    std::unique_ptr<store::RecordSet> rounds;
    std::unique_ptr<ronde::LiveRound> live;
    std::unique_ptr<history::CheckInTimes> times;
    std::unique_ptr<history::RoundFactsKeeper> facts;
    std::unique_ptr<ronde::RoundSeat> seat;
    QString told;   // what the start said about rounds kept by earlier runs
};

} // namespace testsupport
