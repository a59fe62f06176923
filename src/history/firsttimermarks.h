#pragma once

#include <QObject>
#include <QVector>
#include <functional>

class QLabel;
class QWidget;

namespace ronde {
class LiveRound;
}

namespace history {

class NetHistory;

// Marks the rows of the sheet whose station is in the round shown for the
// first time (no round of an earlier day holds its call): a small star at
// the end of the call box, with the tool tip and accessible name "Voor
// het eerst in de ronde". The round shown keeps its marks when it is shown
// again later. A first-timer checking in during the live net is announced
// (firstTimerCheckedIn) for the status line and the speech.
class FirstTimerMarks : public QObject {
    Q_OBJECT
public:
    static inline const QString MarkText = QStringLiteral("Voor het eerst in de ronde");

    // shownRoundId: the stored key of the round on the sheet (-1 for a round
    // not stored yet).
    FirstTimerMarks(NetHistory &history, ronde::LiveRound &live, QWidget &sheet,
                    std::function<qint64()> shownRoundId, QObject *parent = nullptr);

    bool isMarked(int row) const;
    // Whether the call is new to the net in the round on the sheet.
    bool isFirstTime(const QString &call) const;
    // The first-timers of the round on the sheet, in slot order.
    QStringList firstTimers() const;

signals:
    void firstTimerCheckedIn(int slot, const QString &call);

private:
    void showMarks();
    void callPlaced(int slot, const QString &call);

    NetHistory &history_;
    ronde::LiveRound &live_;
    QWidget &sheet_;
    std::function<qint64()> shownRoundId_;
    QVector<QLabel *> marks_;
};

} // namespace history
