/*
 * Checks the Dutch sentences made for speaking calls and round events, and how voice and pace are
 * read from lines of text. Each test is a pair of slots: the one ending in _data fills a table,
 * and its namesake runs once for each row and compares returned values. The spelling of a call is
 * tested first, since the check-in and turn texts are built on the same spoken words.
 */
#include "platform/speech.h"
#include "round/announcements.h"

#include <QtTest>

using namespace ronde;

// Qt Test pairs the slots by name, so a test and its _data slot must be renamed together. Within a
// row the values follow the order of the addColumn() calls, and QFETCH needs the column's name and
// type.
class AnnouncementsTest : public QObject {
    Q_OBJECT
private slots:
    void callsAreSpelledAsOnTheAir_data()
    {
        // The expected words show the rules: letters are spelled in either case, blanks are
        // dropped, a slash becomes "stroke", and a character without a word of its own, such as
        // the hyphen, is kept. An empty call gives an empty text, without a stray blank. Literals
        // are read as UTF-8, which the accents in "één" depend on.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("Dutch call") << "PA3NCS" << "Papa Alfa drie November Charlie Sierra";
        QTest::newRow("one is the number, not the article") << "PD1XYZ" << "Papa Delta één X-ray Yankee Zulu";
        QTest::newRow("every digit") << "0123456789" << "nul één twee drie vier vijf zes zeven acht negen";
        QTest::newRow("every letter")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
            << "Alfa Bravo Charlie Delta Echo Foxtrot Golf Hotel India Juliett Kilo Lima Mike November "
               "Oscar Papa Quebec Romeo Sierra Tango Uniform Victor Whiskey X-ray Yankee Zulu";
        QTest::newRow("portable suffix") << "PA3ABC/P" << "Papa Alfa drie Alfa Bravo Charlie stroke Papa";
        QTest::newRow("prefix abroad") << "DL/PA0XX" << "Delta Lima stroke Papa Alfa nul X-ray X-ray";
        QTest::newRow("lower case and blanks") << " pa 3abc " << "Papa Alfa drie Alfa Bravo Charlie";
        QTest::newRow("other characters said as they are") << "PA-1" << "Papa Alfa - één";
        QTest::newRow("empty") << "" << "";
    }
    void callsAreSpelledAsOnTheAir()
    {
        QFETCH(QString, call);
        QFETCH(QString, spoken);
        QCOMPARE(spelledCall(call), spoken);
    }

