#pragma once

#include "round/roundvalue.h"

#include <QObject>
#include <array>

class QLineEdit;

namespace ronde {

class LiveRound;

// The header boxes of the sheet ("Ronde": controller call, controller name,
// date). They show the header of the live round's value, and whatever is
// typed into them, or set by code, is a request to the live round: refused,
// the box shows the value again. Without a round on the sheet the date box
// shows today's date.
class RoundHeader : public QObject {
    Q_OBJECT
public:
    RoundHeader(LiveRound &live, QLineEdit &controllerCall, QLineEdit &controllerName, QLineEdit &date,
                QObject *parent = nullptr);

    // Puts the value's header into the boxes, without asking anything.
    void show();

private:
    QLineEdit *boxOf(HeaderField field) const;

    LiveRound &live_;
    std::array<QLineEdit *, 3> boxes_;
    bool showing_ = false;
};

} // namespace ronde
