#pragma once

#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>

namespace platform {

// A label and a text box placed as the form places them: by name, text and
// geometry (in pixels; see twRect).
inline QLabel *formLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

inline QLineEdit *formLineEdit(QWidget *parent, const QString &name, const QRect &geometry, bool bold = false)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    if (bold)
        box->setFont(verdana(9, true));
    return box;
}

} // namespace platform
