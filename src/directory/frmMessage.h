#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QTimer;

namespace directory {

// The short notice after a copy to the clipboard. It closes itself after
// 1.1 s and has no close button of its own.
class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget *parent = nullptr);

    // Where the notice stands when shown: this many twips right of and below
    // the owner window's top left corner.
    void placeAtTwips(int right, int down);

    QLabel *Label1;
    QTimer *Timer1;   // 1100 ms from creation

public slots:
    void Timer1Tick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPoint offset_;
    bool closing_ = false;
};

} // namespace directory
