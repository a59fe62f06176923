#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace store {
class RecordSet;
}

namespace ronde {

class LiveRound;

// A station's details as the sheet shows them.
struct StationDetails {
    QString call;
    QString naam;
    QString qth;
    QString distance;   // whole km, empty when it cannot be worked out
    QString remark;     // the directory's remark, when it is to be filled too
};

// Completes the row of the station's call in the live round: its name, QTH,
// distance (and remark, when given) that are still empty get the station's values, each as an
// edit the live round accepts or refuses; what the controller typed stays.
// Returns the row, or -1 when the call is not in the round.
int fillEmptyFieldsOfRow(LiveRound &live, const StationDetails &station);

// A station written in the directory while a net runs (a new station saved
// in the HAM-lijst during check-in, say) completes its row in the live
// round at once, not only at the next net. Rounds that are only viewed are
// left as stored.
class StationFill : public QObject {
    Q_OBJECT
public:
    StationFill(store::RecordSet &stations, LiveRound &live, std::function<QString()> homeGrid,
                QObject *parent = nullptr);

private:
    void stationWritten();

    store::RecordSet &stations_;
    LiveRound &live_;
    std::function<QString()> homeGrid_;
};

} // namespace ronde
