#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

// One voice the user can choose: the engine's name for it and a Dutch label.
struct SpeechVoice {
    QString id;
    QString label;
};

// How the program speaks: the voice and the pace in words per minute.
struct SpeechSettings {
    static constexpr int SlowestWordsPerMinute = 80;
    static constexpr int FastestWordsPerMinute = 300;
    static constexpr int DefaultWordsPerMinute = 150;
    static inline const QString DefaultVoice = QStringLiteral("nl");

    QString voice = DefaultVoice;
    int wordsPerMinute = DefaultWordsPerMinute;

    bool operator==(const SpeechSettings &other) const
    {
        return voice == other.voice && wordsPerMinute == other.wordsPerMinute;
    }
};

// The settings file's lines: the voice, then the pace. A missing or empty
// voice gives the default voice; a pace that is no number or lies outside
// the slowest and fastest pace gives the default pace.
SpeechSettings speechSettingsFromLines(const QStringList &lines);
QStringList speechSettingsLines(const SpeechSettings &settings);

// How long a text takes to say at this pace in words a minute, the short
// pause after it included, as espeak-ng's Dutch voice says it: from its
// syllables (groups of vowels), consonants and commas. 0 for a text
// without a syllable.
int estimatedSpeechMs(const QString &text, int wordsPerMinute);

// Says short texts aloud. Speaking never waits: say() hands the text over
// and returns at once. A new text cuts off the one being said, so two are
// never heard at once; spoken() tells when a text was heard to its end, so
// its caller can wait with the next one instead.
class Speech : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // pacePercent: the share of the chosen pace this text is said at (the
    // pace stays within what the engine can say).
    virtual void say(const QString &text, int pacePercent = 100) = 0;
    // Stops what is being said; nothing more is heard until the next say().
    virtual void stop() = 0;
    virtual void setSettings(const SpeechSettings &settings) = 0;
    virtual QList<SpeechVoice> voices() const = 0;
    // How long saying text takes at this share of the pace, in ms, the pause
    // after it included.
    virtual int lengthMs(const QString &text, int pacePercent = 100) const = 0;

signals:
    // The text given last to say() has been said to its end (never for a
    // text cut off by a later one or by stop(); at once when nothing can be
    // heard on this computer).
    void spoken();
    // Speaking is not possible on this computer (no engine, no voice, no
    // sound device); reason is a Dutch sentence. Sent at most once a run.
    void cannotSpeak(const QString &reason);
};

// The speech service in use; a silent one until the program or a test
// installs its own. The pointer must outlive its use.
Speech &speech();
void setSpeech(Speech *service);

} // namespace platform
