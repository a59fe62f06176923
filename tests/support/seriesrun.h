#pragma once

#include "fakeplatform.h"
#include "round/roundannouncer.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// A net's events on the fake clock, said through a RoundAnnouncer over the
// timed RecordingSpeech: a series of check-ins at a pace, with turns and
// warnings in between. What was heard is told back per station.
class SeriesRun {
public:
    struct Station {
        QString call;
        QString name;
    };
    // 30 stations with different suffixes, most of them with a name.
    static QList<Station> stations();

    // The events: "checkin N" (station N, 1 based, into slot N), "turn N",
    // "warning" (five minutes left), "save" (the round cannot be written),
    // each at a time in ms from the start.
    struct Event {
        qint64 atMs;
        QString what;
    };
    static QList<Event> series(int count, int paceMs);

    explicit SeriesRun(FakePlatform &fakes);
    // Runs the events and then lets speech finish.
    void run(QList<Event> events);

    // The heard texts in order, compact: "3F" station 3 in full, "3N" suffix
    // and name, "3S" suffix, "3Q" suffix said quicker; "T2" the turn of
    // station 2, "W" the warning, "V" the save warning; a trailing "x": cut off.
    QStringList heard() const;
    // Per station: from its Enter to the end of the text it was heard whole in (-1: never).
    QList<qint64> lagsMs() const;
    // How many stations were heard in a short form.
    int shortForms() const;
    // Whether station n (1 based) was heard whole exactly once, none of it cut
    // off other than by a turn or warning, in the order of the Enters.
    QString faults() const;

    QList<Event> events;

private:
    QString codeOf(const RecordingSpeech::Heard &heard) const;

    FakePlatform &fakes_;
    qint64 startMs_ = 0;
    QList<qint64> enterMs_;
};

} // namespace testsupport
