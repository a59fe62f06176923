#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace app {

// The splash: picture, version and revision, maker mark with the year.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    QLabel *picture;
    QLabel *lblVersion;
    QLabel *lblRevision;
    QLabel *lblMakerMark;
    QLabel *lblCredit;
    QTimer *Timer1;   // 2555 ms, closes the splash

    // The version text: major with four digits, then minor (1 and 5 give "00015").
    static QString versionText(int major, int minor);

    // The timer's tick or a click on the picture.
    void finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace app
