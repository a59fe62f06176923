/*
 * Builds the dialog from the voices and the current settings, and turns its two widgets back into
 * settings on request. chosen() reads the widgets at the moment of the call, so the try-out and
 * the caller after closing get their values the same way. A try-out puts its choice into the
 * shared speech service at once, before OK. The dialog does not put the old settings back, so its
 * caller has to.
 */
#include "app/speechsettingsdialog.h"

#include "round/announcements.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace app {

SpeechSettingsDialog::SpeechSettingsDialog(const QList<platform::SpeechVoice> &voices,
                                           const platform::SpeechSettings &current, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("speechSettingsDialog"));
    setWindowTitle(QStringLiteral("Spraakinstellingen"));

    voiceChoice = new QComboBox(this);
    voiceChoice->setObjectName(QStringLiteral("voiceChoice"));
    for (const platform::SpeechVoice &voice : voices)
        voiceChoice->addItem(voice.label, voice.id);
    // findData gives -1 for a voice that is not in the list; the first voice is then shown, and OK
    // returns that one. With no voices at all nothing is selected and chosen() gives an empty
    // voice.
    const int shown = voiceChoice->findData(current.voice);
    voiceChoice->setCurrentIndex(shown >= 0 ? shown : 0);

    paceChoice = new QSpinBox(this);
    paceChoice->setObjectName(QStringLiteral("paceChoice"));
    // The range must come before the value: a spin box starts at 0 to 99 and would cut a pace of
    // 150 down to 99.
    paceChoice->setRange(platform::SpeechSettings::SlowestWordsPerMinute,
                         platform::SpeechSettings::FastestWordsPerMinute);
    paceChoice->setSingleStep(10);
    paceChoice->setSuffix(QStringLiteral(" woorden per minuut"));
    paceChoice->setValue(current.wordsPerMinute);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Stem:"), voiceChoice);
    form->addRow(QStringLiteral("Snelheid:"), paceChoice);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuleren"));
    // A button with ActionRole triggers neither accepted nor rejected, so the dialog stays open
    // after a sample.
    QPushButton *listen = buttons->addButton(QStringLiteral("&Laat horen"), QDialogButtonBox::ActionRole);
    listen->setObjectName(QStringLiteral("tryOutButton"));
    connect(listen, &QPushButton::clicked, this, &SpeechSettingsDialog::tryOut);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

platform::SpeechSettings SpeechSettingsDialog::chosen() const
{
    platform::SpeechSettings settings;
    settings.voice = voiceChoice->currentData().toString();
    settings.wordsPerMinute = paceChoice->value();
    return settings;
}

void SpeechSettingsDialog::tryOut()
{
    // The service gets the choice before either way of speaking, so the sample is heard with what
    // the widgets show now.
    platform::speech().setSettings(chosen());
    const QString sample = ronde::turnAnnouncement(QStringLiteral("PA3NCS"), QStringLiteral("Jan"));
    if (sampleSpeaker_)
        sampleSpeaker_(sample);
    else
        platform::speech().say(sample);
}

} // namespace app
