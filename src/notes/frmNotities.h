#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace store {
class Database;
class RecordSet;
}

namespace notes {

// "Notities": ten notes on ten tabs (nine numbered ones and the agenda),
// bound to n1..n10 of the last row of table notes, kept from run to run.
class frmNotities : public QDialog {
    Q_OBJECT
public:
    frmNotities(store::Database &database, QWidget *owner = nullptr);

    // The note box with its one-based number (1..10; 10 is the agenda).
    QPlainTextEdit *txtNot(int index) const { return txtNot_.at(size_t(index - 1)); }

    QTabWidget *SSTab1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Command2 = nullptr;   // "Wis"
    QPushButton *Command1 = nullptr;   // "OK"
    QTimer *Timer1 = nullptr;
    QTimer *tmrOpstart = nullptr;
    store::RecordSet *Data1 = nullptr;

    // "OK": empty notes become a single blank, then save and close.
    void Command1_Click();
    // "Wis": after the question, the note in front becomes a single blank.
    void Command2_Click();
    // 300 ms after opening: the keyboard focus into the first note.
    void Timer1_Timer();
    // 444 ms after opening: the last row of the notes.
    void tmrOpstart_Timer();

protected:
    // Every way of closing (OK, close box, Escape) saves the notes.
    void done(int result) override;

private:
    void SSTab1_Click(int tabIndex);
    void showRecord();
    void save();

    std::array<QPlainTextEdit *, 10> txtNot_{};
    bool showing_ = false;
};

// Opens the notes window modal over the owner (the main window).
void showNotes(store::Database &database, QWidget *owner);

} // namespace notes
