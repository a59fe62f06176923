/*
 * Plays events into the real main window and compares the sentences that reach a fake speech
 * output, in order and word for word. init() gives each test new fakes and a new folder;
 * startInEntry() then fills that folder, opens the program on it and begins a round. The round's
 * minutes pass only on the fake clock, moved by tickAfter(), while the settling of a check-in is
 * waited out in real time. Other tests follow the speech settings from window to file to speech
 * output, and the one message shown when speaking fails.
 */
#include "fakeplatform.h"
#include "maincontrols.h"
#include "platform/modal.h"
#include "programfixture.h"
#include "sheetcontrols.h"
#include "app/speechsettingsdialog.h"
#include "round/checkin.h"
#include "round/liveround.h"
#include "round/roundannouncer.h"
#include "round/roundtiming.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace app;
using testsupport::FakePlatform;
using testsupport::Program;
using testsupport::menuItem;

class SpeechTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fakes;
    // Both the preparing program and the tested one open this folder, so what the first writes is
    // what the second finds at its start.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Program> program;

    // A window on a new round, with the mark as the "stem" file says.
    frmMain &startInEntry(bool speechTicked)
    {
        {
            // The preparing program lives in its own block, so it is closed before the tested one
            // opens the same folder. The tested window thus meets the mark as a stored setting and
            // not as a change made while it runs.
            Program setup(dir->path());
            setup.context->settings.writeSpeechMark(speechTicked);
            // These two calls are the whole directory of the tests. A call in it is spoken with
            // its name after the comma; one outside it, such as PE1ZZZ/P, is spoken as the bare
            // call.
            testsupport::storeStations(*setup.database, {{"PA3ABC", "JAN", "ZWOLLE", "JO32ce", ""},
                                                         {"PD1XYZ", "PIET", "ARNHEM", "", ""}});
        }
        program = std::make_unique<Program>(dir->path());
        frmMain &w = program->quietWindow();
        if (!w.liveRound().beginNew())
            qFatal("no new round");
        return w;
    }

    static ronde::RoundAnnouncer &announcer(frmMain &w)
    {
        return *w.findChild<ronde::RoundAnnouncer *>(QStringLiteral("roundAnnouncer"));
    }

    // Moves the fake clock and then ticks by hand, in that order, so that the tick sees the new
    // time. Minutes of a round pass this way without waiting.
    void tickAfter(frmMain &w, qint64 ms)
    {
        fakes->clock.advanceMs(ms);
        w.timing().tick();
    }

