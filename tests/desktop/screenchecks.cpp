/*
 * Looks for faults a person would see in a window, by measuring its controls instead of comparing
 * pictures. clippedCaptions walks over the visible controls and hands each to the check for its
 * class, which works out the pixels its text needs and reports through need when the control has
 * fewer. unreadableTexts makes a similar walk but compares palette colours through checkContrast.
 * The checks change nothing in the window; they append lines to one list, and an empty list means
 * nothing was found.
 */
#include "screenchecks.h"

#include "platform/contrast.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>

namespace {

// Controls without an object name are reported by their class name, so a finding always points
// somewhere.
QString where(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Gives the text as it is drawn. A doubled ampersand is first parked as a control character, or
// removing the single ones would take it too: "Save && &Close" becomes "Save & Close".
QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// An exact fit is enough: 80 px needed in 80 px is not reported, 81 px is.
void need(QStringList &found, const QWidget *w, const QString &text, int needed, int available)
{
    if (needed > available)
        found << QStringLiteral("%1 \"%2\": needs %3 px, has %4 px").arg(where(w), text).arg(needed).arg(available);
}

// A text is hidden where a control stacked above it covers it.
void checkCovered(QStringList &found, const QWidget *w, const QRect &textArea)
{
    // A widget without a parent has no siblings that could cover it.
    const QWidget *parent = w->parentWidget();
    if (!parent)
        return;
    // The text area is in the widget's own coordinates and the siblings' geometry in the parent's,
    // so the area is moved by the widget's position before they are compared.
    const QRect text = textArea.translated(w->pos());
    const QObjectList siblings = parent->children();
    // Qt draws later children over earlier ones, so only the siblings after this widget can hide
    // its text. The const_cast is there only because indexOf wants a non-const pointer; nothing is
    // changed.
    for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(w)) + 1; i < siblings.size(); ++i) {
        auto *above = qobject_cast<const QWidget *>(siblings.at(i));
        // Children that are not widgets, such as layouts, come out of the cast as null. Separate
        // windows and hidden siblings cover nothing here.
        if (!above || above->isWindow() || !above->isVisibleTo(parent))
            continue;
        // For a group box only the top edge moves. With its top at 100 and a font 16 px high,
        // covering starts at 108, so a text whose last pixel row is 107 is not reported.
        QRect covering = above->geometry();
        // A frame's top edge is its title's band; its line runs through the title's middle.
        if (qobject_cast<const QGroupBox *>(above))
            covering.setTop(covering.top() + QFontMetrics(above->font()).height() / 2);
        if (covering.intersects(text))
            found << QStringLiteral("%1 \"%2\": covered by %3").arg(where(w), withoutMnemonic(
                                                                           w->property("text").toString()),
                                                                       where(above));
    }
}

void checkLabel(QStringList &found, const QLabel *label)
{
    // Rich text holds markup, and measuring the raw string would count the tags as visible
    // characters.
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
        return;
    const QFontMetrics fm(label->font());
    const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
    if (label->wordWrap()) {
        // The text is wrapped to the width of the area and may grow past its bottom, so the height
        // is what shows whether all lines fit.
        const QRect used = fm.boundingRect(area, int(label->alignment()) | Qt::TextWordWrap, label->text());
        need(found, label, label->text(), used.height(), area.height());
        // Wrapping happens between words only, so each word must fit the width by itself, however
        // high the label is.
        for (const QString &word : label->text().split(QLatin1Char(' ')))
            need(found, label, word, fm.horizontalAdvance(word), area.width());
    } else {
        need(found, label, label->text(), fm.horizontalAdvance(label->text()), area.width());
        need(found, label, label->text(), fm.height(), area.height());
    }
    // Only the part where the text is drawn may not be covered, not the whole label: a 60 px text,
    // left-aligned in a 200 px label, leaves the right 140 px free for other controls. The size is
    // bounded by the area so that a text too long does not reach outside its own label.
    checkCovered(found, label,
                 QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                     fm.size(Qt::TextSingleLine, label->text()).boundedTo(area.size()), area));
}

void checkButton(QStringList &found, const QAbstractButton *button)
{
    const QString text = withoutMnemonic(button->text());
    if (text.isEmpty())
        return;
    // These draw an indicator beside the text. The size hint already counts it and the gap, so it
    // replaces the sum used for other buttons.
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
        need(found, button, text, button->sizeHint().width(), button->width());
        need(found, button, text, QFontMetrics(button->font()).height(), button->height());
        return;
    }
    const QFontMetrics fm(button->font());
    // The 4 px are the gap between icon and text; without an icon both fall away.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    // A little air on both sides inside the button's frame.
    const int frame = 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 4;
    // With a 50 px text, a 16 px icon and a frame width of 2, this asks for 50 + 20 + 8 = 78 px.
    need(found, button, text, fm.horizontalAdvance(text) + icon + frame, button->width());
    need(found, button, text, fm.height(), button->height());
}

void checkGroupBox(QStringList &found, const QGroupBox *box)
{
    const QFontMetrics fm(box->font());
    // The 8 px leave room for the frame line beside the title.
    need(found, box, box->title(), fm.horizontalAdvance(box->title()) + 8, box->width());
}

