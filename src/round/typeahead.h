#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>

class QDialog;
class QKeyEvent;
class QLineEdit;
class QTimer;
class QWidget;

namespace platform {
class StrayKeysTo;
}

namespace ronde {

// The keyboard of a check-in series. A controller types the next callsign
// while the add window is still closed, or while the windowing system is
// still mapping it: those keys belong to the next add window, in order, and
// never to the sheet behind it.
// - After hold(), every key meant for the sheet window is held back.
// - run() shows the add window over the sheet; the held keys go into its
//   entry box first, each through the box's own key rules, as if typed there;
//   an Enter among them that places a call closes the window and the rest
//   waits for the next one. While the window is open, keys that still reach
//   the sheet window follow into the box, and the sheet takes no mouse input
//   and cannot be closed, as behind a modal window.
// - end() closes the series: held keys are dropped. After a stop on a full
//   round the sheet also ignores keys until the keyboard has been quiet for
//   QuietMs, so the rest of a burst typed ahead does not land in a row.
// - endByUser() (Escape, the close box) also drops the keys typed ahead of
//   it, but the sheet takes the keyboard at once and, for StrayMs, keys still
//   on their way to the closed add window come to it: keys typed after the
//   Escape go where the sheet's focus is, and a click reaches the sheet.
class TypeAhead : public QObject {
    Q_OBJECT
public:
    static constexpr int QuietMs = 1000;
    static constexpr int StrayMs = 1500;

    explicit TypeAhead(QWidget &sheetWindow);
    ~TypeAhead() override;

    void hold();
    int run(QDialog &window, QLineEdit &entry);
    // The series ended by itself (a full round, the live round gone): held keys are dropped.
    void end(bool dropUntilQuiet);
    // The user ended it (Escape, the close box): the sheet takes the keyboard back at once.
    void endByUser();

    bool isHolding() const { return holding_; }
    // A series is under way: the add window is open or keys wait for the next one.
    bool seriesRunning() const { return holding_ || windowOpen(); }
    bool isDropping() const;
    int heldCount() const { return int(held_.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool windowOpen() const;
    void deliverHeld();
    void engage();
    void disengageWhenIdle();

    QWidget &sheet_;
    QPointer<QDialog> window_;
    QPointer<QLineEdit> entry_;
    std::deque<std::unique_ptr<QKeyEvent>> held_;
    QTimer *quiet_;
    QTimer *strayAfterEnd_;
    // Keys sent to an add window that has just closed come to the sheet.
    std::unique_ptr<platform::StrayKeysTo> strayKeys_;
    bool holding_ = false;
    bool delivering_ = false;
    bool engaged_ = false;
};

} // namespace ronde
