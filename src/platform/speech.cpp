/*
 * Keeps the pointer to the speech service in use, and turns the voice settings into text lines and
 * back. The pointer starts at a silent service and returns to it when null is set, so callers of
 * speech() need no check.
 */
#include "platform/speech.h"

namespace platform {

namespace {

// Until a real engine is installed nothing is said.
class SilentSpeech : public Speech {
public:
    void say(const QString &) override {}
    void stop() override {}
    void setSettings(const SpeechSettings &) override {}
    QList<SpeechVoice> voices() const override { return {{SpeechSettings::DefaultVoice, QStringLiteral("Nederlands")}}; }
};

Speech *silentSpeech()
{
    static SilentSpeech silent;
    return &silent;
}

// Returns the pointer itself by reference, so that setSpeech() can assign through it.
Speech *&installedSpeech()
{
    static Speech *service = silentSpeech();
    return service;
}

} // namespace

SpeechSettings speechSettingsFromLines(const QStringList &lines)
{
    SpeechSettings settings;
    const QString voice = lines.value(0).trimmed();
    if (!voice.isEmpty())
        settings.voice = voice;
    // Voice and pace are judged apart. A pace of "80" is taken; "79", "fast" or a missing line,
    // which value() gives as empty text, leaves 150.
    bool ok = false;
    const int pace = lines.value(1).trimmed().toInt(&ok);
    if (ok && pace >= SpeechSettings::SlowestWordsPerMinute && pace <= SpeechSettings::FastestWordsPerMinute)
        settings.wordsPerMinute = pace;
    return settings;
}

QStringList speechSettingsLines(const SpeechSettings &settings)
{
    return {settings.voice, QString::number(settings.wordsPerMinute)};
}

Speech &speech()
{
    return *installedSpeech();
}

void setSpeech(Speech *service)
{
    installedSpeech() = service ? service : silentSpeech();
}

} // namespace platform
