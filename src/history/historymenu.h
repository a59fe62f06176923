#pragma once

#include "history/shownround.h"

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace store {
class Database;
}
namespace directory {
class Directory;
}

namespace history {

// The submenu "Geschiedenis" in "Opties", just above the item before (its
// "Exit  programma"): statistics, exporting rounds, and the directory out to
// and in from CSV.
class HistoryMenu : public QObject {
    Q_OBJECT
public:
    HistoryMenu(QMenu &bar, QAction *before, store::Database &database, directory::Directory &stations, QString programFolder,
                ShownRound shown, QWidget &owner);

    QMenu *geschiedenis;
    QAction *statistieken;
    QAction *rondesexporteren;
    QAction *hamlijstexporteren;
    QAction *hamlijstimporteren;

    void showStatistics();
    void showExport();
    void exportDirectory();
    void importMembers();

private:
    void exportDirectoryAside();

    bool readingStatistics_ = false;
    bool exporting_ = false;
    bool importing_ = false;
    store::Database &database_;
    directory::Directory &directory_;
    QString folder_;
    ShownRound shown_;
    QWidget &owner_;
};

} // namespace history
