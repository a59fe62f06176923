/*
 * Drives the check-in times, menus, exports, member import, statistics and per-round facts of the
 * program through a real main window, with clock, web and file dialogs replaced by fakes. Each
 * window test starts the program on a temporary directory, works the controls as a user would, and
 * then reads the tooltips, the written files or the database itself. Windows that open modally are
 * handled by a hook, which has to be set before the action that opens them is triggered. Answers
 * for the file dialogs are queued up front in the same way.
 */
#include "directory/directory.h"
#include "platform/menuletters.h"
#include "directory/frmAmateur.h"
#include "fakeplatform.h"
#include "maincontrols.h"
#include "history/frmExport.h"
#include "history/frmLedenImport.h"
#include "history/frmStatistieken.h"
#include "history/progressrun.h"
#include "platform/modal.h"
#include "programfixture.h"
#include "sheetcontrols.h"
#include "round/checkin.h"
#include "round/liveround.h"
#include "store/checkinstore.h"
#include "store/historystore.h"
#include "store/roundfactsstore.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using app::frmMain;
using testsupport::FakePlatform;
using testsupport::Program;

// QtTest runs each private slot as a test, with init() before and cleanup() after it, and does so
// again for each data row. No test can therefore lean on what another one stored.
class HistoryWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fakes;
    // Holds the database and settings of one test. Declared before the program, so that on
    // destruction the program goes first and its directory is still there while it shuts down.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Program> program;

    // Opens the program on the test's directory, so whatever a seeding Program stored there
    // earlier is picked up. The two stations give tests known names and places: PA3ABC is JAN in
    // ZWOLLE, PA0NET is KEES in ENSCHEDE. Calls such as PD1XYZ are left out on purpose by tests
    // that need an unlisted station.
    frmMain &start()
    {
        program = std::make_unique<Program>(dir->path());
        // Stored before the window is made, so that the window finds both stations. PA3ABC comes
        // first, which the import test relies on when it reads stations[0].
        testsupport::storeStations(*program->database, {{"PA3ABC", "JAN", "ZWOLLE", "JO32ce", ""},
                                                         {"PA0NET", "KEES", "ENSCHEDE", "JO32cd", ""}});
        return program->quietWindow();
    }

    // Rows count from 0 here, so tip(w, 1) reads the box Text1_1, which belongs to slot 2 in the
    // stored times.
    QString tip(frmMain &w, int row) { return w.findChild<QLineEdit *>(QStringLiteral("Text1_%1").arg(row))->toolTip(); }

    // Reads the database and not the window, so a difference between this and tip() shows what has
    // not been saved yet. Slot index 0 with PA0NET becomes "1 PA0NET 2026-12-16T19:31:05Z"; the Z
    // comes from formatting a UTC time as ISO.
    QStringList storedTimes(qint64 roundId)
    {
        QStringList times;
        for (const auto &t : store::CheckInStore(*program->database).forRound(roundId))
            times << QStringLiteral("%1 %2 %3").arg(t.slotIndex + 1).arg(t.call, t.utc.toString(Qt::ISODate));
        return times;
    }

    // Goes through the view's own model, so the texts come in the order the table shows, also
    // after sorting. Values are compared as displayed text, which is why numbers appear as "3" and
    // shares as "100 %".
    static QStringList column(QTableView *view, int col)
    {
        QStringList texts;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            texts << view->model()->index(r, col).data().toString();
        return texts;
    }

