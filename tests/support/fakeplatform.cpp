#include "fakeplatform.h"

#include <QDir>
#include <QMetaObject>

namespace testsupport {

platform::MessageAnswer ScriptedDialogs::message(const platform::Message &message)
{
    messages << message;
    // Runs before the queue is read, so the callback can still add the answer for this very box.
    if (whileShown)
        whileShown(message);
    if (!answers.isEmpty())
        return answers.dequeue();
    // A retry nobody answered would ask forever.
    if (message.buttons == platform::MessageButtons::RetryOrClose)
        return platform::MessageAnswer::Cancel;
    const bool yesNo = message.buttons == platform::MessageButtons::YesNo
                       || message.buttons == platform::MessageButtons::YesNoSafe;
    return yesNo ? platform::MessageAnswer::Yes : platform::MessageAnswer::Ok;
}

QString ScriptedDialogs::input(const platform::InputRequest &request)
{
    inputs << request;
    return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &proposedPath, const QString &)
{
    saveTitles << title;
    saveProposals << proposedPath;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &, const QString &)
{
    openTitles << title;
    return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const auto &message : messages)
        result << message.text;
    return result;
}

void ScriptedDialogs::clear()
{
    messages.clear();
    inputs.clear();
    saveTitles.clear();
    saveProposals.clear();
}

QDateTime FakeClock::localNow() const
{
    return local;
}

QDateTime FakeClock::utcNow() const
{
    // Takes the local wall time's digits as UTC, then removes the offset: 19:30 with an offset of
    // 3600 gives 18:30 UTC.
    QDateTime utc(local.date(), local.time(), Qt::UTC);
    return utc.addSecs(-offsetSeconds);
}

void FakeClock::setLocal(const QDateTime &value, int utcOffsetSeconds)
{
    local = value;
    offsetSeconds = utcOffsetSeconds;
}

void FakeClock::advanceMs(qint64 ms)
{
    local = local.addMSecs(ms);
    monotonic += ms;
}

bool FakeWebOpener::open(const QUrl &address)
{
    opened << address;
    return opens;
}

void FakeClipboard::clear()
{
    content.clear();
}

void FakeClipboard::setText(const QString &text)
{
    content = text;
    ++writes;
}

void RecordingSpeech::say(const QString &text, int pacePercent)
{
    said << text;
    const int serial = ++serial_;
    if (!clock_) {
        QMetaObject::invokeMethod(
            this,
            [this, serial] {
                // A later say() or stop() has raised the serial by then, so an overtaken text does
                // not report itself spoken.
                if (serial == serial_)
                    emit spoken();
            },
            Qt::QueuedConnection);
        return;
    }
    // Must come before the append, because it writes the end time into the last entry of heard.
    cutOff();
    const qint64 now = clock_->monotonicMs();
    // The end is the planned one; cutOff() replaces it if the text is broken off.
    heard.append({text, pacePercent, now, now + (soundMs ? soundMs(text, pacePercent) : lengthMs(text, pacePercent)), false});
    sounding_ = true;
}

void RecordingSpeech::stop()
{
    ++stops;
    ++serial_;
    if (clock_)
        cutOff();
}

void RecordingSpeech::cutOff()
{
    if (!sounding_)
        return;
    sounding_ = false;
    heard.last().endedMs = clock_->monotonicMs();
}

int RecordingSpeech::lengthMs(const QString &text, int pacePercent) const
{
    if (estimate)
        return estimate(text, pacePercent);
    // Whole-number division: 155 words a minute at 90 percent gives 139.
    return platform::estimatedSpeechMs(text, settings.wordsPerMinute * pacePercent / 100);
}

void RecordingSpeech::advanceMs(qint64 ms)
{
    const qint64 until = clock_->monotonicMs() + ms;
    while (sounding_ && heard.last().endedMs <= until) {
        // Stops the clock at the text's end, so a text said by the listener begins there.
        // Advancing 500 ms over a 200 ms text leaves 300 ms for what follows.
        clock_->advanceMs(heard.last().endedMs - clock_->monotonicMs());
        heard.last().whole = true;
        // Cleared before the signal, or a say() from the listener would cut off the finished text.
        sounding_ = false;
        emit spoken();   // the listener may say the next text right away
    }
    clock_->advanceMs(until - clock_->monotonicMs());
}

QList<platform::SpeechVoice> RecordingSpeech::voices() const
{
    return {{QStringLiteral("nl"), QStringLiteral("Nederlands (standaard)")},
            {QStringLiteral("nl+f2"), QStringLiteral("Vrouwenstem 1")}};
}

FakePlatform::FakePlatform()
{
    platform::setDialogs(&dialogs);
    platform::setClock(&clock);
    platform::setWebOpener(&web);
    platform::setClipboard(&clipboard);
    platform::setSpeech(&speech);
}

FakePlatform::~FakePlatform()
{
    platform::setDialogs(nullptr);
    platform::setClock(nullptr);
    platform::setWebOpener(nullptr);
    platform::setClipboard(nullptr);
    platform::setSpeech(nullptr);
}

QString fixturePath(const QString &name)
{
    return QDir(QStringLiteral(NETVOERDER_FIXTURES)).filePath(name);
}

} // namespace testsupport
