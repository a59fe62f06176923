#pragma once

#include "store/roundfactsstore.h"

#include <QObject>
#include <functional>

class QComboBox;
class QWidget;

namespace store {
class Database;
class RecordSet;
}

namespace history {

// Keeps the radio facts of the live round with it: the frequency, unit, band
// and mode of the moment each time the live round is written, and the moment
// it was first written as its start. Rounds shown later keep what they had.
class RoundFactsKeeper : public QObject {
    Q_OBJECT
public:
    // current gives the station fields and mode of now (start left null).
    RoundFactsKeeper(store::Database &database, store::RecordSet &rounds, std::function<bool()> isLive,
                     std::function<store::RoundFacts()> current, QObject *parent = nullptr);

private:
    void written(qint64 id, bool added);

    store::RoundFactsStore store_;
    std::function<bool()> isLive_;
    std::function<store::RoundFacts()> current_;
};

// The mode box beside the net's frequency ("FM", "SSB", "DMR" ...), its
// choice kept by save(text) and started from the remembered one.
QComboBox *makeModeBox(QWidget *parent, const QString &remembered, std::function<void(const QString &)> save);

} // namespace history
