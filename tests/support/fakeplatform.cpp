#include "fakeplatform.h"

#include <QDir>

namespace testsupport {

platform::MessageAnswer ScriptedDialogs::message(const platform::Message &message)
{
    messages << message;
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