void checkTabBar(QStringList &found, const QTabBar *bar)
{
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: a tab at 150 that is
    // 60 px wide has right() 209 and needs a bar of 210 px. Each tab past the edge is reported
    // separately.
    for (int i = 0; i < bar->count(); ++i)
        need(found, bar, bar->tabText(i), bar->tabRect(i).right() + 1, bar->width());
}

void checkMenuBar(QStringList &found, const QMenuBar *bar)
{
    const QList<QAction *> actions = bar->actions();
    // The last entry is taken as the rightmost: when it fits, so do those before it.
    if (!actions.isEmpty())
        need(found, bar, withoutMnemonic(actions.last()->text()), bar->actionGeometry(actions.last()).right() + 1,
             bar->width());
}

void checkComboBox(QStringList &found, const QComboBox *combo)
{
    const QFontMetrics fm(combo->font());
    // The arrow and the frame take about a line's height on the right.
    const int arrow = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo) + 8;
    // Measures every item, not only the current one, since each can be chosen and must then fit
    // the closed box.
    for (int i = 0; i < combo->count(); ++i)
        need(found, combo, combo->itemText(i), fm.horizontalAdvance(combo->itemText(i)) + arrow, combo->width());
}

// isVisibleTo asks whether the control would show if the window did, so the window need not be on
// screen. Controls without any area are left out.
bool shown(const QWidget *w, const QWidget *window)
{
    return w->isVisibleTo(window) && !w->size().isEmpty();
}

// The colour a transparent control's text is drawn on: the first ancestor
// that paints its own background, else the window.
QColor behind(const QWidget *w)
{
    // Starts at the widget itself, so a label that fills its own background is judged against that
    // colour.
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(p->backgroundRole());
    return w->palette().color(QPalette::Window);
}

// Tells strong colours from blacks, greys and whites by saturation, which runs from 0 to 255: pure
// red has 255 and counts as fixed, any grey has 0 and does not. The colour is converted to RGB
// first because QColor's comparison also looks at the colour model.
bool fixedColour(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return rgb != QColor(Qt::black) && rgb != QColor(Qt::white) && rgb.hslSaturation() > 128;
}

void checkContrast(QStringList &found, const QWidget *w, const QColor &text, const QColor &background)
{
    const double ratio = platform::contrastRatio(text, background);
    // The text colour decides which of the two limits applies, and a ratio equal to the limit
    // passes.
    const double needed = fixedColour(text) ? platform::FixedColourContrast : platform::ReadableContrast;
    if (ratio < needed)
        found << QStringLiteral("%1: contrast %2 (text %3 on %4)")
                     .arg(where(w))
                     .arg(ratio, 0, 'f', 2)
                     .arg(text.name(), background.name());
}

} // namespace

// Control classes without a branch below are not checked, so a new kind of captioned control needs
// one of its own.
QStringList clippedCaptions(QWidget *window)
{
    QStringList found;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren leaves out the window itself, which may be a captioned control too.
    widgets.prepend(window);
    for (const QWidget *w : widgets) {
        if (!shown(w, window))
            continue;
        if (auto *label = qobject_cast<const QLabel *>(w))
            checkLabel(found, label);
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            checkButton(found, button);
        else if (auto *box = qobject_cast<const QGroupBox *>(w))
            checkGroupBox(found, box);
        else if (auto *bar = qobject_cast<const QTabBar *>(w))
            checkTabBar(found, bar);
        else if (auto *menu = qobject_cast<const QMenuBar *>(w))
            checkMenuBar(found, menu);
        else if (auto *combo = qobject_cast<const QComboBox *>(w))
            checkComboBox(found, combo);
        else if (auto *line = qobject_cast<const QLineEdit *>(w); line && line->objectName() == QLatin1String("txtDatum")) {
            // The round's date is the one box whose longest text is known.
            const QRect area = line->contentsRect().adjusted(2, 0, -2, 0);
            // The area is 2 px smaller on both sides than the contents, so 100 px of contents
            // leaves 96 px for the date.
            need(found, line, line->text(), QFontMetrics(line->font()).horizontalAdvance(line->text()), area.width());
        }
    }
    return found;
}

QStringList unreadableTexts(QWidget *window)
{
    QStringList found;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // Disabled controls are drawn faint on purpose and would otherwise all be reported.
        if (!shown(w, window) || !w->isEnabled())
            continue;
        const QPalette &p = w->palette();
        // Each kind of control has its own pair of palette roles. Input fields and lists are drawn
        // on Base and buttons on Button, while labels, check boxes and group boxes have their
        // background looked up by behind.
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
            || qobject_cast<const QListWidget *>(w))
            checkContrast(found, w, p.color(QPalette::Text), p.color(QPalette::Base));
        else if (qobject_cast<const QPushButton *>(w) || qobject_cast<const QComboBox *>(w))
            checkContrast(found, w, p.color(QPalette::ButtonText), p.color(QPalette::Button));
        else if ((qobject_cast<const QLabel *>(w) && !static_cast<const QLabel *>(w)->text().isEmpty())
                 || qobject_cast<const QCheckBox *>(w) || qobject_cast<const QGroupBox *>(w))
            checkContrast(found, w, p.color(QPalette::WindowText), behind(w));
    }
    return found;
}
