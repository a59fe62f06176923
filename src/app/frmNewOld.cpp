/*
 * Builds a small fixed-size dialog that asks whether to start a new round or look at old ones. All
 * the setup happens in the constructor, and each button's click is passed on to its own member, so
 * the choice is acted on outside this code.
 */
#include "app/frmNewOld.h"

#include "platform/twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

frmNewOld::frmNewOld(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      Label1(new QLabel(this)), OKButton(new QPushButton(this)), CancelButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmNewOld"));
    setWindowTitle(QStringLiteral("Selecteer wat je wil gaan doen"));
    setFont(platform::verdana(9));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Een nieuwe ronde beginnen? Of HAM database raadplegen / oud bekijken."));
    Label1->setEnabled(false);
    // Disabled only so that it takes no clicks; its text must still read well.
    QPalette readable = Label1->palette();
    // Only the Disabled colour is replaced, by the Active one, so the label keeps its normal text
    // colour while disabled.
    readable.setColor(QPalette::Disabled, QPalette::WindowText, readable.color(QPalette::Active, QPalette::WindowText));
    Label1->setPalette(readable);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setText(QStringLiteral("Nieuwe Ronde"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setText(QStringLiteral("Oud bekijken"));
    for (QPushButton *button : {OKButton, CancelButton}) {
        button->setFont(platform::verdana(9, true));
        // Two buttons of 2400 take 4800 of the dialog's 6600 width, which leaves 1800 for margins
        // and spacing.
        button->setMinimumSize(platform::tw(2400), platform::tw(1000));
        button->setAutoDefault(false);
    }
    OKButton->setIcon(QIcon(QStringLiteral(":/netvoerder/nieuw.png")));
    CancelButton->setIcon(QIcon(QStringLiteral(":/netvoerder/oud.png")));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    // Created without a parent; addLayout below hands its ownership to the outer layout.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    setFixedSize(platform::tw(6600), platform::tw(2500));

    // Enter at once picks a new round.
    OKButton->setFocus(Qt::OtherFocusReason);

    // Neither button is connected to accept or reject here, despite the name CancelButton.
    connect(OKButton, &QPushButton::clicked, this, &frmNewOld::newRoundChosen);
    connect(CancelButton, &QPushButton::clicked, this, &frmNewOld::viewOldChosen);
}

} // namespace app