private slots:
    void init()
    {
        fakes = std::make_unique<FakePlatform>();
        // The second argument is the offset from UTC in seconds: 20:31:05 local with 3600 is
        // 19:31:05 UTC. The expected times in the tests below follow from this start unless they
        // set the clock again.
        fakes->clock.setLocal(QDateTime(QDate(2026, 12, 16), QTime(20, 31, 5)), 3600);
        dir = std::make_unique<QTemporaryDir>();
        // An empty hook clears the previous one. The hooks capture local variables of a test by
        // reference, so one left in place would reach into a stack frame that no longer exists.
        platform::setModalHook({});
    }
    void cleanup()
    {
        platform::setModalHook({});
        // The program goes before the fakes, because it was built on top of them and may still
        // call them while closing.
        program.reset();
        fakes.reset();
    }

    void checkInTimesFollowTheCallsOfALiveRound()
    {
        frmMain &w = start();
        QVERIFY(w.liveRound().beginNew());
        // The net controller's call goes in the header and also in the first slot of the sheet;
        // the time belongs to the slot, not to the header.
        testsupport::headerBox(w, "txtNetvoerderCall")->setText("PA0NET");
        testsupport::sheetBox(w, "Text1", 0)->setText("PA0NET");
        // Typing a call in the sheet is enough to record a time. The tip leaves out the seconds:
        // 20:31:05 local shows as 20:31, with 19:31 UTC beside it.
        QCOMPARE(tip(w, 0), QStringLiteral("Aangemeld om 20:31 uur (19:31 UTC)"));
        fakes->clock.advanceMs(0);
        // A second moment, 95 seconds later, so that a time copied from the first slot would be
        // noticed.
        fakes->clock.setLocal(QDateTime(QDate(2026, 12, 16), QTime(20, 32, 40)), 3600);
        // The check-in entry picks the first free slot itself; slot 1 is taken, so PA3ABC lands in
        // row 1.
        QVERIFY(w.checkIn().placeEntry("PA3ABC"));
        QCOMPARE(tip(w, 1), QStringLiteral("Aangemeld om 20:32 uur (19:32 UTC)"));

        // Written with the round once it is stored.
        QVERIFY(w.liveRound().saveNow());
        const qint64 id = w.rounds().currentId();
        QVERIFY(id > 0);
        QCOMPARE(storedTimes(id), (QStringList{"1 PA0NET 2026-12-16T19:31:05Z", "2 PA3ABC 2026-12-16T19:32:40Z"}));

        // Emptying the slot forgets; checking in again gets the new time. The
        // store takes each with the round's save, so its times always belong
        // to the calls it holds.
        const auto storedCall2 = [this, id] {
            // Reads the call of slot 2 from the database, to set beside the stored times. Looked
            // up anew on each call, since the test asks both before and after a save.
            return store::readRounds(*program->database, {id}).value(0).places[1].call;
        };
        // Clearing the box drops the tip at once, but the store still has both the call and its
        // time until saveNow(). Call and time then disappear together.
        testsupport::sheetBox(w, "Text1", 1)->clear();
        QCOMPARE(tip(w, 1), QString());
        QCOMPARE(storedCall2(), QStringLiteral("PA3ABC"));
        QCOMPARE(storedTimes(id), (QStringList{"1 PA0NET 2026-12-16T19:31:05Z", "2 PA3ABC 2026-12-16T19:32:40Z"}));
        QVERIFY(w.liveRound().saveNow());
        QCOMPARE(storedCall2(), QString());
        QCOMPARE(storedTimes(id), QStringList{"1 PA0NET 2026-12-16T19:31:05Z"});
        fakes->clock.setLocal(QDateTime(QDate(2026, 12, 16), QTime(20, 40, 0)), 3600);
        QVERIFY(w.checkIn().placeEntry("PA3ABC"));
        QCOMPARE(tip(w, 1), QStringLiteral("Aangemeld om 20:40 uur (19:40 UTC)"));
        QVERIFY(w.liveRound().saveNow());
        QCOMPARE(storedTimes(id), (QStringList{"1 PA0NET 2026-12-16T19:31:05Z", "2 PA3ABC 2026-12-16T19:40:00Z"}));

        // Browsing away and back shows the stored times again.
        QVERIFY(w.liveRound().beginNew());
        // The new round is empty, so the tip of the round just left must not linger on the first
        // box.
        QCOMPARE(tip(w, 0), QString());
        w.rounds().moveLast();
        QCOMPARE(tip(w, 1), QStringLiteral("Aangemeld om 20:40 uur (19:40 UTC)"));
        // The tip is the round value's own time.
        QCOMPARE(w.liveRound().round().rows[1].checkInTime, QDateTime(QDate(2026, 12, 16), QTime(19, 40, 0), Qt::UTC));
        // The round value keeps the seconds that the tip drops, here 19:31:05.
        QCOMPARE(w.liveRound().round().rows[0].checkInTime, QDateTime(QDate(2026, 12, 16), QTime(19, 31, 5), Qt::UTC));
    }

    void roundsWithoutTimesShowNoTipAndViewingRecordsNone()
    {
        // Stores a round that has a call but no check-in time, before the window starts, so the
        // window has it to browse to.
        testsupport::Program seed(dir->path());
        testsupport::storeRounds(*seed.database, {"PA0NET"});
        frmMain &w = start();
        w.rounds().moveLast();
        QCOMPARE(tip(w, 0), QString());
        // From here the user is looking at old rounds. A call typed now says nothing about when
        // that station checked in, so neither the tip nor the save may produce a time.
        w.viewOldRounds();
        testsupport::sheetBox(w, "Text1", 1)->setText("PD1XYZ");
        QCOMPARE(tip(w, 1), QString());
        QVERIFY(w.liveRound().saveNow());
        QCOMPARE(storedTimes(w.rounds().currentId()), QStringList());
    }

    void historyAndGuideStandAboveExitWithTheItemsOfOptiesInTheirOrder()
    {
        frmMain &w = start();
        QStringList titles;
        for (QAction *action : w.menuBar()->actions())
            titles << platform::withoutMenuLetter(action->text());
        QCOMPARE(titles, (QStringList{"Opties", "Ronde Tijd", "Apps", "HAM-lijst", "Help", "Versie Info"}));
        QStringList opties;
        // An entry with a submenu is listed by the object name of its menu, a plain one by that of
        // its action, and a separator as "-". The comparison thus fixes order, grouping and names
        // in one list.
        for (QAction *action : w.findChild<QMenu *>("opties")->actions())
            opties << (action->isSeparator() ? QStringLiteral("-")
                                             : action->menu() ? action->menu()->objectName() : action->objectName());
        QCOMPARE(opties, (QStringList{"nieuweronde", "rondeuitprinten", "printerselect", "rondeexporteren", "spraak",
                                      "spraakinstellingen", "verwijderronde", "ongedaanmaken", "-", "geschiedenis", "nognietaangemeld", "draaiboek", "handleiding",
                                      "callbookinstellen", "livemeekijken", "-", "exitprogramma"}));
        auto *menu = w.findChild<QMenu *>("geschiedenis");
        QCOMPARE(platform::withoutMenuLetter(menu->title()), QStringLiteral("Geschiedenis"));
        QStringList items;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                items << action->objectName();
        QCOMPARE(items, (QStringList{"statistieken", "rondesexporteren", "hamlijstexporteren", "hamlijstimporteren"}));
    }

    void handleidingOpensTheGuideAsALocalFile()
    {
        frmMain &w = start();
        QAction *guide = w.findChild<QAction *>("handleiding");
        QCOMPARE(platform::withoutMenuLetter(guide->text()), QStringLiteral("Handleiding"));
        guide->trigger();
        QCOMPARE(fakes->web.opened.size(), 1);
        QVERIFY(fakes->web.opened.first().isLocalFile());
        QVERIFY(fakes->web.opened.first().toLocalFile().endsWith("/handleiding.md"));
        QVERIFY(QFileInfo::exists(fakes->web.opened.first().toLocalFile()));
        // Makes the fake browser refuse, so the second trigger must end in a message to the user
        // instead of passing silently.
        fakes->web.opens = false;
        guide->trigger();
        QVERIFY(fakes->dialogs.messages.last().text.startsWith("De handleiding "));
    }

    void theDirectoryWindowExportsAndImportsFromItsOwnMenu()
    {
        frmMain &w = start();
        const QString csv = dir->filePath("hamlijst.csv");
        // Queued before the window opens, because the export asks for its path while the hook is
        // still running.
        fakes->dialogs.saveAnswers.enqueue(csv);
        const QString members = dir->filePath("leden.csv");
        QFile file(members);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Call;Naam;Woonplaats\r\nPA1NEW;Anna;Zwolle\r\n");
        file.close();
        fakes->dialogs.openAnswers.enqueue(members);
        QStringList items;
        // The hook runs for each modal window, also for the import window opened from inside the
        // directory window. It is then entered a second time while the first call waits in
        // trigger(), which is why the import case is handled first and returns. A failing QVERIFY
        // leaves only the hook, not the test, though QtTest still records the failure.
        platform::setModalHook([&](QDialog &dialog) {
            if (auto *window = qobject_cast<history::frmLedenImport *>(&dialog)) {
                window->cmdImporteren->click();
                return;
            }
            auto *directory = qobject_cast<directory::frmAmateur *>(&dialog);
            QVERIFY(directory);
            for (QAction *action : directory->opties->actions())
                if (!action->isSeparator())
                    items << platform::withoutMenuLetter(action->text());
            // Export comes before import, so the file is written from the two stations of start();
            // the import then brings the stored number to 3.
            directory->findChild<QAction *>("exporteren")->trigger();
            directory->findChild<QAction *>("ledenimporteren")->trigger();
            dialog.close();
        });
        w.findChild<QAction *>("hamlijst")->trigger();
        QCOMPARE(items, (QStringList{"Maak van onderliggende HAM Gehakt!",
                                     "Altijd opstarten met : zoeken op gedeelte van Call", "Exporteren naar CSV…",
                                     "Ledenlijst importeren…"}));
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray exported = written.readAll();
        QVERIFY(exported.contains("PA3ABC"));
        QVERIFY(exported.contains("PA0NET"));
        QCOMPARE(store::readStations(*program->database).size(), 3);
        QCOMPARE(fakes->dialogs.messages.last().text, QStringLiteral("1 station toegevoegd, 0 bijgewerkt."));
    }

    void statisticsShowThePeriodAndOpenAStationInTheDirectory()
    {
        {
            // Lives in a scope of its own, so this program is closed before start() opens the same
            // directory.
            Program seed(dir->path());
            store::RecordSet set(*seed.database, store::RondeTable, store::rondeColumns());
            set.open();
            // Date first, then the calls from slot 1 on. The third date cannot be read and is
            // there to be counted apart; the others fall inside or outside the period depending on
            // its start.
            const QList<QStringList> rounds = {{"maandag 06 januari 2025", "PA0NET", "PA3ABC"},
                                               {"maandag 02 juni 2025", "PA0NET", "PA3ABC", "PD1XYZ"},
                                               {"kapotte datum", "PA0NET"},
                                               {"woensdag 10 december 2026", "PA0NET", "PD1XYZ"}};
            for (const QStringList &r : rounds) {
                set.addNew();
                set.setValue("datum", r.first());
                for (int i = 1; i < r.size(); ++i)
                    set.setValue(QStringLiteral("call%1").arg(i), r.at(i));
                // Marks slot 3 as listening in all four rounds, but only the round of 2 June has a
                // call there. That gives one listener in total: PD1XYZ, once. In December the same
                // call sits in slot 2 and takes part normally.
                set.setValue("luis3", true);
                QVERIFY(set.update());
            }
        }
        frmMain &w = start();
        QStringList shown;
        platform::setModalHook([&](QDialog &dialog) {
            shown << dialog.objectName();
            if (auto *stats = qobject_cast<history::frmStatistieken *>(&dialog)) {
                // The period opens a year back: with the clock at 16 December 2026 it starts on 17
                // December 2025. Only the round of 10 December 2026 falls in it, with PA0NET and
                // PD1XYZ as its 2 stations.
                QCOMPARE(stats->dtpVan->date(), QDate(2025, 12, 17));
                QCOMPARE(stats->lblSamenvatting->text(),
                         QStringLiteral("1 ronde in deze periode, 2 stations; 1 ronde met datum onbekend (apart geteld)"));
                // Widening the period takes in all three dated rounds, and the tables must follow
                // without another click.
                stats->dtpVan->setDate(QDate(2025, 1, 1));
                QCOMPARE(column(stats->tblStations, 0), (QStringList{"PA0NET", "PA3ABC", "PD1XYZ"}));
                // Names from the HAM-lijst; PD1XYZ is not in it.
                QCOMPARE(column(stats->tblStations, 1), (QStringList{"KEES", "JAN", ""}));
                // PD1XYZ reaches 2 because the round it only listened to counts as well. Shares
                // are taken over the three dated rounds: 3 of 3 is 100 %, 2 of 3 rounds to 67 %.
                QCOMPARE(column(stats->tblStations, 2), (QStringList{"3", "2", "2"}));
                QCOMPARE(column(stats->tblStations, 3), (QStringList{"100 %", "67 %", "67 %"}));
                QCOMPARE(column(stats->tblStations, 5), (QStringList{"10-12-2026", "02-06-2025", "10-12-2026"}));
                QCOMPARE(stats->tblStations->model()->headerData(6, Qt::Horizontal).toString(),
                         QStringLiteral("Rondes zonder datum"));
                QVERIFY(!stats->tblStations->isColumnHidden(6));
                // The round with the unreadable date held only PA0NET. It is kept out of the 3
                // rounds above and shown here instead.
                QCOMPARE(column(stats->tblStations, 6), (QStringList{"1", "0", "0"}));
                QCOMPARE(column(stats->tblRondes, 1), (QStringList{"06-01-2025", "02-06-2025", "10-12-2026", "datum onbekend"}));
                // The June round has three calls, but one listens, so it shows 2 participants and
                // 1 listener in the next column.
                QCOMPARE(column(stats->tblRondes, 2), (QStringList{"2", "2", "2", "1"}));
                QCOMPARE(column(stats->tblRondes, 3), (QStringList{"0", "1", "0", "0"}));
                // "Deelnemers" has one meaning: listeners are counted apart, in both tables.
                QCOMPARE(stats->tblRondes->model()->headerData(2, Qt::Horizontal).toString(),
                         QStringLiteral("Deelnemers (zonder luisteraars)"));
                QCOMPARE(stats->tblRondes->model()->headerData(3, Qt::Horizontal).toString(),
                         QStringLiteral("Luisteraars"));
                QCOMPARE(stats->tblStations->model()->headerData(7, Qt::Horizontal).toString(),
                         QStringLiteral("Alleen geluisterd"));
                QCOMPARE(column(stats->tblStations, 7), (QStringList{"0", "0", "1"}));
                // Rounds kept before turns were kept count none.
                QCOMPARE(stats->tblStations->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Beurten"));
                QCOMPARE(column(stats->tblStations, 8), (QStringList{"0", "0", "0"}));
                // New to the net in the period: PA0NET was in the round without a date, which counts as earlier.
                QCOMPARE(stats->tblStations->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Voor het eerst"));
                QCOMPARE(column(stats->tblStations, 9), (QStringList{"", "ja", "ja"}));
                // Sorting by a number column sorts by the number.
                stats->tblStations->sortByColumn(2, Qt::AscendingOrder);
                QCOMPARE(column(stats->tblStations, 2), (QStringList{"2", "2", "3"}));
                // Looked up again after sorting, since the row of PA3ABC is no longer certain.
                const int row = column(stats->tblStations, 0).indexOf("PA3ABC");
                const QModelIndex index = stats->tblStations->model()->index(row, 0);
                // Stands in for the user's double click. The directory window opens inside this
                // emit and goes through the same hook, so it is finished before the statistics
                // window is closed on the next line.
                emit stats->tblStations->doubleClicked(index);
                stats->reject();
            } else if (auto *directory = qobject_cast<directory::frmAmateur *>(&dialog)) {
                // The directory must open on the station that was clicked, not on its first or
                // last record.
                QCOMPARE(w.stationDirectory().records().text("call"), QStringLiteral("PA3ABC"));
                directory->reject();
            }
        });
        w.findChild<QAction *>("statistieken")->trigger();
        QCOMPARE(shown, (QStringList{"frmStatistieken", "frmAmateur"}));
    }

    void shownRoundIsExportedWithItsTurnsAndTimes()
    {
        frmMain &w = start();
        QVERIFY(w.liveRound().beginNew());
        testsupport::headerBox(w, "txtNetvoerderCall")->setText("PA0NET");
        testsupport::headerBox(w, "txtDatum")->setText("woensdag 16 december 2026");
        testsupport::sheetBox(w, "Text1", 0)->setText("PA0NET");
        QVERIFY(w.checkIn().placeEntry("PA3ABC"));
        // Two clicks on the button of row 1 give PA3ABC the 2 turns expected in its exported line;
        // PA0NET gets none and its field stays empty.
        testsupport::turnButton(w, 1)->click();
        testsupport::turnButton(w, 1)->click();
        testsupport::markBox(w, "Check1", 1)->setChecked(true);
        const QString path = dir->filePath("ronde.csv");
        // The answer has no extension, while the file is looked for as ronde.csv: the export has
        // to add it.
        fakes->dialogs.saveAnswers.enqueue(dir->filePath("ronde"));
        platform::setModalHook([&](QDialog &dialog) {
            auto *window = qobject_cast<history::frmExport *>(&dialog);
            QVERIFY(window);
            QVERIFY(window->optGetoond->isChecked());
            QVERIFY(window->optCsv->isChecked());
            window->cmdExporteren->click();
        });
        w.findChild<QAction *>("rondesexporteren")->trigger();
        QCOMPARE(fakes->dialogs.saveTitles, QStringList{"Opslaglocatie Ronde-1.csv"});
        QVERIFY(fakes->dialogs.saveProposals.first().endsWith("/Ronde-1.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
        // The heading line is skipped, and the empty last item comes from the line end after the
        // final row. Both stations carry 19:31:05 because the clock was not moved between the
        // check-ins.
        QCOMPARE(lines.mid(1), (QStringList{"1;2026-12-16;1;PA0NET;KEES;ENSCHEDE;1;;;nee;nee;2026-12-16 19:31:05",
                                            "1;2026-12-16;2;PA3ABC;JAN;ZWOLLE;6;;2;ja;nee;2026-12-16 19:31:05", ""}));
        QCOMPARE(fakes->dialogs.messages.last().text,
                 QStringLiteral("1 ronde opgeslagen in %1").arg(QDir::toNativeSeparators(path)));
    }

    // The mode is chosen beside the net's frequency and kept with each round
    // the controller writes; a round shown later keeps what it had.
    void theLiveRoundKeepsItsFrequencyAndMode()
    {
        frmMain &w = start();
        auto *mode = w.findChild<QComboBox *>(QStringLiteral("cboMode"));
        QVERIFY(mode);
        QCOMPARE(mode->currentText(), QStringLiteral("FM"));
        // Mode and frequency are set before the round begins, as they belong to the evening and
        // not to one round.
        mode->setCurrentText(QStringLiteral("DMR"));
        testsupport::headerBox(w, "txtFrequentie")->setText(QStringLiteral("438,600"));
        testsupport::headerBox(w, "txtBand")->setText(QStringLiteral("MHz"));
        QVERIFY(w.liveRound().beginNew());
        testsupport::headerBox(w, "txtNetvoerderCall")->setText("PA0NET");
        QVERIFY(w.checkIn().placeEntry("PA0NET"));
        QVERIFY(w.liveRound().saveNow());
        const qint64 id = w.rounds().currentId();
        bool found = false;
        store::RoundFacts facts = store::RoundFactsStore(*program->database).forRound(id, &found);
        QVERIFY(found);
        // The band is worked out from frequency and unit: 438,600 MHz gives 70cm, while txtBand
        // itself holds only the unit. The start time is the fake clock's, in UTC.
        QCOMPARE(QStringList({facts.frequency, facts.unit, facts.band, facts.mode, facts.startUtc.toString(Qt::ISODate)}),
                 QStringList({"438,600", "MHz", "70cm", "DMR", "2026-12-16T19:31:05Z"}));
        // The choice is kept for the next start.
        QCOMPARE(settings::SettingsFiles(dir->path()).netMode(), QStringLiteral("DMR"));
        // The next round gets the fields of its own evening; the first keeps its own.
        mode->setCurrentText(QStringLiteral("FM"));
        // Written with a point this time, where the first round used a comma; 145.375 must still
        // give 2m.
        testsupport::headerBox(w, "txtFrequentie")->setText(QStringLiteral("145.375"));
        QVERIFY(w.liveRound().beginNew());
        testsupport::headerBox(w, "txtNetvoerderCall")->setText("PA0NET");
        testsupport::sheetBox(w, "Text1", 0)->setText("PA0NET");
        QVERIFY(w.liveRound().saveNow());
        QVERIFY(w.rounds().currentId() != id);
        const store::RoundFacts next = store::RoundFactsStore(*program->database).forRound(w.rounds().currentId(), &found);
        QCOMPARE(QStringList({next.frequency, next.band, next.mode}), QStringList({"145.375", "2m", "FM"}));
        // Read again after the second round was saved, to show that changing the boxes did not
        // touch the facts of the first.
        facts = store::RoundFactsStore(*program->database).forRound(id, &found);
        QCOMPARE(QStringList({facts.frequency, facts.mode}), QStringList({"438,600", "DMR"}));
    }

    // The box of a finished run is gone before its result message shows, and
    // its timer never brings it back.
    void progressBoxIsGoneBeforeTheResultMessage()
    {
        // Declared before the run, so it outlives the run and the box that is found among its
        // children.
        QWidget owner;
        history::ProgressRun run(QStringLiteral("Rondes exporteren..."), &owner);
        const auto step = run.step();
        auto *box = owner.findChild<QProgressDialog *>(QStringLiteral("frmVoortgang"));
        QVERIFY(box);
        QVERIFY(step(1, 100));
        // Shown by hand, because a run this short might never bring the box up by itself, and
        // closing a hidden box would prove nothing.
        box->show();
        QVERIFY(step(100, 100));
        run.close();
        QVERIFY(!box->isVisible());
        // Keeps the event loop running for 600 ms, so a timer still pending in the box gets its
        // chance to show it again.
        QTest::qWait(600);
        QVERIFY(!box->isVisible());
    }

    void memberListImportShowsAPreviewAndChangesNothingUntilConfirmed_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed with updates") << true;
    }
    void memberListImportShowsAPreviewAndChangesNothingUntilConfirmed()
    {
        QFETCH(bool, confirm);
        frmMain &w = start();
        const QString path = dir->filePath("leden.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Call;Naam;Woonplaats;Postcode\r\nPA3ABC;Jantje;Kampen;\r\nDL1NEW;Anna;Zwolle;40210\r\nXYZ;Bob;Ede;\r\nkapot\r\n");
        file.close();
        fakes->dialogs.openAnswers.enqueue(path);
        platform::setModalHook([&](QDialog &dialog) {
            auto *window = qobject_cast<history::frmLedenImport *>(&dialog);
            QVERIFY(window);
            const QAbstractItemModel *lines = window->lstRegels->model();
            auto cell = [lines](int row, int column) { return lines->index(row, column).data().toString(); };
            QStringList headers;
            for (int c = 0; c < lines->columnCount(); ++c)
                headers << lines->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(headers, (QStringList{"Regel", "Call", "Naam", "Postcode", "QTH", "Land", "Locator", "Wat er gebeurt"}));
            QStringList rows;
            // Joins line number, call, postcode, country and outcome. The country is not in the
            // file: DL1NEW gets DUITSLAND from its call. Unreadable lines keep their number but
            // leave the fields between empty.
            for (int r = 0; r < lines->rowCount(); ++r)
                rows << QStringList{cell(r, 0), cell(r, 1), cell(r, 3), cell(r, 5), cell(r, 7)}.join('|');
            QCOMPARE(rows, (QStringList{"2|PA3ABC|||staat al in de lijst: blijft zoals het is",
                                        "3|DL1NEW|40210|DUITSLAND|nieuw station",
                                        "4||||niet te lezen: \"XYZ\" is geen call: een call is een voorvoegsel, een cijfer "
                                        "en letters (zoals PA3ABC), eventueel met /P of PA/ erbij",
                                        "5||||niet te lezen: 1 veld in plaats van 4"}));
            // Ticking the box rewrites the preview in place: the first row turns from kept to
            // updated and names each change, old value first, with the new text in capitals.
            window->chkBijwerken->setChecked(true);
            QCOMPARE(cell(0, 7),
                     QStringLiteral("staat al in de lijst: wordt bijgewerkt: naam: JAN → JANTJE; qth: ZWOLLE → KAMPEN"));
            // Even with updates ticked, the database still holds the two stations of start();
            // nothing is written before the button is clicked.
            QCOMPARE(store::readStations(*program->database).size(), 2);
            (confirm ? window->cmdImporteren : window->cmdAnnuleren)->click();
        });
        w.findChild<QAction *>("hamlijstimporteren")->trigger();
        const auto stations = store::readStations(*program->database);
        // Confirming adds only DL1NEW, 2 + 1 = 3, and updates PA3ABC; the two unreadable lines are
        // passed over. Cancelling leaves 2 stations and the name JAN.
        QCOMPARE(stations.size(), confirm ? 3 : 2);
        QCOMPARE(stations[0].values[1], confirm ? QStringLiteral("JANTJE") : QStringLiteral("JAN"));
        // The directory held by the window must match the store as well, without a restart.
        QCOMPARE(w.stationDirectory().records().count(), confirm ? 3 : 2);
        if (confirm)
            QCOMPARE(fakes->dialogs.messages.last().text, QStringLiteral("1 station toegevoegd, 1 bijgewerkt."));
    }
};

QTEST_MAIN(HistoryWindowsTest)
#include "test_historywindows.moc"
