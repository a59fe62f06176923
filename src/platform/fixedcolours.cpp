/*
 * Keeps text readable on controls with a text colour of their own or a background set by the
 * program. setFixedTextColour stores its colour as a property on the widget; the other two public
 * functions read it back, so they honour it only when it was set before they run. The widget's
 * class decides which palette roles count as its text and background.
 */
#include "platform/fixedcolours.h"

#include "platform/contrast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

namespace platform {

namespace {

const char *const FixedTextProperty = "netvoerderFixedTextColour";

// Boxes draw their text on Base; labels, check boxes and frames on Window.
bool drawsOnBase(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
}

// A check box is a QAbstractButton too, but its caption lies on the window, so it is kept out of
// the button case. backgroundRole has to sort widgets the same way, or text would be matched with
// the wrong background.
QPalette::ColorRole textRole(const QWidget *widget)
{
    if (drawsOnBase(widget))
        return QPalette::Text;
    if (qobject_cast<const QAbstractButton *>(widget) && !widget->inherits("QCheckBox"))
        return QPalette::ButtonText;
    return QPalette::WindowText;
}

QPalette::ColorRole backgroundRole(const QWidget *widget)
{
    if (drawsOnBase(widget))
        return QPalette::Base;
    if (qobject_cast<const QAbstractButton *>(widget) && !widget->inherits("QCheckBox"))
        return QPalette::Button;
    return QPalette::Window;
}

QColor fixedText(const QWidget *widget)
{
    // Without the property this gives an invalid colour, which callers take as no fixed colour.
    return widget->property(FixedTextProperty).value<QColor>();
}

} // namespace

void setFixedTextColour(QWidget *widget, const QColor &colour)
{
    widget->setProperty(FixedTextProperty, colour);
    QPalette palette = widget->palette();
    palette.setColor(textRole(widget), colour);
    const QPalette::ColorRole back = backgroundRole(widget);
    // Taken from the application, since the widget's own palette may already hold an earlier
    // background.
    const QColor system = QApplication::palette().color(back);
    const QColor own = backgroundForFixedText(colour, system);
    if (own != system) {
        palette.setColor(back, own);
        // A plain label does not paint its Window colour unless auto-fill is on.
        if (back == QPalette::Window)
            widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

QColor restingBackground(const QWidget *widget)
{
    const QColor system = QApplication::palette().color(QPalette::Base);
    const QColor fixed = fixedText(widget);
    return fixed.isValid() ? backgroundForFixedText(fixed, system) : system;
}

void setBackgroundKeepingTextReadable(QWidget *widget, const QColor &background)
{
    QPalette palette = widget->palette();
    // Naming no colour group sets the disabled background as well.
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Button, background);
    // A fixed colour stays while it is legible at all; other text follows
    // the system's. Disabled text keeps its greyed look.
    const QColor fixed = fixedText(widget);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText}) {
            // For a line edit with a legible fixed colour, Text gets that colour while ButtonText
            // still goes through readableTextOn.
            if (fixed.isValid() && role == textRole(widget) && contrastRatio(fixed, background) >= FixedColourContrast)
                palette.setColor(group, role, fixed);
            else
                palette.setColor(group, role, readableTextOn(background, QApplication::palette().color(group, role)));
        }
    }
    widget->setPalette(palette);
}

} // namespace platform
