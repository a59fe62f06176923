#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace platform {

// A record navigator strip: buttons to the first, previous, next and last
// record around a caption. It only reports the buttons; the owner moves its
// record set and sets the caption.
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
