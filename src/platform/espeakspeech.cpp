#include "platform/espeakspeech.h"

#include "platform/espeakrespelling.h"

#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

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
        *reason = QStringLiteral("de stemgegevens van de spraakmotor espeak-ng ontbreken (pakket espeak-ng-data)");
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

// A PulseAudio (or PipeWire) server to talk to: the address it is given,
// or the usual socket in the user's runtime folder.
bool soundServerPresent()
{
    const QString address = qEnvironmentVariable("PULSE_SERVER");
    if (address.startsWith(QLatin1String("unix:")))
        return QFile::exists(address.mid(5));
    if (!address.isEmpty())
        return true;   // a network address: whether it answers is not known here
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFile::exists(runtime + QStringLiteral("/pulse/native"));
}

bool soundCardPresent()
{
    QFile cards(QStringLiteral("/proc/asound/cards"));
    if (!cards.open(QIODevice::ReadOnly))
        return false;
    const QByteArray listed = cards.readAll().trimmed();
    return !listed.isEmpty() && !listed.contains("no soundcards");
}

// Why no sound device could be opened, in Dutch; the library's own (English)
// text never reaches the user.
QString noSoundDeviceReason()
{
    if (!soundServerPresent() && !soundCardPresent())
        return QStringLiteral("er is geen geluidsserver (PulseAudio of PipeWire) en geen geluidskaart gevonden");
    return QStringLiteral("het geluid kon niet worden geopend: de geluidsserver of de geluidskaart weigert of is bezet");
}

void applySettings(const SpeechSettings &settings, int pacePercent)
{
    // A voice the engine does not know (an edited file) falls back to the plain Dutch one.
    if (espeak_SetVoiceByName(settings.voice.toUtf8().constData()) != EE_OK)
        espeak_SetVoiceByName(SpeechSettings::DefaultVoice.toUtf8().constData());
    const int rate = settings.wordsPerMinute * pacePercent / 100;
    espeak_SetParameter(espeakRATE, std::clamp(rate, int(espeakRATE_MINIMUM), int(espeakRATE_MAXIMUM)), 0);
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

// Below this a sample is silence.
constexpr short QuietLevel = 64;

// A text as it is played: respelled for the voice, at its pace, without
// the engine's silence before it and with exactly PauseMs of silence after
// it (less at a quicker pace), so that texts said one after another follow at an even pace. The
// silences inside it stay as they are.
void renderUtterance(const QString &text, const SpeechSettings &settings, int pacePercent, int rate,
                     const SoundSink &sink)
{
    applySettings(settings, pacePercent);
    bool begun = false;
    bool going = true;
    std::vector<short> quiet;   // silence after the last sound so far
    renderPieces(respelledForVoice(text, settings.voice), [&](const short *samples, int count) {
        int lastLoud = -1;
        for (int i = count - 1; i >= 0 && lastLoud < 0; --i)
            if (std::abs(int(samples[i])) > QuietLevel)
                lastLoud = i;
        if (lastLoud < 0) {
            if (begun)
                quiet.insert(quiet.end(), samples, samples + count);
            return going;
        }
        int from = 0;
        if (!begun) {
            while (std::abs(int(samples[from])) <= QuietLevel)
                ++from;
            begun = true;
        } else if (!quiet.empty()) {
            going = sink(quiet.data(), int(quiet.size()));
            quiet.clear();
        }
        if (going)
            going = sink(samples + from, lastLoud + 1 - from);
        quiet.assign(samples + lastLoud + 1, samples + count);
        return going;
    });
    if (!going || !begun)
        return;
    // A quicker text keeps a shorter pause too.
    quiet.resize(size_t(rate) * EspeakSpeech::PauseMs * 100 / std::max(100, pacePercent) / 1000, 0);
    sink(quiet.data(), int(quiet.size()));
}

} // namespace

struct EspeakSpeech::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    QString text;
    int pacePercent = 100;
    bool hasText = false;
    bool cutOff = false;       // drop what the sound device still holds
    bool sounding = false;     // a text is being said and was not reported spoken yet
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

