#include "history/historymenu.h"

#include "directory/directory.h"
#include "history/dutchcount.h"
#include "history/frmExport.h"
#include "history/frmLedenImport.h"
#include "history/frmStatistieken.h"
#include "history/memberimport.h"
#include "history/progressrun.h"
#include "platform/checkedfile.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/services.h"
#include "store/historystore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace history {

namespace {
const QString ExportTitle = QStringLiteral("HAM-lijst exporteren");
const QString ImportTitle = QStringLiteral("HAM-lijst importeren");
}

// The object is a child of owner, so Qt deletes it together with that window. The database and the
// directory are kept as references, not copies.
HistoryMenu::HistoryMenu(QMenu &bar, QAction *before, store::Database &database, directory::Directory &stations,
                         QString programFolder, ShownRound shown, QWidget &owner)
    : QObject(&owner), database_(database), directory_(stations), folder_(std::move(programFolder)),
      shown_(std::move(shown)), owner_(owner)
{
    // A submenu in "Opties", set apart from the items above it: the menu bar
    // has no room left at large scales.
    bar.insertSeparator(before);
    geschiedenis = new QMenu(QStringLiteral("Geschiedenis"), &bar);
    geschiedenis->setObjectName(QStringLiteral("geschiedenis"));
    // Both inserts place their entry directly above the item before, so the separator has to go in
    // first to end up above the submenu. The other order would put the line below it.
    bar.insertMenu(before, geschiedenis);
    // The object name is a fixed key for finding an action, independent of the Dutch text shown in
    // the menu.
    auto item = [this](const char *name, const QString &text) {
        QAction *action = geschiedenis->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    statistieken = item("statistieken", QStringLiteral("Statistieken"));
    geschiedenis->addSeparator();
    rondesexporteren = item("rondesexporteren", QStringLiteral("Rondes exporteren (CSV / ADIF)..."));
    geschiedenis->addSeparator();
    hamlijstexporteren = item("hamlijstexporteren", QStringLiteral("HAM-lijst exporteren naar CSV..."));
    hamlijstimporteren = item("hamlijstimporteren", QStringLiteral("Ledenlijst importeren in HAM-lijst..."));
    connect(statistieken, &QAction::triggered, this, &HistoryMenu::showStatistics);
    connect(rondesexporteren, &QAction::triggered, this, &HistoryMenu::showExport);
    connect(hamlijstexporteren, &QAction::triggered, this, &HistoryMenu::exportDirectory);
    connect(hamlijstimporteren, &QAction::triggered, this, &HistoryMenu::importMembers);
}

void HistoryMenu::showStatistics()
{
    if (readingStatistics_)
        return;   // the window is on its way
    shown_.writtenId();   // the figures include the round on the sheet
    // Read beside the window over a connection of its own: ten thousand
    // rounds and the names of a big directory take a while.
    StatisticsSource source;
    const store::Database::AsideAddress ownConnection = database_.asideAddress();
    {
        readingStatistics_ = true;
        ProgressRun reading(QStringLiteral("Rondes lezen..."), &owner_);
        const bool read = reading.runAside([&](const ProgressRun::Step &) {
            QString error;
            const std::unique_ptr<store::Database> aside = ownConnection.open(&error);
            if (aside)
                source = readStatisticsSource(*aside);
            else
                source.error = error;
        });
        reading.close();
        readingStatistics_ = false;
        if (!read)
            return;
    }
    frmStatistieken window(std::move(source), directory_, folder_, &owner_);
    platform::runModal(window);
}

void HistoryMenu::showExport()
{
    frmExport window(database_, shown_, &owner_);
    platform::runModal(window);
}

void HistoryMenu::exportDirectory()
{
    if (exporting_)
        return;   // the export before is still at work
    exporting_ = true;
    exportDirectoryAside();
    exporting_ = false;
}

void HistoryMenu::exportDirectoryAside()
{
    // Read and written beside the window, the reading over a connection of
    // its own: a directory of a hundred thousand stations takes a while.
    QString error;
    QVector<store::StationRow> stations;
    const store::Database::AsideAddress ownConnection = database_.asideAddress();
    {
        ProgressRun reading(QStringLiteral("HAM-lijst exporteren..."), &owner_);
        const bool read = reading.runAside([&](const ProgressRun::Step &step) {
            const std::unique_ptr<store::Database> aside =
                ownConnection.open(&error);
            if (aside)
                stations = store::readStations(*aside, &error, [&](int) { return step(0, 0); });
        });
        reading.close();
        if (!read)
            return;
    }
    if (!error.isEmpty()) {
        platform::showMessage(QStringLiteral("De HAM-lijst kon niet worden gelezen.\n\nReden: %1").arg(error),
                              ExportTitle, platform::MessageIcon::Critical);
        return;
    }
    const QString path = chooseSaveFile(QStringLiteral("HAM-lijst.csv"), QStringLiteral("CSV-bestanden (*.csv)"),
                                        QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    ProgressRun progress(QStringLiteral("HAM-lijst exporteren..."), &owner_);
    WriteResult result = WriteResult::Cancelled;
    const int stationCount = int(stations.size());
    progress.runAside([&](const ProgressRun::Step &step) {
        // A hundred thousand stations are let go there too.
        const QVector<store::StationRow> rows = std::move(stations);
        result = writeDirectoryCsv(path, rows, step, &error);
    });
    progress.close();
    // What the writer did counts: a cancel after the file was in place changes nothing.
    if (result == WriteResult::Failed)
        platform::showMessage(platform::writeFailureMessage(path, error), ExportTitle, platform::MessageIcon::Critical);
    else if (result == WriteResult::Written)
        platform::showMessage(QStringLiteral("%1 opgeslagen in %2")
                                  .arg(countText(stationCount, QStringLiteral("station"), QStringLiteral("stations")),
                                       QDir::toNativeSeparators(path)),
                              ExportTitle, platform::MessageIcon::Information);
}

void HistoryMenu::importMembers()
{
    if (importing_)
        return;   // the list before is still being read
    const QString path = platform::dialogs().openFileName(ImportTitle, QDir::homePath(),
                                                          QStringLiteral("CSV-bestanden (*.csv *.txt);;Alle bestanden (*)"));
    if (path.isEmpty())
        return;
    // Read and planned beside the window, the directory over a connection
    // of its own: a list of a hundred thousand lines takes a while.
    QString unreadable, error;
    MemberImportPlan plan;
    const store::Database::AsideAddress ownConnection = database_.asideAddress();
    importing_ = true;
    ProgressRun reading(QStringLiteral("Ledenlijst lezen..."), &owner_);
    const bool read = reading.runAside([&](const ProgressRun::Step &) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            unreadable = file.errorString();
            return;
        }
        const std::unique_ptr<store::Database> aside = ownConnection.open(&error);
        if (aside)
            plan = planMemberImport(file.readAll(), store::readStations(*aside, &error));
    });
    reading.close();
    importing_ = false;
    if (!read)
        return;
    if (!unreadable.isEmpty()) {
        platform::showMessage(QStringLiteral("Het bestand %1 kan niet worden gelezen.\n\nReden: %2")
                                  .arg(QDir::toNativeSeparators(path), unreadable),
                              ImportTitle, platform::MessageIcon::Critical);
        return;
    }
    if (!plan.error.isEmpty() || !error.isEmpty()) {
        platform::showMessage(plan.error.isEmpty() ? error : plan.error, ImportTitle, platform::MessageIcon::Critical);
        return;
    }
    frmLedenImport window(database_, path, std::move(plan), &owner_);
    if (platform::runModal(window) == QDialog::Accepted)
        directory_.records().open();   // the lookups see the new stations
}

} // namespace history
