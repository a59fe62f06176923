#pragma once

#include "history/progressrun.h"
#include "history/roundexport.h"
#include "history/shownround.h"

#include <QDialog>
#include <atomic>
#include <functional>

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace store {
class Database;
}

namespace history {

// "Rondes exporteren": the shown round or all rounds of a period, as CSV
// for a spreadsheet (semicolon or comma between the cells) or as ADIF for a
// logbook program (ADI, or ADX with the international texts). Contacts of
// rounds without any stored time get the usual start time of the net.
class frmExport : public QDialog {
    Q_OBJECT
public:
    frmExport(store::Database &database, ShownRound shown, QWidget *owner = nullptr);

    QRadioButton *optGetoond;
    QRadioButton *optPeriode;
    QDateEdit *dtpVan;
    QDateEdit *dtpTot;
    QRadioButton *optCsv;
    QComboBox *cboScheidingsteken;
    QRadioButton *optAdif;
    QRadioButton *optAdx;
    QTimeEdit *tijBegintijd;
    QPushButton *cmdExporteren;
    QPushButton *cmdAnnuleren;

    // Gathers the rounds, asks for the file and writes it; the window closes
    // once a file was written.
    void exportNow();

    // While an export runs, closing the window cancels it instead.
    void reject() override;

private:
    bool gather(ExportInput &input, QString &proposedName, int &undated);
    // Runs work beside the window under the progress box; false when cancelled.
    bool runAside(ProgressRun &progress, const std::function<void(const ProgressRun::Step &)> &work);

    store::Database &database_;
    ShownRound shown_;
    ProgressRun *running_ = nullptr;
    std::atomic<bool> cancelRunning_{false};
};

} // namespace history
