#pragma once

#include "platform/speech.h"

#include <QVector>
#include <memory>
#include <thread>

namespace platform {

// Speech through espeak-ng's library and its Dutch voice, played on the
// computer's sound device through pcaudiolib (PulseAudio or ALSA). The
// spelling alphabet is respelled for the Dutch voice (espeakrespelling.h). All the
// work, the engine's start included, runs on a thread of its own that
// starts at the first text, so the window never waits for it. When the
// engine, its Dutch voice or a sound device is missing, cannotSpeak() says
// why once and every later text is dropped.
//
// espeak-ng keeps its state per process: one engine at a time.
class EspeakSpeech : public Speech {
    Q_OBJECT
public:
    explicit EspeakSpeech(QObject *parent = nullptr);
    ~EspeakSpeech() override;

    // The silence after each text, so that texts said one after another
    // stay apart.
    static constexpr int PauseMs = 250;

    void say(const QString &text, int pacePercent = 100) override;
    void stop() override;
    void setSettings(const SpeechSettings &settings) override;
    QList<SpeechVoice> voices() const override;
    int lengthMs(const QString &text, int pacePercent = 100) const override;

    // Renders text as 16-bit mono samples without playing them, on the
    // calling thread: exactly the sound say() plays (respelled, at its pace,
    // the pause after it included), for checking it. False, with a Dutch
    // reason, when the engine or its Dutch voice is missing.
    static bool render(const QString &text, const SpeechSettings &settings, int pacePercent,
                       QVector<qint16> *samples, int *sampleRate, QString *reason);

private:
    struct Shared;
    void run();
    void reportSpoken(int generation);

    std::unique_ptr<Shared> shared_;
    std::thread thread_;
    // The window's copy of the settings, for lengthMs().
    int wordsPerMinute_ = SpeechSettings::DefaultWordsPerMinute;
    QString voice_ = SpeechSettings::DefaultVoice;
};

} // namespace platform
