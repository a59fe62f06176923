#pragma once

#include "history/regulars.h"

#include <QHash>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ronde {
class LiveRound;
}

namespace history {

class NetHistory;

// "Nog niet aangemeld": during a live net (and while following one) a small
// window beside the sheet lists the regulars of the net that have not checked
// in yet, most regular first ("PA1AAA  JAN  7 van 8"). Enter or a double-click
// on a line asks for that station's check-in (checkInRequested), which the
// main window hands to the check-in series as if the call were typed there;
// the line goes once the call is in the round. While following, the list is
// read-only. It shows by itself, without taking the focus, while a net runs
// and regulars are missing (unless the controller closed it), and goes once
// all are in; showList() brings it back with the focus on the list. Its rule and whether it shows are kept in "vastedeelnemers".
class RegularsWindow : public QWidget {
    Q_OBJECT
public:
    RegularsWindow(NetHistory &history, ronde::LiveRound &live, QString folder, QWidget *mainWindow);

    // The lines shown, in order (tests read these, as a user reads the list).
    QStringList lines() const;
    // The calls of the lines, in order.
    QStringList calls() const;
    const RegularsSettings &settings() const { return settings_; }
    void setRule(const RegularsRule &rule);
    // The shortcut: shows the list (when a net runs) and gives it the focus.
    void showList();
    // Works the list out again from the history and the round on the sheet.
    void refresh();
    // The line's call is checked in, as Enter on it does.
    void checkInLine(int index);
    // The small window for the rule ("Instellingen…").
    void editRule();

signals:
    void checkInRequested(const QString &call);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool netRuns() const;
    void followMode();
    void historyRead();
    void placeBesideMainWindow();
    void keepShown(bool shown);

    NetHistory &history_;
    ronde::LiveRound &live_;
    QString folder_;
    QWidget *mainWindow_;
    QListWidget *list_;
    QPushButton *settingsButton_;
    RegularsSettings settings_;
    QVector<RegularStation> regulars_;
    QHash<QString, QString> names_;
    bool placed_ = false;
};

} // namespace history
