/*
 * Builds a strip of four tool buttons around a caption and passes their clicks on as the strip's
 * own signals. Each button is paired with a shortcut that ends in the button's click(), so mouse
 * and keyboard reach the owner along the same path. No record position is kept here; the caption's
 * text lives only in its label.
 */
#include "platform/recordnavigator.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

namespace platform {

RecordNavigator::RecordNavigator(QWidget *parent) : QWidget(parent), caption_(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Makes one button with its shortcut and appends it to the layout. The order of these calls,
    // with the caption added between the second and the third, is therefore the order on screen
    // from left to right.
    auto button = [this, layout](const QString &name, const QString &text, const QString &tip, QKeyCombination keys) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        const QKeySequence sequence(keys);
        b->setToolTip(tip + QStringLiteral(" (") + sequence.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setObjectName(name + QStringLiteral("Keys"));
        shortcut->setContext(Qt::WindowShortcut);
        // The button is the context of the connection, so the connection ends with the button and
        // b is not used after that. A disabled or hidden button does not react to its keys either,
        // so the owner blocks both ways in by disabling the button.
        connect(shortcut, &QShortcut::activated, b, [b] {
            if (b->isEnabled() && b->isVisible())
                b->click();
        });
        // A click leaves the keyboard focus where it was in the window.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        layout->addWidget(b);
        return b;
    };
    QToolButton *first = button(QStringLiteral("navFirst"), QStringLiteral("|◀"), QStringLiteral("Eerste"),
                                Qt::ControlModifier | Qt::Key_Home);
    QToolButton *previous = button(QStringLiteral("navPrevious"), QStringLiteral("◀"), QStringLiteral("Vorige"),
                                   Qt::ControlModifier | Qt::Key_PageUp);
    caption_->setObjectName(QStringLiteral("navCaption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameShape(QFrame::StyledPanel);
    caption_->setAutoFillBackground(true);
    // The stretch of 1 gives the spare width to the caption; the buttons are added without a
    // stretch.
    layout->addWidget(caption_, 1);
    QToolButton *next = button(QStringLiteral("navNext"), QStringLiteral("▶"), QStringLiteral("Volgende"),
                               Qt::ControlModifier | Qt::Key_PageDown);
    QToolButton *last = button(QStringLiteral("navLast"), QStringLiteral("▶|"), QStringLiteral("Laatste"),
                               Qt::ControlModifier | Qt::Key_End);
    connect(first, &QToolButton::clicked, this, &RecordNavigator::firstClicked);
    connect(previous, &QToolButton::clicked, this, &RecordNavigator::previousClicked);
    connect(next, &QToolButton::clicked, this, &RecordNavigator::nextClicked);
    connect(last, &QToolButton::clicked, this, &RecordNavigator::lastClicked);
}

void RecordNavigator::setCaption(const QString &caption)
{
    caption_->setText(caption);
}

QString RecordNavigator::caption() const
{
    return caption_->text();
}

} // namespace platform
