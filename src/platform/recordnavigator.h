#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace platform {

// A record navigator strip: buttons to the first, previous, next and last
// record around a caption. It only reports the buttons; the owner moves its
// record set and sets the caption. The buttons take no focus; from the
// keyboard they are Ctrl+Home, Ctrl+PgUp, Ctrl+PgDown and Ctrl+End,
// anywhere in the navigator's window.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    explicit RecordNavigator(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const;

signals:
    void firstClicked();
    void previousClicked();
    void nextClicked();
    void lastClicked();

private:
    QLabel *caption_;
};

} // namespace platform
