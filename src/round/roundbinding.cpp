/*
 * Connects line edits and check boxes to columns of the record set through Qt signals. The bind
 * methods register a control and forward its changes to the current record; showCurrent goes the
 * other way, with showing_ keeping the two from feeding each other.
 */
#include "round/roundbinding.h"

#include "store/recordset.h"

#include <QCheckBox>
#include <QLineEdit>

namespace ronde {

RoundBinding::RoundBinding(store::RecordSet &records, QObject *parent) : QObject(parent), records_(records) {}

void RoundBinding::bindText(QLineEdit *box, const QString &column)
{
    bound_.append({box, nullptr, column});
    connect(box, &QLineEdit::textChanged, this, [this, column](const QString &text) {
        if (!showing_)
            records_.setValue(column, text);
    });
}

void RoundBinding::bindCheck(QCheckBox *box, const QString &column)
{
    bound_.append({nullptr, box, column});
    connect(box, &QCheckBox::toggled, this, [this, column](bool on) {
        if (!showing_)
            records_.setValue(column, on);
    });
}

void RoundBinding::showCurrent()
{
    // setText and setChecked emit their change signals before they return, so the handlers run
    // inside this loop. Without showing_ they would write each shown value back into the record.
    showing_ = true;
    for (const Bound &b : bound_) {
        if (b.text)
            b.text->setText(records_.text(b.column));
        else
            b.check->setChecked(records_.boolValue(b.column));
    }
    showing_ = false;
}

} // namespace ronde
