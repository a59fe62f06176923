#pragma once

#include "history/memberimport.h"
#include "history/memberpreview.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace store {
class Database;
}

namespace history {

// The preview of a member list import: which stations are new, which calls
// the directory already has (updated only when chosen), which lines cannot
// be read. Nothing changes before "Importeren".
class frmLedenImport : public QDialog {
    Q_OBJECT
public:
    frmLedenImport(store::Database &database, const QString &fileName, MemberImportPlan plan,
                   QWidget *owner = nullptr);

    QLabel *lblSamenvatting;
    QTableView *lstRegels;   // over preview_: one row per line of the file
    QCheckBox *chkBijwerken;
    QPushButton *cmdImporteren;
    QPushButton *cmdAnnuleren;

    // Stores the changes in one go; closes the window when they are stored.
    void importNow();
    // While the stations are being stored the window stays ("Annuleren" in
    // the progress box stops the storing).
    void reject() override;

private:
    void showLines();

    store::Database &database_;
    MemberImportPlan plan_;
    MemberPreviewModel *preview_;
    bool importing_ = false;
};

} // namespace history
