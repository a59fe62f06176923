#include "platform/espeakspeech.h"

#include <QMetaObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

#include <espeak-ng/speak_lib.h>
#include <pcaudiolib/audio.h>

namespace platform {

namespace {

// The engine hands its sound over in pieces of this length: short enough
// for a new text to cut off the old one without a noticeable wait.
constexpr int PieceMs = 60;

// Receives each piece of sound; false stops the text being rendered.
using SoundSink = std::function<bool(const short *samples, int count)>;
SoundSink *currentSink = nullptr;

int receiveSound(short *samples, int count, espeak_EVENT *)
{
    if (!currentSink || !samples)
        return 0;
    return (*currentSink)(samples, count) ? 0 : 1;
}

// The espeak-ng engine with the Dutch voice; returns its sample rate, or 0
// with the reason in Dutch. Started once a process and kept: espeak-ng does
// not start cleanly a second time after it was ended.
int startEngine(QString *reason)
{
    static int startedRate = 0;
    if (startedRate > 0)
        return startedRate;
    // Without DONT_EXIT espeak-ng ends the whole program when its data is missing.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, PieceMs, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        *reason = QStringLiteral("de spraakmotor espeak-ng start niet; zijn gegevens (pakket espeak-ng-data) "
                                 "ontbreken");
        return 0;
    }
    if (espeak_SetVoiceByName(SpeechSettings::DefaultVoice.toUtf8().constData()) != EE_OK) {
        *reason = QStringLiteral("de Nederlandse stem van espeak-ng ontbreekt (pakket espeak-ng-data)");
        return 0;
    }
    espeak_SetSynthCallback(receiveSound);
    startedRate = rate;
    return rate;
}

void applySettings(const SpeechSettings &settings)
{
    // A voice the engine does not know (an edited file) falls back to the plain Dutch one.
    if (espeak_SetVoiceByName(settings.voice.toUtf8().constData()) != EE_OK)
        espeak_SetVoiceByName(SpeechSettings::DefaultVoice.toUtf8().constData());
    espeak_SetParameter(espeakRATE, settings.wordsPerMinute, 0);
}

void renderPieces(const QString &text, const SoundSink &sink)
{
    SoundSink copy = sink;
    currentSink = &copy;
    const QByteArray utf8 = text.toUtf8();
    // In synchronous mode the text is rendered completely before this returns.
    espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
    currentSink = nullptr;
}

} // namespace

struct EspeakSpeech::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    QString text;
    bool hasText = false;
    bool cutOff = false;       // drop what the sound device still holds
    bool quit = false;
    SpeechSettings settings;
    std::atomic<int> generation{0};   // raised by every new text and by stop()
};

EspeakSpeech::EspeakSpeech(QObject *parent) : Speech(parent), shared_(std::make_unique<Shared>()) {}

EspeakSpeech::~EspeakSpeech()
{
    if (&speech() == this)
        setSpeech(nullptr);
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->quit = true;
        ++shared_->generation;
    }
    shared_->wake.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void EspeakSpeech::say(const QString &text)
{
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->text = text;
        shared_->hasText = true;
        shared_->cutOff = true;
        ++shared_->generation;
    }
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    shared_->wake.notify_one();
}

void EspeakSpeech::stop()
{
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->hasText = false;
        shared_->cutOff = true;
        ++shared_->generation;
    }
    shared_->wake.notify_one();
}

void EspeakSpeech::setSettings(const SpeechSettings &settings)
{
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->settings = settings;
}

QList<SpeechVoice> EspeakSpeech::voices() const
{
    // espeak-ng's Dutch voice and a few of its voice variants that stay clear.
    return {
        {QStringLiteral("nl"), QStringLiteral("Nederlands (standaard)")},
        {QStringLiteral("nl+m1"), QStringLiteral("Mannenstem 1")},
        {QStringLiteral("nl+m3"), QStringLiteral("Mannenstem 2")},
        {QStringLiteral("nl+m7"), QStringLiteral("Mannenstem 3")},
        {QStringLiteral("nl+f2"), QStringLiteral("Vrouwenstem 1")},
        {QStringLiteral("nl+f3"), QStringLiteral("Vrouwenstem 2")},
        {QStringLiteral("nl+f4"), QStringLiteral("Vrouwenstem 3")},
    };
}

void EspeakSpeech::run()
{
    Shared &shared = *shared_;
    audio_object *device = nullptr;
    bool started = false;
    bool broken = false;
    SpeechSettings applied;
    bool appliedOnce = false;

    for (;;) {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.wake.wait(lock, [&] { return shared.quit || shared.hasText || shared.cutOff; });
        if (shared.quit)
            break;
        const bool cutOff = std::exchange(shared.cutOff, false);
        const bool hasText = std::exchange(shared.hasText, false);
        const QString text = shared.text;
        const SpeechSettings settings = shared.settings;
        const int generation = shared.generation;
        lock.unlock();

        if (cutOff && device)
            audio_object_flush(device);
        if (!hasText || broken)
            continue;
        if (!started) {
            QString reason;
            const int rate = startEngine(&reason);
            if (rate > 0) {
                device = create_audio_device_object(nullptr, "Netvoerder", "Spraak");
                const int error = device ? audio_object_open(device, AUDIO_OBJECT_FORMAT_S16LE, uint32_t(rate), 1) : -1;
                if (error != 0) {
                    reason = QStringLiteral("er is geen geluidsapparaat gevonden");
                    if (device) {
                        reason += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(audio_object_strerror(device, error)));
                        audio_object_destroy(device);
                        device = nullptr;
                    }
                }
            }
            if (!device) {
                broken = true;
                QMetaObject::invokeMethod(this, [this, reason] { emit cannotSpeak(reason); }, Qt::QueuedConnection);
                continue;
            }
            started = true;
        }
        if (!appliedOnce || !(settings == applied)) {
            applySettings(settings);
            applied = settings;
            appliedOnce = true;
        }
        renderPieces(text, [&](const short *samples, int count) {
            if (shared.generation != generation)
                return false;
            if (count > 0)
                audio_object_write(device, samples, size_t(count) * sizeof(short));
            return true;
        });
    }
    if (device) {
        audio_object_flush(device);
        audio_object_close(device);
        audio_object_destroy(device);
    }
}

bool EspeakSpeech::render(const QString &text, const SpeechSettings &settings, QVector<qint16> *samples,
                          int *sampleRate, QString *reason)
{
    QString why;
    const int rate = startEngine(&why);
    if (rate <= 0) {
        if (reason)
            *reason = why;
        return false;
    }
    applySettings(settings);
    samples->clear();
    renderPieces(text, [samples](const short *piece, int count) {
        samples->append(QVector<qint16>(piece, piece + count));
        return true;
    });
    if (sampleRate)
        *sampleRate = rate;
    return true;
}

} // namespace platform
