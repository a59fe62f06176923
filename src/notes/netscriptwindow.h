#pragma once

#include "round/netscript.h"

#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTimer;

namespace output {
class PrinterService;
}
namespace store {
class Database;
}

namespace notes {

// "Draaiboek": the net's script with its placeholders filled from the round
// on the sheet and the clock, shown beside the main window while the net
// runs and kept up to date as the round changes, without ever taking the
// keyboard from the window the controller types in. The tab "Bewerken" edits
// the script as plain text, the placeholders listed beside it (a double-click
// puts one in); an unknown placeholder stays as written and is marked. Ctrl+P
// prints the filled script. The script is kept with the database (the file
// "draaiboek" in the program folder, or the club database's).
class NetScriptWindow : public QWidget {
    Q_OBJECT
public:
    using Sources = std::function<ronde::ScriptSources()>;

    NetScriptWindow(store::Database &database, QString folder, output::PrinterService &printers, Sources sources,
                    QWidget *mainWindow);

    // The filled script as shown.
    QString filledText() const;
    QString script() const;
    void setScript(const QString &script);
    // Keeps the edited script; false (and told why) when it could not be kept.
    bool save();
    void printScript();
    // Fills the placeholders again (the round changed, a minute went by).
    void refresh();
    // Opens the window beside the main window, or raises it.
    void showBeside();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void insertPlaceholder(int row);

    store::Database &database_;
    QString folder_;
    output::PrinterService &printers_;
    Sources sources_;
    QWidget *mainWindow_;
    QTabWidget *tabs_;
    QTextBrowser *filled_;
    QPlainTextEdit *editor_;
    QListWidget *placeholders_;
    QLabel *unknown_;
    QPushButton *saveButton_;
    QTimer *clock_;
    QString saved_;
    QString filledText_;
};

} // namespace notes
