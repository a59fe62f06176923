#pragma once

#include "platform/speech.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QSpinBox;

namespace app {

// "Spraakinstellingen": the voice and the pace of the program's speech, with
// a button to hear them. The caller stores the chosen settings on OK.
class SpeechSettingsDialog : public QDialog {
    Q_OBJECT
public:
    SpeechSettingsDialog(const QList<platform::SpeechVoice> &voices, const platform::SpeechSettings &current,
                         QWidget *parent = nullptr);

    platform::SpeechSettings chosen() const;
    // Says a sample in the chosen voice and pace.
    void tryOut();
    // Who says the sample; without one, the speech service directly.
    void setSampleSpeaker(std::function<void(const QString &)> speaker) { sampleSpeaker_ = std::move(speaker); }

    QComboBox *voiceChoice;
    QSpinBox *paceChoice;

private:
    std::function<void(const QString &)> sampleSpeaker_;
};

} // namespace app
