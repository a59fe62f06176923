#pragma once

#include "platform/messages.h"
#include "platform/services.h"
#include "platform/speech.h"

#include <QDateTime>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace platform {
// Messages compare whole in tests: text, title, icon and buttons.
inline bool operator==(const Message &a, const Message &b)
{
    return a.text == b.text && a.title == b.title && a.icon == b.icon && a.buttons == b.buttons;
}
inline char *toString(const Message &m)
{
    return qstrdup(QStringLiteral("\"%1\" | \"%2\" | icon %3 | buttons %4")
                       .arg(m.text, m.title).arg(int(m.icon)).arg(int(m.buttons)).toUtf8().constData());
}
} // namespace platform

namespace testsupport {

// Message and input boxes for tests: answers are scripted beforehand, every
// box shown is recorded, and nothing ever blocks.
class ScriptedDialogs : public platform::Dialogs {
public:
    platform::MessageAnswer message(const platform::Message &message) override;
    QString input(const platform::InputRequest &request) override;
    QString saveFileName(const QString &title, const QString &proposedPath, const QString &filter) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;

    // The next answers, in order. Without a scripted answer a box answers
    // with its first button (OK, or Yes).
    QQueue<platform::MessageAnswer> answers;
    QQueue<QString> inputAnswers;       // without one, the input box is cancelled
    QQueue<QString> saveAnswers;        // without one, the save dialog is cancelled
    QQueue<QString> openAnswers;        // without one, the open dialog is cancelled

    QList<platform::Message> messages;  // every message box shown, in order
    QList<platform::InputRequest> inputs;
    QStringList saveTitles;
    QStringList saveProposals;
    QStringList openTitles;

    // Runs while a message box is "open", e.g. to let a test act inside it.
    std::function<void(const platform::Message &)> whileShown;

    QStringList texts() const;
    void clear();
};

class FakeClock : public platform::Clock {
public:
    QDateTime localNow() const override;
    QDateTime utcNow() const override;
    qint64 monotonicMs() const override { return monotonic; }

    // Local wall time and the offset of local time from UTC in seconds.
    void setLocal(const QDateTime &local, int utcOffsetSeconds = 0);
    void advanceMs(qint64 ms);

    QDateTime local = QDateTime(QDate(2025, 2, 3), QTime(19, 30, 0));
    int offsetSeconds = 0;
    qint64 monotonic = 1000000;
};

class FakeWebOpener : public platform::WebOpener {
public:
    bool open(const QUrl &address) override;
    QList<QUrl> opened;
    bool opens = true;   // false: as on a desktop without a browser
};

class FakeClipboard : public platform::Clipboard {
public:
    void clear() override;
    void setText(const QString &text) override;
    QString text() const override { return content; }
    QString content = QStringLiteral("(onaangeroerd)");
    int writes = 0;
};

// Speech for tests: every text said is recorded, nothing is heard. Without
// a clock each text is over at once (spoken() follows when the event loop
// runs); with useTiming() it lasts lengthMs() of that clock, which
// advanceMs() moves on, reporting each text spoken at the moment it ends.
class RecordingSpeech : public platform::Speech {
public:
    void say(const QString &text, int pacePercent = 100) override;
    void stop() override;
    void setSettings(const platform::SpeechSettings &value) override { settings = value; }
    QList<platform::SpeechVoice> voices() const override;
    // The estimate the real engine plans with, at the pace of the settings.
    int lengthMs(const QString &text, int pacePercent = 100) const override;
    // As a computer without sound: reports the reason as the real engine does.
    void failWith(const QString &reason) { emit cannotSpeak(reason); }

    void useTiming(FakeClock *clock) { clock_ = clock; }
    // How long a text is heard on the clock; without it, lengthMs().
    std::function<int(const QString &text, int pacePercent)> soundMs;
    // What lengthMs() tells the planner; without it, the estimate at the settings' pace.
    std::function<int(const QString &text, int pacePercent)> estimate;
    // Moves the clock on by ms; a text whose time is over by then is spoken.
    void advanceMs(qint64 ms);

    // A text as it was heard: from when to when, and whether to its end.
    struct Heard {
        QString text;
        int pacePercent = 100;
        qint64 beganMs = 0;
        qint64 endedMs = 0;
        bool whole = false;
    };

    QStringList said;
    QList<Heard> heard;   // with a clock only
    int stops = 0;
    platform::SpeechSettings settings;

private:
    void cutOff();

    FakeClock *clock_ = nullptr;
    int serial_ = 0;
    bool sounding_ = false;   // the last of heard is still being said
};

// Installs all fakes for its lifetime.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();
    ScriptedDialogs dialogs;
    FakeClock clock;
    FakeWebOpener web;
    FakeClipboard clipboard;
    RecordingSpeech speech;
};

// A file of the repository's tests/fixtures folder (read only: copy before use).
QString fixturePath(const QString &name);

} // namespace testsupport
