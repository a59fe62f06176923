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

int estimatedSpeechMs(const QString &text, int wordsPerMinute)
{
    // Fitted to espeak-ng's Dutch voice at 150 words a minute over check-ins,
    // turns and warnings: within a fifth of the sound. The pace scales all
    // of it; the pause after the text only grows shorter.
    constexpr int SyllableMs = 98;
    constexpr int ConsonantMs = 70;
    constexpr int CommaMs = 345;   // the pause and the slower end of a clause
    constexpr int TextMs = 80;
    constexpr int PauseMs = 250;
    const QString vowels = QStringLiteral("aeiouyàáâäèéêëìíîïòóôöùúûü");
    int syllables = 0;
    int consonants = 0;
    int commas = 0;
    bool inVowels = false;
    for (const QChar ch : text.toLower()) {
        const bool vowel = vowels.contains(ch);
        // A diaeresis starts a new syllable: "Sieërra".
        const bool breaks = ch == QChar(0xEB) || ch == QChar(0xEF);
        if (vowel && (!inVowels || breaks))
            ++syllables;
        else if (!vowel && ch.isLetter())
            ++consonants;
        inVowels = vowel;
        if (ch == QLatin1Char(',') || ch == QLatin1Char(':'))
            ++commas;
    }
    if (syllables == 0)
        return 0;
    const int pace = std::max(1, wordsPerMinute);
    return int((qint64(syllables) * SyllableMs + consonants * ConsonantMs + commas * CommaMs + TextMs) * 150 / pace) +
           PauseMs * std::min(150, pace) / 150;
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
