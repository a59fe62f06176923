/*
 * Lets the real espeak-ng engine speak the program's Dutch announcements and judges the sound by
 * figures instead of by ear. Samples are rendered to memory; loudness and length are then measured
 * by the sox program from a WAV file, or the length is computed straight from the sample count.
 * With those lengths the tests check the planning estimate and replay whole check-in series, where
 * a fake speech object takes its durations from the engine. The last two tests cover missing voice
 * data and a missing sound device. Both sox and espeak-ng must be installed, as a failure to
 * render or measure aborts the whole run.
 */
#include "fakeplatform.h"
#include "platform/espeakspeech.h"
#include "round/announcementqueue.h"
#include "round/announcements.h"
#include "seriesrun.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using platform::EspeakSpeech;
using platform::SpeechSettings;

namespace {

// Amplitudes are fractions of full scale, so 1 is the loudest. A figure that sox doesn't print
// stays 0 and fails the lower limits in the tests.
struct SoundFigures {
    double seconds = 0;
    double rms = 0;
    double maximum = 0;
};

// A 16-bit mono WAV file, as sox reads it.
void writeWave(const QString &path, const QVector<qint16> &samples, int rate)
{
    QFile file(path);
    // A failed QVERIFY leaves just this helper: the test is marked as failed, but the caller
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    // WAV numbers are little endian, while QDataStream writes big endian unless told otherwise.
    // The tags go out through writeRawData because the stream operators would put a length before
    // them.
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = quint32(samples.size()) * 2;
    out.writeRawData("RIFF", 4);
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data header make 36, plus the samples.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // In order: chunk size 16, format 1 (plain PCM), one channel, sample rate, bytes per second,
    // bytes per sample, bits per sample. The samples are 2 bytes on one channel, hence rate * 2;
    // stereo would change three of these.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (qint16 sample : samples)
        out << sample;
}

// What sox measures in a sound file: its length and loudness.
SoundFigures measure(const QString &path)
{
    QProcess sox;
    // With -n there is no output file, and the stat effect prints its figures on standard error,
    // so that is the channel read below for results as well as for messages.
    sox.start(QStringLiteral("sox"), {path, QStringLiteral("-n"), QStringLiteral("stat")});
    if (!sox.waitForFinished(30000) || sox.exitCode() != 0)
        qFatal("sox did not measure %s: %s", qPrintable(path), sox.readAllStandardError().constData());
    SoundFigures figures;
    for (const QString &line : QString::fromUtf8(sox.readAllStandardError()).split('\n')) {
        // A line is a label, a colon and a number. The labels are matched with the padding sox
        // puts inside them, so the blanks in "RMS     amplitude" must stay as they are.
        const QString value = line.section(':', 1).trimmed();
        if (line.startsWith("Length (seconds)"))
            figures.seconds = value.toDouble();
        else if (line.startsWith("RMS     amplitude"))
            figures.rms = value.toDouble();
        else if (line.startsWith("Maximum amplitude"))
            figures.maximum = value.toDouble();
    }
    return figures;
}

} // namespace

// The temporary folder is shared by the tests and goes with the object; each rendering overwrites
// the same spoken.wav in it, so figures must be taken before the next text is rendered.
class SpeechEngineTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Renders at 100 percent, so the pace in the settings alone decides the speed.
    SoundFigures rendered(const QString &text, const SpeechSettings &settings)
    {
        QVector<qint16> samples;
        int rate = 0;
        QString reason;
        if (!EspeakSpeech::render(text, settings, 100, &samples, &rate, &reason))
            qFatal("espeak-ng did not render: %s", qPrintable(reason));
        const QString path = dir.filePath(QStringLiteral("spoken.wav"));
        writeWave(path, samples, rate);
        return measure(path);
    }

    // The length of the sound say() plays for text, in ms.
    static int soundMs(const QString &text, int pacePercent)
    {
        QVector<qint16> samples;
        int rate = 0;
        QString reason;
        if (!EspeakSpeech::render(text, SpeechSettings(), pacePercent, &samples, &rate, &reason))
            qFatal("espeak-ng did not render: %s", qPrintable(reason));
        // Samples divided by rate gives seconds: 44100 samples at 22050 a second are 2000 ms. The
        // product is made in 64 bits because 32 bits overflow beyond 2147483 samples. The function
        // is static so that the lambda in the series test can call it without an object.
        return int(qint64(samples.size()) * 1000 / rate);
    }

