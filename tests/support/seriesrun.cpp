/*
 * Plays timed events into an announcer over fake speech and turns what was heard into short codes
 * that can be checked. run() sorts the events, moves the fake clock to each one and notes when
 * stations entered. codeOf() then recognises a heard text by building the announcements again and
 * comparing, and the reports work from those codes. They also rely on the start and Enter times
 * kept by run(), so run() comes first.
 */
#include "seriesrun.h"

#include "round/announcementqueue.h"
#include "round/announcements.h"

#include <algorithm>

namespace testsupport {

QList<SeriesRun::Station> SeriesRun::stations()
{
    static const QStringList names = {"Jan", "Piet", "Marijke", "Kees", "", "Anneke", "Henk", "Sjoerd", "Wim", "Els"};
    QList<Station> list;
    const QString prefixes[] = {"PA3", "PD2", "PE1", "PH0", "PA0"};
    for (int i = 0; i < 30; ++i) {
        // Adding i / 26 keeps suffixes apart after the alphabet wraps: i = 0 gives ADF, and i = 26
        // gives AEF where it would otherwise give ADF again.
        const QString suffix = QString(QChar('A' + i % 26)) + QChar('A' + (i * 7 + 3 + i / 26) % 26) + QChar('A' + (i * 11 + 5) % 26);
        list.append({prefixes[i % 5] + suffix, names.at(i % names.size())});
    }
    return list;
}

QList<SeriesRun::Event> SeriesRun::series(int count, int paceMs)
{
    QList<Event> events;
    // A count of 3 at a pace of 2000 gives check-ins at 0, 2000 and 4000 ms. run() has 30 stations
    // to look up, so count may not exceed that.
    for (int i = 0; i < count; ++i)
        events.append({qint64(i) * paceMs, QStringLiteral("checkin %1").arg(i + 1)});
    return events;
}

SeriesRun::SeriesRun(FakePlatform &fakes) : fakes_(fakes)
{
    fakes_.speech.useTiming(&fakes_.clock);
}

void SeriesRun::run(QList<Event> list)
{
    // Stable, so events at the same millisecond happen in the order the test listed them.
    std::stable_sort(list.begin(), list.end(), [](const Event &a, const Event &b) { return a.atMs < b.atMs; });
    events = list;
    const QList<Station> all = stations();
    // Slots count from 1. The name is given only while the slot holds this very call; a station
    // without a name gives an empty string, not nullopt.
    ronde::RoundAnnouncer announcer([all](int slot, const QString &call) -> std::optional<QString> {
        return all.value(slot - 1).call == call ? std::optional<QString>(all.value(slot - 1).name) : std::nullopt;
    });
    announcer.setSpeaking(true);
    startMs_ = fakes_.clock.monotonicMs();
    // -1 marks a station that never checked in, since 0 is a valid Enter time.
    enterMs_ = QList<qint64>(all.size(), -1);
    for (const Event &event : events) {
        // Event times count from the start, the clock does not: with a start of 1000, an event at
        // 4000 and the clock at 3000, this advances 2000 ms.
        fakes_.speech.advanceMs(startMs_ + event.atMs - fakes_.clock.monotonicMs());
        const QString kind = event.what.section(' ', 0, 0);
        const int n = event.what.section(' ', 1).toInt();
        if (kind == "checkin") {
            enterMs_[n - 1] = event.atMs;
            announcer.stationCheckedIn(n, all.at(n - 1).call);
        } else if (kind == "turn") {
            announcer.turnGiven(all.at(n - 1).call, all.at(n - 1).name);
        } else if (kind == "warning") {
            announcer.fiveMinutesLeft();
        } else if (kind == "save") {
            announcer.saveNoticeChanged(QStringLiteral("Ronde niet opgeslagen"));
        }
    }
    // Five more minutes on the fake clock, while the announcer still exists, let waiting texts be
    // said.
    fakes_.speech.advanceMs(300000);
}

QString SeriesRun::codeOf(const RecordingSpeech::Heard &heard) const
{
    const QList<Station> all = stations();
    QString code;
    if (heard.text == ronde::fiveMinutesLeftAnnouncement())
        code = "W";
    else if (heard.text == ronde::roundNotSavedAnnouncement())
        code = "V";
    // Stops at the first match, so the order of the tests matters. The suffix alone of a station
    // without a name counts as "N", as no name was left out: station 5 gives "5N", station 1 "1S".
    // Any pace other than 100 gives "Q".
    for (int i = 0; i < all.size() && code.isEmpty(); ++i) {
        if (heard.text == ronde::turnAnnouncement(all[i].call, all[i].name))
            code = QStringLiteral("T%1").arg(i + 1);
        else if (heard.text == ronde::checkInAnnouncement(all[i].call, all[i].name, ronde::CheckInForm::Suffix))
            code = QStringLiteral("%1%2").arg(i + 1).arg(heard.pacePercent != 100 ? "Q" : all[i].name.isEmpty() ? "N" : "S");
        else if (heard.text == ronde::checkInAnnouncement(all[i].call, all[i].name, ronde::CheckInForm::Full))
            code = QStringLiteral("%1F").arg(i + 1);
        else if (heard.text == ronde::checkInAnnouncement(all[i].call, all[i].name, ronde::CheckInForm::SuffixAndName))
            code = QStringLiteral("%1N").arg(i + 1);
    }
    if (code.isEmpty())
        code = "?" + heard.text;
    return heard.whole ? code : code + "x";
}

QStringList SeriesRun::heard() const
{
    QStringList codes;
    for (const RecordingSpeech::Heard &heard : fakes_.speech.heard)
        codes << codeOf(heard);
    return codes;
}

QList<qint64> SeriesRun::lagsMs() const
{
    QList<qint64> lags;
    const QStringList codes = heard();
    for (int n = 1; n <= enterMs_.size(); ++n) {
        if (enterMs_[n - 1] < 0)
            continue;
        qint64 lag = -1;
        // Runs on to the end, so the last whole hearing counts. With a start of 1000, an Enter at
        // 2000 and an end at 7500, the lag is 4500 ms.
        for (int i = 0; i < codes.size(); ++i) {
            const QString &code = codes[i];
            if (!code.endsWith('x') && code.chopped(1) == QString::number(n) && !code.startsWith('T'))
                lag = fakes_.speech.heard[i].endedMs - startMs_ - enterMs_[n - 1];
        }
        lags << lag;
    }
    return lags;
}

int SeriesRun::shortForms() const
{
    int count = 0;
    for (const QString &code : heard())
        if (!code.endsWith('x') && (code.endsWith('N') || code.endsWith('S') || code.endsWith('Q')))
            ++count;
    return count;
}

QString SeriesRun::faults() const
{
    const QStringList codes = heard();
    const QList<RecordingSpeech::Heard> &heardList = fakes_.speech.heard;
    const auto urgent = [](const QString &code) {
        return code.startsWith('T') || code.startsWith('W') || code.startsWith('V');
    };
    // A turn or warning is heard from the moment it happens.
    for (const Event &event : events) {
        if (event.what.startsWith("checkin"))
            continue;
        bool heardAtOnce = false;
        // The start must match to the millisecond, but any urgent text will do, so a turn and a
        // warning at the same moment can share one.
        for (int i = 0; i < codes.size(); ++i)
            heardAtOnce = heardAtOnce || (urgent(codes[i]) && heardList[i].beganMs - startMs_ == event.atMs);
        if (!heardAtOnce)
            return QStringLiteral("\"%1\" at %2 ms was not said at once").arg(event.what).arg(event.atMs);
    }
    int lastStation = 0;
    for (int i = 0; i < codes.size(); ++i) {
        const QString &code = codes[i];
        if (code.startsWith('?'))
            return "unknown text " + code;
        if (code.endsWith('x')) {
            // Only a turn or a warning cuts, and what it cut comes again after it.
            if (i + 1 >= codes.size() || !urgent(codes[i + 1]))
                return code + " was cut off by something other than a turn or warning";
            if (code.startsWith('T') && codes[i + 1].startsWith('T'))
                continue;   // the turn moved on
            // Looks past urgent and cut off texts for the same words: "3Fx", "T1", "3F" passes,
            // while "3Fx", "T1", "3S" fails because the shorter form is another text.
            int j = i + 1;
            while (j < codes.size() && (urgent(codes[j]) || codes[j].endsWith('x')) &&
                   heardList[j].text != heardList[i].text)
                ++j;
            if (j >= codes.size() || heardList[j].text != heardList[i].text)
                return code + " was not said again after what cut it off";
            continue;
        }
        if (urgent(code))
            continue;
        const int station = code.chopped(1).toInt();
        if (station == lastStation)
            return QStringLiteral("station %1 heard whole twice").arg(station);
        // Whole check-ins must run 1, 2, 3 without a gap, so a test has to let stations enter in
        // that order: "1F", "T1", "2S" passes, "1F", "3S" does not.
        if (station != lastStation + 1)
            return QStringLiteral("station %1 heard after station %2").arg(station).arg(lastStation);
        lastStation = station;
    }
    // Everything up to lastStation was heard by now, so only entered stations above it can be
    // missing.
    for (int n = 1; n <= enterMs_.size(); ++n)
        if (enterMs_[n - 1] >= 0 && n > lastStation)
            return QStringLiteral("station %1 never heard whole").arg(n);
    return QString();
}

} // namespace testsupport