void EspeakSpeech::say(const QString &text, int pacePercent)
{
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->text = text;
        shared_->pacePercent = pacePercent;
        shared_->hasText = true;
        // A text said after the last one was reported spoken follows it;
        // flushing would clip the end of its sound still in the device.
        shared_->cutOff = shared_->cutOff || shared_->sounding;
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
    wordsPerMinute_ = settings.wordsPerMinute;
    voice_ = settings.voice;
}

int EspeakSpeech::lengthMs(const QString &text, int pacePercent) const
{
    return estimatedSpeechMs(respelledForVoice(text, voice_), std::clamp(wordsPerMinute_ * pacePercent / 100,
                                                                          int(espeakRATE_MINIMUM),
                                                                          int(espeakRATE_MAXIMUM)));
}

void EspeakSpeech::reportSpoken(int generation)
{
    // Queued to the window's thread: a text given meanwhile makes this one
    // count as cut off.
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (shared_->generation == generation)
                emit spoken();
        },
        Qt::QueuedConnection);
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
    using Clock = std::chrono::steady_clock;
    Shared &shared = *shared_;
    audio_object *device = nullptr;
    int rate = 0;
    bool started = false;
    bool broken = false;

    for (;;) {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.wake.wait(lock, [&] { return shared.quit || shared.hasText || shared.cutOff; });
        if (shared.quit)
            break;
        const bool cutOff = std::exchange(shared.cutOff, false);
        const bool hasText = std::exchange(shared.hasText, false);
        const QString text = shared.text;
        const int pacePercent = shared.pacePercent;
        const SpeechSettings settings = shared.settings;
        const int generation = shared.generation;
        shared.sounding = hasText;
        lock.unlock();

        if (cutOff && device)
            audio_object_flush(device);
        if (!hasText)
            continue;
        if (!started && !broken) {
            QString reason;
            rate = startEngine(&reason);
            if (rate > 0) {
                device = create_audio_device_object(nullptr, "Netvoerder", "Spraak");
                const int error = device ? audio_object_open(device, AUDIO_OBJECT_FORMAT_S16LE, uint32_t(rate), 1) : -1;
                if (error != 0) {
                    reason = noSoundDeviceReason();
                    if (device) {
                        audio_object_destroy(device);
                        device = nullptr;
                    }
                }
            }
            if (!device) {
                broken = true;
                QMetaObject::invokeMethod(this, [this, reason] { emit cannotSpeak(reason); }, Qt::QueuedConnection);
            }
            started = true;
        }
        if (broken) {
            lock.lock();
            shared.sounding = false;
            lock.unlock();
            reportSpoken(generation);   // nothing can be heard: every text is over at once
            continue;
        }
        // When the device holds sound ahead of playing it, its end lies that much later than the last write.
        Clock::time_point playedUntil = Clock::now();
        renderUtterance(text, settings, pacePercent, rate, [&](const short *samples, int count) {
            if (shared.generation != generation)
                return false;
            if (count <= 0)
                return true;
            playedUntil = std::max(playedUntil, Clock::now()) + std::chrono::microseconds(qint64(count) * 1000000 / rate);
            audio_object_write(device, samples, size_t(count) * sizeof(short));
            return true;
        });
        lock.lock();
        shared.wake.wait_until(lock, playedUntil, [&] { return shared.quit || shared.generation != generation; });
        if (shared.generation == generation) {
            shared.sounding = false;
            reportSpoken(generation);
        }
    }
    if (device) {
        audio_object_flush(device);
        audio_object_close(device);
        audio_object_destroy(device);
    }
}

bool EspeakSpeech::render(const QString &text, const SpeechSettings &settings, int pacePercent,
                          QVector<qint16> *samples, int *sampleRate, QString *reason)
{
    QString why;
    const int rate = startEngine(&why);
    if (rate <= 0) {
        if (reason)
            *reason = why;
        return false;
    }
    samples->clear();
    renderUtterance(text, settings, pacePercent, rate, [samples](const short *piece, int count) {
        samples->append(QVector<qint16>(piece, piece + count));
        return true;
    });
    if (sampleRate)
        *sampleRate = rate;
    return true;
}

} // namespace platform