private slots:
    void aCheckInIsRenderedAudibleAndOfPlausibleLength()
    {
        const QString text = ronde::checkInAnnouncement("PA3NCS", "Jan");
        const SoundFigures sound = rendered(text, SpeechSettings());
        qInfo("\"%s\": %.2f s, RMS %.3f, peak %.3f", qPrintable(text), sound.seconds, sound.rms, sound.maximum);
        // Seven words at 150 a minute: about three seconds, never a click or a minute.
        QVERIFY2(sound.seconds > 1.5 && sound.seconds < 8.0, qPrintable(QString::number(sound.seconds)));
        // The length alone would also pass for a buffer of zeros, so loudness is checked apart
        // from it.
        QVERIFY2(sound.rms > 0.02, "the sound is (nearly) silent");
        QVERIFY(sound.maximum > 0.2);
    }

    void thePaceSettingChangesTheLength()
    {
        const QString text = ronde::turnAnnouncement("PD1XYZ", "Piet");
        const double slow = rendered(text, {SpeechSettings::DefaultVoice, 100}).seconds;
        const double fast = rendered(text, {SpeechSettings::DefaultVoice, 300}).seconds;
        qInfo("100 words a minute: %.2f s, 300: %.2f s", slow, fast);
        // The pace is tripled but the sound need not shrink to a third: 5.4 s at the slow pace
        // asks for less than 3 s at the fast one.
        QVERIFY(slow > 1.8 * fast);
    }

    void everyVoiceOfferedSpeaks()
    {
        const EspeakSpeech speech;
        for (const platform::SpeechVoice &voice : speech.voices()) {
            // The voice's own id goes back in as the setting, so a voice that is listed but can't
            // be loaded stops here.
            const SoundFigures sound = rendered(ronde::plannedTimeUpAnnouncement(), {voice.id, 150});
            QVERIFY2(sound.seconds > 0.8 && sound.rms > 0.02, qPrintable(voice.id));
        }
    }

    // The announcer plans with an estimate; the engine's own sound (the
    // pause after it included) stays near it for every kind of text it says.
    void theEstimateIsNearTheSound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pacePercent");
        using ronde::CheckInForm;
        // Five stations in three forms, with the suffix form once more at the quick pace, make 20
        // rows; the three fixed texts below bring it to 23.
        for (const testsupport::SeriesRun::Station &station : testsupport::SeriesRun::stations().mid(0, 5)) {
            // Only the first pair names its type; the rest of the list takes it from there.
            for (const auto &[form, label] : {std::pair{CheckInForm::Full, "full"}, {CheckInForm::SuffixAndName, "suffix and name"},
                                              {CheckInForm::Suffix, "suffix"}}) {
                const QString text = ronde::checkInAnnouncement(station.call, station.name, form);
                QTest::newRow(qPrintable(station.call + " " + label)) << text << 100;
                if (form == CheckInForm::Suffix)
                    QTest::newRow(qPrintable(station.call + " quick")) << text << int(ronde::AnnouncementQueue::QuickPacePercent);
            }
        }
        QTest::newRow("turn") << ronde::turnAnnouncement("PD1XYZ", "Piet") << 100;
        QTest::newRow("warning") << ronde::fiveMinutesLeftAnnouncement() << 100;
        QTest::newRow("time up") << ronde::plannedTimeUpAnnouncement() << 100;
    }
    void theEstimateIsNearTheSound()
    {
        QFETCH(QString, text);
        QFETCH(int, pacePercent);
        const SpeechSettings settings;
        const double sound = soundMs(text, pacePercent);
        EspeakSpeech speech;
        // soundMs renders with default settings too, so both figures are for the same voice and
        // pace.
        speech.setSettings(settings);
        const double estimate = speech.lengthMs(text, pacePercent);
        qInfo("\"%s\" at %d %%: sound %.0f ms, estimate %.0f ms (%.2f)", qPrintable(text), pacePercent, sound, estimate,
              estimate / sound);
        // A sound of 2000 ms allows an estimate between 1600 and 2500 ms. The message is the
        // ratio, which shows at once on which side it fell out.
        QVERIFY2(estimate > 0.8 * sound && estimate < 1.25 * sound, qPrintable(QString::number(estimate / sound)));
    }

    // The figures of the speech rule with the engine's own sound: series at
    // full speed (an Enter every 250 ms, as fast as the add window opens
    // again) and at one call every 2 s; from each Enter to the end of its
    // text, and how many were said short.
    void seriesFiguresWithTheEnginesOwnSound_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("paceMs");
        for (const int pace : {250, 2000})
            for (const int count : {3, 10, 30})
                QTest::newRow(qPrintable(QStringLiteral("%1 calls, one every %2 ms").arg(count).arg(pace))) << count << pace;
    }
    void seriesFiguresWithTheEnginesOwnSound()
    {
        QFETCH(int, count);
        QFETCH(int, paceMs);
        testsupport::FakePlatform fakes;
        EspeakSpeech engine;   // plans with the engine's estimate
        engine.setSettings(SpeechSettings());
        // Remembers lengths so that a text is rendered once. The pace is part of the key, because
        // the same text is shorter at the quick pace.
        QHash<QString, int> lengths;
        fakes.speech.soundMs = [&lengths](const QString &text, int pacePercent) {
            const QString key = QString::number(pacePercent) + '|' + text;
            if (!lengths.contains(key))
                lengths.insert(key, soundMs(text, pacePercent));
            return lengths.value(key);
        };
        // Planning gets the estimate while playing gets the measured length, so the series also
        // shows what the estimate's error does to the rule.
        fakes.speech.estimate = [&engine](const QString &text, int pacePercent) { return engine.lengthMs(text, pacePercent); };
        testsupport::SeriesRun run(fakes);
        run.run(testsupport::SeriesRun::series(count, paceMs));
        const QList<qint64> lags = run.lagsMs();
        QStringList figures;
        for (qint64 lag : lags)
            figures << QString::number(lag / 1000.0, 'f', 1);
        // The anchor: the same series said whole, one after another, never cut.
        qint64 wholeEnds = 0;
        // Each text starts at its Enter or at the end of the one before, whichever is later. With
        // an Enter every 2000 ms and texts of 3000 ms the ends fall at 3000, 6000 and 9000; the
        // third Enter was at 4000, so the lag is 5000 ms. The list must hold at least count
        // stations.
        const QList<testsupport::SeriesRun::Station> stations = testsupport::SeriesRun::stations();
        for (int i = 0; i < count; ++i)
            wholeEnds = std::max(wholeEnds, qint64(i) * paceMs) +
                        fakes.speech.soundMs(ronde::checkInAnnouncement(stations[i].call, stations[i].name), 100);
        const qint64 wholeLag = wholeEnds - qint64(count - 1) * paceMs;
        qInfo("%d calls, one every %d ms: %d of %d in short form (%s); Enter to end of its text (s): %s; the last "
              "%.1f s after its Enter, against %.1f s were all said whole (ratio %.2f)",
              count, paceMs, run.shortForms(), count, qPrintable(run.heard().join(' ')), qPrintable(figures.join(' ')),
              lags.last() / 1000.0, wholeLag / 1000.0, double(lags.last()) / double(wholeLag));
        // Holds for every row, whereas the two limits below apply to ten calls only; the other
        // series just print their figures.
        QCOMPARE(run.faults(), QString());
        if (count == 10 && paceMs == 250)
            QVERIFY2(lags.last() <= 10500, qPrintable(QString::number(lags.last())));
        if (count == 10 && paceMs == 2000)   // every call's suffix and every name heard
            QVERIFY2(!run.heard().join(' ').contains(QRegularExpression("\\d[SQ]")), qPrintable(run.heard().join(' ')));
    }

    // Run on its own (see CMakeLists.txt) with ESPEAK_DATA_PATH pointing at an
    // empty data folder, as on a computer where espeak-ng-data went missing.
    void withoutTheVoiceDataItSaysWhyAndGoesOn()
    {
        // In the ordinary run the voice data is present and this test skips itself, since the
        // other tests couldn't speak without it.
        const QString dataPath = qEnvironmentVariable("ESPEAK_DATA_PATH");
        if (!dataPath.endsWith("empty-voice-data"))
            QSKIP("runs as test_speechengine_without_data");
        // The folder must exist and be empty: the engine is to find the place but no voices in it.
        QVERIFY(QDir().mkpath(dataPath + "/espeak-ng-data"));
        QVector<qint16> samples;
        QString reason;
        // The rate isn't needed here, hence the null pointer; what counts is the refusal and its
        // reason.
        QVERIFY(!EspeakSpeech::render("Nog vijf minuten", SpeechSettings(), 100, &samples, nullptr, &reason));
        QCOMPARE(reason, QStringLiteral("de stemgegevens van de spraakmotor espeak-ng ontbreken (pakket espeak-ng-data)"));
        EspeakSpeech speech;
        // The spy listens before say() is called, so the signal can't slip by; say() has to report
        // the same missing package that render() names.
        QSignalSpy told(&speech, &platform::Speech::cannotSpeak);
        speech.say(ronde::speechOnAnnouncement());
        QVERIFY(told.wait(10000));
        QVERIFY(told.first().first().toString().contains("espeak-ng-data"));
    }

    // Run last: the environment points the sound libraries at nothing.
    void withoutASoundDeviceItSaysWhyOnce()
    {
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement. An empty configuration leaves ALSA without any device to open.
        const QString noConfig = dir.filePath(QStringLiteral("empty-alsa.conf"));
        QFile(noConfig).open(QIODevice::WriteOnly);
        // Set before the engine starts and not restored, so it holds for the rest of the process.
        // Qt Test runs the slots in order of declaration, which is why nothing that needs sound
        // may be declared after this test.
        qputenv("PULSE_SERVER", "unix:/nonexistent/netvoerder-test");
        qputenv("ALSA_CONFIG_PATH", noConfig.toLocal8Bit());
        EspeakSpeech speech;
        QSignalSpy told(&speech, &platform::Speech::cannotSpeak);
        speech.say(ronde::speechOnAnnouncement());   // returns at once; the engine starts on its own thread
        QVERIFY(told.wait(10000));
        QCOMPARE(told.size(), 1);
        const QString reason = told.first().first().toString();
        // In Dutch, and only in Dutch: no library's English text follows.
        QFile cards("/proc/asound/cards");
        // The message expected depends on the computer: with a sound card listed the device counts
        // as refusing, without one as not found. A list that can't be read counts as no card.
        const QByteArray listed = cards.open(QIODevice::ReadOnly) ? cards.readAll().trimmed() : QByteArray();
        const bool card = !listed.isEmpty() && !listed.contains("no soundcards");
        QCOMPARE(reason, card ? QStringLiteral("het geluid kon niet worden geopend: de geluidsserver of de "
                                               "geluidskaart weigert of is bezet")
                              : QStringLiteral("er is geen geluidsserver (PulseAudio of PipeWire) en geen "
                                               "geluidskaart gevonden"));
        // A second text on the same object must stay silent about the reason. The wait has to run
        // out to prove that, so this line costs a full second.
        speech.say(ronde::fiveMinutesLeftAnnouncement());
        QVERIFY(!told.wait(1000));
    }
};

// No display is needed, but the application object is: its event loop is what the spies wait in.
QTEST_GUILESS_MAIN(SpeechEngineTest)
#include "test_speechengine.moc"
