#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

namespace platform {
class RecordNavigator;
}

namespace directory {

class Directory;
class frmMultiFound;

// The station directory window: one station at a time with its ten fields,
// moving, adding, saving and deleting, the field rules, the search, web
// lookups and copying. Destroyed when it closes; the stations and the
// current one live on in the Directory.
class SearchRun;

class frmAmateur : public QDialog {
    Q_OBJECT
public:
    frmAmateur(Directory &directory, const QString &programFolder, QWidget *parent = nullptr);
    ~frmAmateur() override;

    // The round sheet opens the directory for one of its participants: the
    // name is searched 500 ms later, and when nothing is found the user is
    // offered to add the participant. Show the window modal afterwards.
    void handOver(int slotIndex, const QString &name, const QString &call);
    // What an online callbook told of the handed-over station: a station
    // added for it starts with these too (empty ones are left out).
    void handOverDetails(const QString &qth, const QString &grid, const QString &land);

    // The e-mail rule; a wrong address gets its message here.
    bool isEmail(const QString &address);

    // The text of field 0..9 (call, naam, adres, postcode, qth, grid, land,
    // telefoon, email, byzonderheden) and setting it as code does.
    QString fieldText(int index) const;
    void setFieldText(int index, const QString &text);

    // Created by the first search and kept hidden between searches.
    frmMultiFound *multiFound();

    QMenuBar *menuBar;
    QMenu *opties;
    QAction *delham;
    QAction *startmetgedeeltecall;
    QAction *exporteren;        // "Exporteren naar CSV…"
    QAction *ledenimporteren;   // "Ledenlijst importeren…"

    QLabel *lblMessage;
    QList<QWidget *> txtFields;   // 0..8 QLineEdit, 9 QPlainTextEdit
    QList<QLabel *> lblLabels;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QPushButton *cmdUpdate;
    QPushButton *cmdAdd;
    QPushButton *Command2;
    QPushButton *cmdMap;
    QPushButton *cmdZoekGrid;
    QPushButton *Command3;

    QGroupBox *Frame1;
    QLabel *Label5;
    QLineEdit *txtZoek;
    QPushButton *Command4;
    QLabel *Label4;
    QComboBox *Combo1;
    QPushButton *Command1;
    QCheckBox *Check1;

    QLineEdit *txtX;
    QLineEdit *txtZnaam;
    QLineEdit *txtZcall;
    QCheckBox *Check2;

    platform::RecordNavigator *Data1;

    QTimer *opstarttimer;   // 300 ms once: the last station
    QTimer *Timer1;         // 2000 ms: clears the status line
    QTimer *tmrKlik;        // 500 ms: the hand-over search

public slots:
    void opstarttimerTick();
    void Timer1Tick();
    void tmrKlikTick();

    void cmdUpdateClick();
    void cmdAddClick();
    void Command1Click();   // "&Zoek"
    void Command4Click();   // "wis"
    void Command2Click();   // copy callsign
    void Command3Click();   // copy e-mail
    void cmdMapClick();
    void cmdZoekGridClick();
    void txtFieldsDblClick(int index);
    void txtFieldsLostFocus(int index);
    void Combo1LostFocus();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void showCurrent();
    void afterMove();
    void txtFieldsChange(int index);
    // Runs the leave rule of the field being edited now, on the station it
    // belongs to, before anything leaves or writes that station.
    void leaveEnteredField();
    bool txtFieldsKeyPress(int index, QKeyEvent *event);
    bool txtZoekKeyPress(QKeyEvent *event);
    void txtZoekChange();
    void delhamClick();
    void startmetgedeeltecallClick();
    void copyWithNotice(const QString &text, int noticeTopTwips);
    void setBusy(bool busy);
    // A pattern search of the file, its lines shown as they are read.
    void streamSearch(int chooser, const QString &text, bool partialCall);
    // Ends the search still running, if any; true when there was one.
    bool cancelSearch();
    void showNoMatch(bool exact);

    Directory &directory_;
    SearchRun *runningSearch_ = nullptr;   // the search reading now, if any
    QString programFolder_;
    frmMultiFound *multiFound_ = nullptr;
    QWidget *remarksViewport_ = nullptr;
    bool loading_ = false;
    int enteredField_ = -1;   // the field whose leave rule is still to run
    QString handedQth_, handedGrid_, handedLand_;   // the callbook's details of the handed-over station
    bool leaving_ = false;
    bool proposing_ = false;  // a leave rule runs on an untouched new station
    bool applyingRule_ = false;
    bool busy_ = false;
    bool startsOnLookedUpStation_ = false;
};

} // namespace directory
