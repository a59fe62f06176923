#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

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
};

// Completes the row of the station's call on the sheet: its name, QTH and
// distance boxes that are still empty get the station's values; what the
// controller typed stays. The row is found by the objectNames of its boxes
// (Text1_N, Text2_N, Text3_N, Text5_N). Returns the row, or -1 when the call
// is not on the sheet.
int fillEmptyFieldsOfRow(QWidget &sheet, const StationDetails &station);

// A station written in the directory while a net runs (a new station saved
// in the HAM-lijst during check-in, say) completes its row in the live
// round at once, not only at the next net. Rounds that are only viewed are
// left as stored.
class StationFill : public QObject {
    Q_OBJECT
public:
    StationFill(store::RecordSet &stations, const LiveRound &live, QWidget &sheet,
                std::function<QString()> homeGrid, QObject *parent = nullptr);

private:
    void stationWritten();

    store::RecordSet &stations_;
    const LiveRound &live_;
    QWidget &sheet_;
    std::function<QString()> homeGrid_;
};

} // namespace ronde
