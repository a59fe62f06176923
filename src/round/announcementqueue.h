#pragma once

#include "round/announcements.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace ronde {

// One text for the speech service, and the share of the chosen pace it is
// said at.
struct Utterance {
    QString text;
    int pacePercent = 100;

    bool isEmpty() const { return text.isEmpty(); }
    bool operator==(const Utterance &other) const { return text == other.text && pacePercent == other.pacePercent; }
};

// The order in which the net's events are said, and how fully: a plain rule
// without timers or sound. The caller tells it what happened and when (a
// monotonic time in ms), hands each utterance it returns to the speech
// service at once, and reports spoken() when the service has said it to its
// end.
//
//  - Check-ins wait their turn: none is cut off by a later one, and they
//    are said in the order they came in.
//  - When check-ins pile up, less is said of each, never nothing. A waiting
//    check-in is said in the fullest way that lets every waiting one be
//    heard within LagBudgetMs of its Enter, were they all said that way:
//    the call and the name; then the call's suffix and the name (what a
//    controller calls a station by); then the suffix alone; then the
//    suffix alone at QuickPacePercent of the pace. When even that is too
//    long, the quickest way it is. A series said shorter is said fuller
//    again only when that would leave every waiting one heard within half
//    the budget, or once speech has caught up (nothing left to say): the
//    listener does not hear the way change at every call.
//  - A turn, a time warning or the save warning is said at once and cuts
//    off what is being said; what it cut off is said again right after it,
//    as it was being said. Only a turn cut off by a later turn is not said
//    again: the microphone has moved on.
class AnnouncementQueue {
public:
    static constexpr int LagBudgetMs = 8000;
    static constexpr int QuickPacePercent = 160;

    // How long the speech service takes to say a text at a share of the pace, in ms.
    using LengthOf = std::function<int(const QString &text, int pacePercent)>;
    // The name of the station that holds this call in this slot now, when the
    // live round can tell (a name the club server sent late); nullopt keeps
    // the name the check-in came with.
    using NameNow = std::function<std::optional<QString>(int slot, const QString &call)>;

    explicit AnnouncementQueue(LengthOf lengthOf, NameNow nameNow = {});

    enum class Kind { CheckIn, Turn, Notice };
    // One way of saying a check-in, fullest first.
    struct Way {
        CheckInForm form;
        int pacePercent;
    };
    static const QList<Way> &checkInWays();

    // Each returns what to say now; an empty utterance: nothing new. A
    // returned utterance cuts off whatever the service is saying.
    // firstTime: the station is there for the first time; its check-in ends
    // with firstTimeEnding() in every way of saying it.
    Utterance checkedIn(qint64 nowMs, int slot, const QString &call, const QString &name, bool firstTime = false);
    Utterance turn(qint64 nowMs, const QString &text);
    Utterance notice(qint64 nowMs, const QString &text);   // time warnings, the save warning, "Spraak aan"
    // The utterance handed out last was said to its end.
    Utterance spoken(qint64 nowMs);
    // The slot was emptied: a check-in of it that still waits is not said.
    void removed(int slot);
    // Speech was turned off: nothing waits and nothing is being said.
    void clear();

    bool speaking() const { return current_.has_value(); }
    // What is being said now (empty when nothing).
    Utterance current() const { return current_ ? current_->said : Utterance(); }
    int waiting() const { return int(again_.size() + checkIns_.size()); }

private:
    struct Item {
        Kind kind = Kind::CheckIn;
        int slot = 0;
        QString call;
        QString name;
        qint64 arrivedMs = 0;
        Utterance said;   // set once it is handed out
        bool firstTime = false;
    };

    Utterance interrupt(qint64 nowMs, Kind kind, const QString &text);
    Utterance next(qint64 nowMs);
    QString nameOf(const Item &item) const;
    QString checkInText(const Item &item, CheckInForm form) const;
    int wayFor(qint64 nowMs) const;   // an index into checkInWays()

    LengthOf lengthOf_;
    NameNow nameNow_;
    std::optional<Item> current_;
    QList<Item> again_;      // cut off, said again before anything else
    QList<Item> checkIns_;   // waiting, in the order they came in
    int fullestWay_ = 0;     // the way the series is being said in
};

} // namespace ronde
