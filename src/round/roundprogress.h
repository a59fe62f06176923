#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace ronde {

// "Voortgang geplande tijd" at the foot of the sheet: the timer line (Label5),
// which tells when the round began and is planned to end, over the bar of the
// planned time used so far (ProgressBar1). It stands at its designed place on
// the page it is made on; on a laptop the main window's status strip takes it
// over whole. Only the round's timing (RoundTiming) changes what it shows.
class RoundProgress : public QWidget {
    Q_OBJECT
public:
    explicit RoundProgress(QWidget *page);

    QString line() const;
    void setLine(const QString &text);
    // The bar's length is the planned time; used is how much of it has gone.
    // Both in the count's units.
    void showPlanned(int units);
    void showUsed(int units);
    // A paused count shows a red line, and the bar says so in words.
    void showPaused(bool paused);

signals:
    // The user clicked the bar: pause, or go on.
    void barClicked();

private:
    QLabel *line_;
    QProgressBar *bar_;
};

} // namespace ronde
