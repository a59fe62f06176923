#pragma once

#include "store/roundfactsstore.h"

#include <QObject>
#include <functional>

class QComboBox;
class QWidget;

namespace ronde {
class LiveRound;
}
namespace store {
class Database;
class RoundWriter;
}

namespace history {

// Keeps the radio facts of the live round with it: the frequency, unit, band
// and mode of the moment each time the live round is written, and the moment
// it was first written as its start. Rounds shown later keep what they had.
// It follows the live round's events (saved, and with a writer every change).
class RoundFactsKeeper : public QObject {
    Q_OBJECT
public:
    // current gives the station fields and mode of now (start left null).
    // Only the live round in Entry keeps them.
    RoundFactsKeeper(store::Database &database, ronde::LiveRound &live, std::function<store::RoundFacts()> current,
                     QObject *parent = nullptr);

    // Club database: the facts go with the live round's writes through the
    // round's writer (which keeps a begin the server already holds), and are
    // noted with every change so the journal keeps them while the server is away.
    void writeThrough(store::RoundWriter *writer);

private:
    void written(qint64 id, bool added);
    void noteChange();
    bool isLive() const;
    store::RoundFacts factsOfNow(qint64 id);

    store::RoundFactsStore store_;
    ronde::LiveRound &live_;
    store::RoundWriter *writer_ = nullptr;
    // With a writer: when this run first handed each round over (a new round
    // not written yet under -1).
    QHash<qint64, QDateTime> begins_;
    QHash<qint64, store::RoundFacts> handedOver_;   // the facts last handed over, by round
    std::function<store::RoundFacts()> current_;
};

// The mode box beside the net's frequency ("FM", "SSB", "DMR" ...), its
// choice kept by save(text) and started from the remembered one.
QComboBox *makeModeBox(QWidget *parent, const QString &remembered, std::function<void(const QString &)> save);

} // namespace history
