/*
 * Keeps the three header boxes and the live round in step. A change in a box goes to editHeader(),
 * and the round's signals bring its value back through show(), with showing_ keeping that from
 * counting as an edit.
 */
#include "round/roundheader.h"

#include "platform/services.h"
#include "round/calendar.h"
#include "round/liveround.h"

#include <QLineEdit>

namespace ronde {

namespace {

constexpr HeaderField Fields[] = {HeaderField::ControllerCall, HeaderField::ControllerName, HeaderField::Date};

} // namespace

RoundHeader::RoundHeader(LiveRound &live, QLineEdit &controllerCall, QLineEdit &controllerName, QLineEdit &date,
                         QObject *parent)
    : QObject(parent), live_(live), boxes_{&controllerCall, &controllerName, &date}
{
    for (const HeaderField field : Fields)
        connect(boxOf(field), &QLineEdit::textChanged, this, [this, field](const QString &text) {
            if (!showing_)
                live_.editHeader(field, text);
        });
    connect(&live_, &LiveRound::roundShown, this, &RoundHeader::show);
    connect(&live_, &LiveRound::headerChanged, this, &RoundHeader::show);
}

// The index is the enumerator's number, so boxes_ must list call, name and date in the order of
// HeaderField.
QLineEdit *RoundHeader::boxOf(HeaderField field) const
{
    return boxes_[static_cast<size_t>(field)];
}

void RoundHeader::show()
{
    showing_ = true;
    for (const HeaderField field : Fields) {
        QLineEdit *box = boxOf(field);
        QString text = headerText(live_.round(), field);
        // No round to show (an empty store): the date box keeps today's date.
        if (!live_.showsRound() && field == HeaderField::Date)
            text = longDate(platform::clock().localNow().date());
        // An unchanged text is not set again, because setText() would move the cursor to the end
        // while the user types in the middle.
        if (box->text() != text)
            box->setText(text);
    }
    showing_ = false;
}

} // namespace ronde