private slots:
    void init()
    {
        // Set before a window is built, so code that uses the default locale behaves the same on
        // each machine, whatever its own language.
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        fakes = std::make_unique<FakePlatform>();
        dir = std::make_unique<QTemporaryDir>();
        // The add window that re-opens after a check-in is closed at once.
        platform::setModalHook([](QDialog &dialog) { dialog.done(0); });
    }
    void cleanup()
    {
        // The hook is set through a free function and outlives a test. It is taken away here
        // because tests put in their own, which expect one particular window.
        platform::setModalHook({});
        // The program goes before the fakes it was started on, so it never runs on without them.
        program.reset();
        fakes.reset();
    }

    // An event is written as a kind, a blank and an argument. The second column holds the
    // sentences for a ticked mark; for an unticked mark the test itself expects none.
    void eventsAreSaidOnlyWhileTheMarkIsTicked_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("check-in of a station the directory knows")
            << "checkin PA3ABC" << QStringList{"Papa Alfa drie Alfa Bravo Charlie, JAN"};
        QTest::newRow("check-in of a station it does not know")
            << "checkin PE1ZZZ/P" << QStringList{"Papa Echo één Zulu Zulu Zulu stroke Papa"};
        // The steps of this row do not wait for the check-in to settle, yet its sentence is
        // expected first. Giving the turn must therefore bring out the waiting check-in before the
        // turn is said.
        QTest::newRow("turn given")
            << "turn PD1XYZ"
            << QStringList{"Papa Delta één X-ray Yankee Zulu, PIET", "Beurt: Papa Delta één X-ray Yankee Zulu, PIET"};
        QTest::newRow("five minutes before and at the planned end")
            << "timer 10" << QStringList{"Nog vijf minuten", "De geplande tijd is om"};
        QTest::newRow("a net shorter than five minutes: only the end") << "timer 3"
                                                                          << QStringList{"De geplande tijd is om"};
        QTest::newRow("paused timer stays silent") << "paused 10" << QStringList();
        QTest::newRow("a failed save once, not the saved round")
            << "savefailure" << QStringList{"Ronde nog niet opgeslagen", "Ronde nog niet opgeslagen"};
    }
    void eventsAreSaidOnlyWhileTheMarkIsTicked()
    {
        QFETCH(QString, event);
        QFETCH(QStringList, said);
        // The same steps run with the mark on and off. The silent pass means something because the
        // other pass shows that these very steps do lead to speech.
        for (const bool ticked : {true, false}) {
            dir = std::make_unique<QTemporaryDir>();
            // The fakes serve both passes, so sentences of the first would otherwise be counted in
            // the second. The folder is replaced for the same reason.
            fakes->speech.said.clear();
            frmMain &w = startInEntry(ticked);
            QCOMPARE(menuItem(w, "spraak")->isChecked(), ticked);
            // Splits at the first blank: "checkin PE1ZZZ/P" gives the kind "checkin" and the
            // argument "PE1ZZZ/P".
            const QString kind = event.section(' ', 0, 0);
            const QString argument = event.section(' ', 1);
            const qint64 minute = 60000;
            if (kind == "checkin") {
                QVERIFY(w.checkIn().placeEntry(argument));
                QTest::qWait(ronde::RoundAnnouncer::CheckInSettleMs + 200);
            } else if (kind == "turn") {
                QVERIFY(w.checkIn().placeEntry(argument));
                testsupport::turnButton(w, 0)->click();   // no controller on the blank round: the station is in slot 1
            } else if (kind == "timer") {
                w.timing().setPlannedTime(argument);
                w.timing().startRound();
                const qint64 planned = argument.toInt() * minute;
                // For "timer 10" the clock stands at 299 s here, one second before the five-minute
                // point, then at 301, 302 and 602 s, past the end at 600. For "timer 3" the first
                // step comes out at -121 s and the last at 182 s, so only the end at 180 s is
                // passed while running.
                tickAfter(w, planned - 5 * minute - 1000);
                QCOMPARE(fakes->speech.said.size(), 0);
                tickAfter(w, 2000);
                tickAfter(w, 1000);   // said once, not at every tick
                tickAfter(w, 5 * minute);
            } else if (kind == "paused") {
                w.timing().setPlannedTime(argument);
                w.timing().startRound();
                tickAfter(w, minute);
                // This click pauses the round after one of its ten minutes. The thirty minutes
                // that follow would pass both the five-minute point and the end if paused time
                // counted.
                w.timing().barClicked();
                for (int i = 0; i < 30; ++i)
                    tickAfter(w, minute);
            } else if (kind == "savefailure") {
                ronde::LiveRound &live = w.liveRound();
                // The signal is sent by hand, so no save has to fail. Failing twice in a row gives
                // one sentence; the blank notice after it ends that failure, and the next one is
                // spoken again, which makes two.
                emit live.saveNoticeChanged(ronde::LiveRound::noticeFor("database is locked"));
                emit live.saveNoticeChanged(ronde::LiveRound::noticeFor("disk full"));   // still failing
                emit live.saveNoticeChanged(QString());                                  // written
                emit live.saveNoticeChanged(ronde::LiveRound::noticeFor("disk full"));
            }
            QCOMPARE(fakes->speech.said, ticked ? said : QStringList());
            // Closed before the next pass replaces the folder, because the program still has its
            // files there.
            program.reset();
        }
    }

    void typingInACallBoxIsSaidOnceTheCallStands()
    {
        frmMain &w = startInEntry(true);
        // The four texts are set without returning to the event loop, so no timer can fire between
        // them. Only the last, complete call may be spoken.
        for (const QString &typed : {"P", "PD", "PD1", "PD1XYZ"})
            testsupport::sheetBox(w, "Text1", 4)->setText(typed);
        QTRY_COMPARE(fakes->speech.said, QStringList{"Papa Delta één X-ray Yankee Zulu, PIET"});
        testsupport::sheetBox(w, "Text1", 6)->setText("PA3");
        testsupport::sheetBox(w, "Text1", 6)->clear();   // emptied before it stood: nothing said
        // Waits beyond the settling time, so a sentence for the emptied box would have arrived.
        // The one counted below is still that of PD1XYZ.
        QTest::qWait(ronde::RoundAnnouncer::CheckInSettleMs + 200);
        QCOMPARE(fakes->speech.said.size(), 1);
    }

    void markTurnedOffSilencesAtOnceAndDropsWaitingCheckIn()
    {
        frmMain &w = startInEntry(true);
        testsupport::sheetBox(w, "Text1", 4)->setText("PD1XYZ");   // waits to stand
        menuItem(w, "spraak")->trigger();
        QVERIFY(!menuItem(w, "spraak")->isChecked());
        QCOMPARE(fakes->speech.stops, 1);
        // Asks outright for the waiting check-in, and the wait after it lets a running timer end.
        // Neither may speak, so the call has to be dropped and not merely delayed.
        announcer(w).sayPendingCheckIn();
        QTest::qWait(ronde::RoundAnnouncer::CheckInSettleMs + 200);
        QCOMPARE(fakes->speech.said, QStringList());
        QVERIFY(!program->context->settings.speechMark());
    }

    void settingsItemSitsRightBelowTheMarkAndKeepsItsOwnFile()
    {
        frmMain &w = startInEntry(false);
        const QList<QAction *> items = testsupport::menu(w, "opties")->actions();
        const int mark = items.indexOf(menuItem(w, "spraak"));
        QCOMPARE(items.value(mark + 1)->objectName(), QStringLiteral("spraakinstellingen"));
        // The ampersand in a menu text marks its shortcut letter and is not part of what the user
        // reads.
        QCOMPARE(items.value(mark + 1)->text().remove('&'), QStringLiteral("Spraakinstellingen…"));
        QCOMPARE(items.value(mark + 2), menuItem(w, "verwijderronde"));

        platform::setModalHook([](QDialog &dialog) {
            auto &settings = static_cast<SpeechSettingsDialog &>(dialog);
            // The voice is chosen by its stored value and not by its shown text or place in the
            // list, so the test keeps working when the list is reordered.
            settings.voiceChoice->setCurrentIndex(settings.voiceChoice->findData("nl+f2"));
            settings.paceChoice->setValue(200);
            settings.findChild<QPushButton *>("tryOutButton")->click();
            dialog.accept();
        });
        items.value(mark + 1)->trigger();
        // The round was started with the mark unticked, yet the sample is spoken: trying out a
        // voice does not depend on the mark.
        QCOMPARE(fakes->speech.said, QStringList{"Beurt: Papa Alfa drie November Charlie Sierra, Jan"});
        const platform::SpeechSettings stored = program->context->settings.speechSettings();
        QCOMPARE(stored.voice, QStringLiteral("nl+f2"));
        QCOMPARE(stored.wordsPerMinute, 200);
        QCOMPARE(fakes->speech.settings, stored);
        QCOMPARE(settings::readSettingsLines(program->context->settings.path("spraakinstellingen")),
                 (QStringList{"nl+f2", "200"}));

        // Cancelled after a sample: the stored settings stay in force.
        platform::setModalHook([](QDialog &dialog) {
            static_cast<SpeechSettingsDialog &>(dialog).paceChoice->setValue(90);
            static_cast<SpeechSettingsDialog &>(dialog).tryOut();
            dialog.reject();
        });
        items.value(mark + 1)->trigger();
        QCOMPARE(program->context->settings.speechSettings(), stored);
        // The sample was tried at 90 words per minute, so the speech output must have been given
        // the stored 200 again when the window was cancelled.
        QCOMPARE(fakes->speech.settings, stored);
        QVERIFY(fakes->dialogs.messages.isEmpty());
    }

    void storedSettingsAreInForceFromTheStart()
    {
        {
            Program setup(dir->path());
            setup.context->settings.writeSpeechSettings({"nl+m3", 120});
        }
        Program again(dir->path());
        // Nothing is clicked or spoken here; opening the program and its window must be enough to
        // hand the stored voice and pace to the speech output.
        again.quietWindow();
        QCOMPARE(fakes->speech.settings, (platform::SpeechSettings{"nl+m3", 120}));
    }

    void noSoundIsToldOnceWhenNoWindowIsOpen()
    {
        frmMain &w = startInEntry(true);
        Q_UNUSED(w);
        QDialog other(program->main.get());
        other.setModal(true);
        // show() returns at once, unlike exec(), so the test goes on while this modal window stays
        // open and holds the message back.
        other.show();
        const QString reason = "er is geen geluidsserver (PulseAudio of PipeWire) en geen geluidskaart gevonden";
        fakes->speech.failWith(reason);
        QTest::qWait(700);
        QVERIFY(fakes->dialogs.messages.isEmpty());   // not over another window
        other.close();
        QTRY_COMPARE(fakes->dialogs.messages.size(), 1);
        const platform::Message told = fakes->dialogs.messages.first();
        QCOMPARE(told.title, QStringLiteral("Spraak"));
        // The menu item is named as the user reads it, without its trailing blank.
        QCOMPARE(told.text, QStringLiteral("Netvoerder kan niet spreken: er is geen geluidsserver (PulseAudio of "
                                           "PipeWire) en geen geluidskaart gevonden.\n\nAlles werkt verder zoals "
                                           "zonder spraak; het vinkje bij \"Spraak\" mag blijven staan."));
        // The same failure is reported again with no other window open, so only the memory of
        // having told it keeps the count at one.
        fakes->speech.failWith(reason);
        QTest::qWait(700);
        QCOMPARE(fakes->dialogs.messages.size(), 1);
    }
};

QTEST_MAIN(SpeechTest)
#include "test_speech.moc"