    void eventTexts_data()
    {
        // The announcements are made while the table is filled, so the test slot only has to
        // compare two strings. A name is trimmed but keeps its case: " PIET " is said as "PIET". A
        // name of blanks only counts as unknown, and then the comma goes too.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("check-in with name") << checkInAnnouncement("PA3NCS", "Jan")
                                            << "Papa Alfa drie November Charlie Sierra, Jan";
        QTest::newRow("check-in, name unknown") << checkInAnnouncement("PA3NCS", "  ")
                                                << "Papa Alfa drie November Charlie Sierra";
        QTest::newRow("turn with name") << turnAnnouncement("PD1XYZ", " PIET ")
                                        << "Beurt: Papa Delta één X-ray Yankee Zulu, PIET";
        QTest::newRow("turn, name unknown") << turnAnnouncement("PD1XYZ", "") << "Beurt: Papa Delta één X-ray Yankee Zulu";
        QTest::newRow("speech on") << speechOnAnnouncement() << "Spraak aan";
        QTest::newRow("five minutes") << fiveMinutesLeftAnnouncement() << "Nog vijf minuten";
        QTest::newRow("time up") << plannedTimeUpAnnouncement() << "De geplande tijd is om";
        QTest::newRow("not saved") << roundNotSavedAnnouncement() << "Ronde nog niet opgeslagen";
    }
    void eventTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void shortFormsKeepTheEndOfTheCall_data()
    {
        // The suffix is what follows the last digit in the station's own part of the call.
        // "2E0ABC" gives "ABC", where counting from the first digit would give "E0ABC". In
        // "PE1ZZZ/P" and "DL/PA0XX" the parts "P" and "DL" are passed over. "PA3" and "TEST" have
        // no suffix, so both short forms fall back to the whole call rather than saying nothing.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("suffixAndName");
        QTest::addColumn<QString>("suffixOnly");
        QTest::newRow("Dutch call") << "PD2DEF" << "Marijke" << "DEF" << "Delta Echo Foxtrot, Marijke" << "Delta Echo Foxtrot";
        QTest::newRow("no name") << "PA3NCS" << "" << "NCS" << "November Charlie Sierra" << "November Charlie Sierra";
        QTest::newRow("portable: its own part's suffix") << "PE1ZZZ/P" << "Kees" << "ZZZ" << "Zulu Zulu Zulu, Kees"
                                                         << "Zulu Zulu Zulu";
        QTest::newRow("prefix abroad") << "DL/PA0XX" << "Wim" << "XX" << "X-ray X-ray, Wim" << "X-ray X-ray";
        QTest::newRow("two digits") << "2E0ABC" << "Tom" << "ABC" << "Alfa Bravo Charlie, Tom" << "Alfa Bravo Charlie";
        QTest::newRow("lower case") << " pa3abc " << "Jan" << "ABC" << "Alfa Bravo Charlie, Jan" << "Alfa Bravo Charlie";
        QTest::newRow("no suffix: said whole") << "PA3" << "Jan" << "" << "Papa Alfa drie, Jan" << "Papa Alfa drie";
        QTest::newRow("no digit: said whole") << "TEST" << "" << "" << "Tango Echo Sierra Tango" << "Tango Echo Sierra Tango";
    }
    void shortFormsKeepTheEndOfTheCall()
    {
        QFETCH(QString, call);
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(QString, suffixAndName);
        QFETCH(QString, suffixOnly);
        QCOMPARE(callSuffix(call), suffix);
        QCOMPARE(checkInAnnouncement(call, name, CheckInForm::SuffixAndName), suffixAndName);
        QCOMPARE(checkInAnnouncement(call, name, CheckInForm::Suffix), suffixOnly);
        // Leaving out the form must mean the same as asking for the full one.
        QCOMPARE(checkInAnnouncement(call, name, CheckInForm::Full), checkInAnnouncement(call, name));
    }

    void speechSettingsFileLines_data()
    {
        // Line one is the voice, line two the pace. The pace may run from 80 up to and including
        // 300. Outside that it is not moved to the nearest limit but replaced by 150, so 301 gives
        // 150, not 300. Each line falls back by itself: an empty voice becomes "nl" while the 160
        // beside it is kept.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("voice");
        QTest::addColumn<int>("pace");
        QTest::newRow("no file") << QStringList() << "nl" << 150;
        QTest::newRow("as written") << QStringList{"nl+f2", "200"} << "nl+f2" << 200;
        QTest::newRow("blanks around") << QStringList{" nl+m3 ", " 120 "} << "nl+m3" << 120;
        QTest::newRow("pace too slow") << QStringList{"nl", "79"} << "nl" << 150;
        QTest::newRow("slowest") << QStringList{"nl", "80"} << "nl" << 80;
        QTest::newRow("fastest") << QStringList{"nl", "300"} << "nl" << 300;
        QTest::newRow("pace too fast") << QStringList{"nl", "301"} << "nl" << 150;
        QTest::newRow("pace no number") << QStringList{"nl", "snel"} << "nl" << 150;
        QTest::newRow("empty voice") << QStringList{"", "160"} << "nl" << 160;
    }
    void speechSettingsFileLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, voice);
        QFETCH(int, pace);
        const platform::SpeechSettings settings = platform::speechSettingsFromLines(lines);
        QCOMPARE(settings.voice, voice);
        QCOMPARE(settings.wordsPerMinute, pace);
        // Writing the settings out and reading them back must change nothing. This runs on the
        // result after any fallback, so the defaults have to survive the round trip as well.
        QCOMPARE(platform::speechSettingsFromLines(platform::speechSettingsLines(settings)), settings);
    }
};

QTEST_GUILESS_MAIN(AnnouncementsTest)
#include "test_announcements.moc"
