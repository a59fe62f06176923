#pragma once

#include <QLabel>

class QTimer;

namespace app {

// A line beside the sheet's notices that tells something for a few seconds
// and goes by itself ("PA1XYZ doet voor het eerst mee"). A newer text takes
// the place of one still shown.
class PassingNote : public QLabel {
    Q_OBJECT
public:
    static constexpr int ShownMs = 6000;

    PassingNote(QWidget *parent, const QRect &geometry);

    void tell(const QString &text);
    // Takes the note away now (tests, and the timer).
    void clearNote();

private:
    QTimer *timer_;
};

} // namespace app
