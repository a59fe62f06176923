#pragma once

#include <QList>
#include <QWidget>

namespace app {

// The part of the main window that stays in view on a screen too small for
// the designed window: the lines the controller must always see (the save
// notice, the round's timer line and bar, the navigator) are taken off the
// scrolling page and shown here, under it.
//
// Controls are taken over in bands. A band keeps the controls as they were
// arranged on the page (same sizes, same horizontal places, same distances
// between them); the bands stand one under another in the order they were
// added. A band none of whose controls is shown takes no room.
class StatusStrip : public QWidget {
    Q_OBJECT
public:
    explicit StatusStrip(QWidget *parent = nullptr);

    void addBand(const QList<QWidget *> &controls);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBandsInUse();

    struct Band {
        QWidget *area;
        QList<QWidget *> controls;
    };
    QList<Band> bands_;
};

} // namespace app
