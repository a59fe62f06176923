#pragma once

#include "settings/callbooksetup.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace settings {
class SettingsFiles;
}

namespace callbook {

class CallbookClient;
class CallbookLookups;

// "Callbook": which online callbook fills the visitors (none, HamQTH,
// QRZ.com), the user name and the password, and "Proberen", which logs in
// and says whether it worked. The service and user name go to the settings
// file "callbook"; the password only to the desktop's keyring (or, without
// one, into memory for this run). A password field left empty keeps the
// password kept before.
class CallbookSettingsDialog : public QDialog {
    Q_OBJECT
public:
    CallbookSettingsDialog(settings::SettingsFiles &settings, CallbookLookups &lookups, QWidget *parent = nullptr);
    ~CallbookSettingsDialog() override;

    settings::CallbookSetup shownSetup() const;

    // "Proberen" and "Opslaan", also for the tests.
    void tryLogin();
    void save();

private:
    void tryWith(const QString &password);
    void showResult(const QString &text);
    void setBusy(bool busy);

    settings::SettingsFiles &settings_;
    CallbookLookups &lookups_;
    CallbookClient *tester_ = nullptr;
    QComboBox *cboService;
    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QPushButton *cmdProberen;
    QPushButton *cmdOpslaan;
    QPushButton *cmdAnnuleren;
    QLabel *lblResult;
};

} // namespace callbook
