#pragma once

#include "history/attendance.h"
#include "history/firsttimers.h"
#include "store/historystore.h"

#include <QDialog>
#include <QHash>
#include <QVector>

class QChartView;
class QDateEdit;
class QLabel;
class QModelIndex;
class QTabWidget;
class QTableView;

namespace store {
class Database;
}
namespace directory {
class Directory;
}

namespace history {

class RoundTableModel;
class StationTableModel;

// Everything the statistics are worked out from, read from the store in one
// go (on any thread, from a connection made there): the rounds, the names
// of the stations in them, every round's turns and who was new when.
struct StatisticsSource {
    QVector<store::RoundCalls> rounds;
    QHash<QString, QString> names;   // the directory's name by upper-case call
    QHash<qint64, QVector<store::SlotTurns>> turns;   // each round's turns, by round id
    FirstTimers firstTimers;
    // Where each round's day lies on the time axis (its local noon, in ms
    // since the epoch), by Julian day: a local time costs a few microseconds,
    // too many for ten thousand rounds on the window's thread.
    QHash<qint64, qint64> noonByDay;
    QString error;   // why the rounds could not be read; empty when they could
};
StatisticsSource readStatisticsSource(store::Database &database);

// "Statistieken": who came how often in a period, the participants of each
// round, and both as charts. The period starts as the last twelve months.
class frmStatistieken : public QDialog {
    Q_OBJECT
public:
    frmStatistieken(store::Database &database, directory::Directory &stations, QString programFolder,
                    QWidget *owner = nullptr);
    // Over what was read already (beside the window, see HistoryMenu).
    frmStatistieken(StatisticsSource source, directory::Directory &stations, QString programFolder,
                    QWidget *owner = nullptr);

    QDateEdit *dtpVan;
    QDateEdit *dtpTot;
    QLabel *lblSamenvatting;
    QTabWidget *tabs;
    QTableView *tblStations;
    QTableView *tblRondes;
    QChartView *chtDeelnemers;
    QChartView *chtStations;

    const Attendance &figures() const { return figures_; }
    // Works the figures out again for the period in the date boxes.
    void refresh();
    // Opens the station of a row of the station table in the directory.
    void openStation(int row);

private:
    void fillStations();
    void fillRounds();
    // The charts are drawn from the figures when their tab is first shown.
    void drawCharts();
    void drawChartsWhenShown();

    directory::Directory &directory_;
    QString folder_;
    QVector<store::RoundCalls> rounds_;
    QHash<QString, QString> names_;   // the directory's name by upper-case call
    QHash<qint64, QVector<store::SlotTurns>> turns_;   // each round's turns, by round id
    QHash<qint64, qint64> noonByDay_;
    Attendance figures_;
    FirstTimers firstTimers_;
    StationTableModel *stationModel_;
    RoundTableModel *roundModel_;
    bool chartsDrawn_ = false;
};

} // namespace history
