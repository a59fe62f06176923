#include "platform/speech.h"

#include <QMetaObject>

#include <algorithm>

namespace platform {

namespace {

// Until a real engine is installed nothing is said: each text is over at once.
class SilentSpeech : public Speech {
public:
    void say(const QString &, int) override
    {
        QMetaObject::invokeMethod(this, [this] { emit spoken(); }, Qt::QueuedConnection);
    }
    void stop() override {}
    void setSettings(const SpeechSettings &) override {}
    QList<SpeechVoice> voices() const override { return {{SpeechSettings::DefaultVoice, QStringLiteral("Nederlands")}}; }
    int lengthMs(const QString &, int) const override { return 0; }
};

Speech *silentSpeech()
{
    static SilentSpeech silent;
    return &silent;
}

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

int estimatedSpeechMs(const QString &text, int wordsPerMinute)
{
    // espeak-ng's Dutch voice at 150 words a minute: about 200 ms a syllable
    // of the spelling alphabet, 150 ms for a comma, and the pause after a
    // text. The pace scales all of it but the pause.
    constexpr int SyllableMsAt150 = 205;
    constexpr int CommaMsAt150 = 150;
    constexpr int PauseMs = 250;
    int syllables = 0;
    int commas = 0;
    bool inVowels = false;
    for (const QChar ch : text.toLower()) {
        const bool vowel = QStringLiteral("aeiouyàáâäèéêëìíîïòóôöùúûü").contains(ch);
        // A diaeresis starts a new syllable: "Sieërra".
        const bool breaks = ch == QChar(0xEB) || ch == QChar(0xEF);
        if (vowel && (!inVowels || breaks))
            ++syllables;
        inVowels = vowel;
        if (ch == QLatin1Char(',') || ch == QLatin1Char(':'))
            ++commas;
    }
    const int pace = std::max(1, wordsPerMinute);
    return (syllables * SyllableMsAt150 + commas * CommaMsAt150) * 150 / pace + PauseMs;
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
