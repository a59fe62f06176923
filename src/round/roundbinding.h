#pragma once

#include <QObject>
#include <QVector>

class QCheckBox;
class QLineEdit;

namespace store {
class RecordSet;
}

namespace ronde {

// Binds controls to the columns of a record set: showing a record puts its
// values into the controls without marking it changed; a change of a bound
// control, typed or set by code, goes into the current record.
class RoundBinding : public QObject {
    Q_OBJECT
public:
    explicit RoundBinding(store::RecordSet &records, QObject *parent = nullptr);

    // Controls are filled in the order they were bound.
    void bindText(QLineEdit *box, const QString &column);
    void bindCheck(QCheckBox *box, const QString &column);

    void showCurrent();

private:
    struct Bound {
        QLineEdit *text = nullptr;
        QCheckBox *check = nullptr;
        QString column;
    };
    store::RecordSet &records_;
    QVector<Bound> bound_;
    bool showing_ = false;
};

} // namespace ronde
