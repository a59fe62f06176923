#pragma once

// A store in a temporary folder with two rounds, and the live round over it
// in a chosen mode: for the tests of the live round's requests, with or
// without a sheet.

#include "round/liveround.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// Stores a round whose controller is the first call; the calls fill slots 1, 2 ...
inline void storeRound(store::Database &db, const QStringList &calls)
{
    store::RecordSet set(db, store::RondeTable, store::rondeColumns());
    set.open();
    set.addNew();
    set.setValue(QStringLiteral("rondecall"), calls.first());
    for (int row = 0; row < calls.size(); ++row)
        set.setValue(store::slotColumn(QStringLiteral("call"), row), calls.at(row));
    set.update();
}

// A store with two rounds, R1 (slot 2: PB1OLD) and R2 (slot 2: PA3ABC), and
// the live round over it, in the mode asked for: Idle and Entry show R2
// (the live round in Entry), Viewing and Following show R1.
struct TwoRounds {
    using Mode = ronde::LiveRound::Mode;

    QTemporaryDir dir;
    std::unique_ptr<store::Database> db;
    std::unique_ptr<store::RecordSet> rounds;
    std::unique_ptr<ronde::LiveRound> live;

    explicit TwoRounds(Mode mode, ronde::RoundJournal *journal = nullptr)
    {
        QString error;
        db = store::Database::open(QDir(dir.path()).filePath(store::DatabaseFileName), &error);
        Q_ASSERT_X(db, "TwoRounds", qPrintable(error));
        storeRound(*db, {"R1", "PB1OLD"});
        storeRound(*db, {"R2", "PA3ABC"});
        rounds = std::make_unique<store::RecordSet>(*db, store::RondeTable, store::rondeColumns());
        live = std::make_unique<ronde::LiveRound>(*rounds, [](const QString &) { return true; });
        if (journal)
            live->keepChangesIn(journal);
        rounds->open();
        const qint64 olderId = rounds->currentId();
        rounds->moveLast();
        if (mode != Mode::Idle)
            live->checkInStarting();   // R2 becomes the live round
        if (mode == Mode::Viewing)
            rounds->moveFirst();
        if (mode == Mode::Following)
            live->follow(olderId);
    }
};

} // namespace testsupport
