#pragma once

#include "round/roundvalue.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace store {
struct RemovedRound;
class RecordSet;
class RoundWriter;
}

namespace ronde {

class RoundJournal;

// The one owner of the live round: which record of the round set is the
// round being run in this program run, which mode the window is in, and
// the saving of the round set. Widgets react to modeChanged and
// saveNoticeChanged; only this class writes the "flag" file.
//
// Modes:
//  - Idle: after start, before the start choice was answered; the sheet
//    shows the latest stored round.
//  - Entry: the sheet shows the live round; check-ins go into it.
//  - Viewing: the sheet shows a stored round that is not the live one.
//  - Following: the sheet shows, read-only, the round another seat of a
//    club database runs; it is read again while it runs.
// Browsing is allowed during a net: moving away from the live round views a
// stored one, moving back onto it returns to Entry.
//
// It also holds the round shown as a value (round()). Every change a user
// makes is a named request (checkIn, emptySlot, editSlot, giveTurn ...) that
// is accepted or refused from the mode: only an accepted request changes the
// value and the store; a refused one changes nothing at all, and the sheet
// shows the value again (slotChanged), so a box never differs from it.
//
//   request        Idle      Entry     Viewing   Following
//   CheckIn        yes (1)   yes       no        no
//   EmptySlot      ask       yes       ask       no
//   EditSlot       yes       yes       yes       no
//   EditHeader     yes       yes       yes       no
//   GiveTurn       no        yes       no        no
//   MarkAway       no        yes       no        no
//   MarkListening  yes       yes       yes       no
//   EmptyAll       ask       ask       no        no
//   DeleteRound    yes       ask (2)   yes       no
//   Undo           yes       yes       yes       no
// (1) the shown round becomes the live one; (2) only the live round is asked
// about. Without a round on the sheet everything is refused. Turns and away
// marks belong to their round: a stored round shows its own, read-only.
class LiveRound : public QObject {
    Q_OBJECT
public:
    enum class Mode { Idle, Entry, Viewing, Following };
    Q_ENUM(Mode)
    enum class Request { CheckIn, EmptySlot, EditSlot, EditHeader, GiveTurn, MarkAway, MarkListening, EmptyAll, DeleteRound, Undo };
    Q_ENUM(Request)
    // Fills a slot whose call was just placed from the station directory
    // (name, place, remark, distance); set by the window that has the directory.
    using StationFiller = std::function<void(Slot &slot)>;
    // The check-in time kept for a slot (0 to 29) of the round shown: UTC,
    // to the second; null when none (history::CheckInTimes keeps them).
    using CheckInTimeSource = std::function<QDateTime(int row)>;
    // Gives a slot of the round shown its check-in time back (an undone removal).
    using CheckInTimeRestorer = std::function<void(int row, const QString &call, const QDateTime &utc)>;

    // Writes the line of the "flag" file ("aan" or "uit").
    using FlagWriter = std::function<bool(const QString &)>;

    // Retry pace of a failed write, and the delay before a change is written.
    static constexpr int SaveDelayMs = 1000;
    static constexpr int RetryIntervalMs = 1000;

    LiveRound(store::RecordSet &rounds, FlagWriter writeFlag, QObject *parent = nullptr);

    Mode mode() const { return mode_; }
    // A round of this run exists (stored, or still new on the sheet).
    bool hasLiveRound() const { return liveIsNew_ || liveId_ >= 0; }
    // The stored key of the live round; -1 when none or not written yet.
    qint64 liveId() const { return liveId_; }
    // The sheet shows a new round that is not stored yet.
    bool showsNewRound() const;
    // Participants can be added: in Entry, and before the start choice
    // while a stored round is shown (the first check-in adopts it).
    bool canCheckIn() const;
    // This run began a round or wrote a change to one: only then does the
    // close report a saved round.
    bool beganOrChangedRound() const { return beganOrChanged_; }
    // The round another seat runs, shown read-only; -1 when not following.
    qint64 followedId() const { return followedId_; }
    bool isFollowing() const { return followedId_ >= 0; }
    // The line shown while writes fail; empty while all is stored.
    const QString &saveNotice() const { return saveNotice_; }
    QTimer *autosaveTimer() const { return autosaveTimer_; }

    // --- the round shown, and the requests that change it ------------------
    const RoundValue &round() const { return round_; }
    // The sheet shows the round this run is running (its distances show too).
    bool showsLiveRound() const;
    // A round is on the sheet (false: the store holds none).
    bool showsRound() const;
    // The stored key of the round shown; -1 while it is new or none is shown.
    qint64 shownId() const;
    // The sheet shows a round being added that nothing was put into yet.
    bool showsBlankNewRound() const;
    // The number of the round shown: its place among the stored ones, or the
    // number it will get while it is being begun.
    int shownNumber() const;
    // Whether the mode lets a request through (a question may still follow).
    bool allows(Request request) const;
    void setStationFiller(StationFiller filler) { filler_ = std::move(filler); }
    // The value's check-in times are the ones the source keeps: taken when
    // a round is shown and whenever the kept times change.
    void setCheckInTimeSource(CheckInTimeSource source);
    void setCheckInTimeRestorer(CheckInTimeRestorer restorer) { restoreCheckInTime_ = std::move(restorer); }
    // The kept check-in times changed: each slot of round() takes its time
    // again, and a slot whose time changed is shown again (slotChanged).
    void showCheckInTimes();

    // Each returns false when refused; nothing changes then.
    // A typed entry into the first free slot: the check-in rule runs here,
    // once; the outcome says what it did (Placed) or why not.
    CheckInPlan requestCheckIn(const QString &entry);
    // The same, true when placed.
    bool checkIn(const QString &call) { return requestCheckIn(call).outcome == CheckInOutcome::Placed; }
    // A call put into a row directly; an empty call empties the slot.
    bool placeCall(int row, const QString &call);
    // A check-in that another seat of a club database took while it was cut
    // off, handed to this seat's live round: into the first free slot, with
    // the name and place that seat had (what it left empty the directory
    // fills) and its check-in time. Placed, Duplicate (the call is in the
    // round already: nothing changes) or Full; NothingTyped when refused
    // now: the sheet does not show the live round in Entry.
    CheckInOutcome takeHandedOver(const Slot &arrived);
    // Empties a slot; outside the live round only after a question.
    bool emptySlot(int row);
    bool editSlot(int row, SlotField field, const QString &text);
    // The row was left: a row without a call keeps no other text.
    bool leaveRow(int row);
    bool giveTurn(int row);
    bool markAway(int row, bool on);
    bool markListening(int row, bool on);
    // "wis": every row without call, name, place, remark and distance, after
    // the question; turns and marks stay.
    bool emptyAll();
    // Ctrl+Z, "Ongedaan maken": the last removal (a slot emptied by a key,
    // "wis", a deleted round) comes back as it was, in the same slot or at
    // its place among the rounds, with its check-in times and turns. Refused
    // while following, when nothing was removed, and when the slot was taken
    // meanwhile (the hint says why).
    bool undoRemoval();
    bool canUndo() const { return !removals_.isEmpty(); }

    // "Begin Ronde": header and slot 1 of the new round.
    bool fillNewRound(const QString &controllerCall, const QString &firstName, const QString &date);
    // The header of the round shown: "Ronde"'s controller call, its name, the date.
    bool editHeader(HeaderField field, const QString &text);

    // --- transitions ------------------------------------------------------
    // The welcome dialog opens: the shown round is written and a blank one is
    // added as the new live round. False when the shown round could not be
    // written (nothing added then).
    bool beginNew();
    // "Begin Ronde": the new round's header is filled from now on. False
    // when the sheet does not show the new round: nothing may be written then.
    bool begin();
    // Escape in the welcome dialog: the blank round goes; the round shown
    // before comes back, in Entry when it is the live round.
    void drop();
    // "Oud bekijken": stored rounds are viewed; a new round not yet begun
    // is dropped.
    void viewStored();
    // A check-in is about to go into the shown round. Before the start
    // choice was answered the shown round becomes the live one.
    void checkInStarting();
    // "Verwijder onderliggende ronde": deletes the shown round. The last
    // round is refused; the live round is deleted only after a question.
    void deleteShown();

    // --- club database: rounds of other seats -----------------------------
    // Shows the stored round with this key read-only: another seat runs it.
    void follow(qint64 roundId);
    // Reads the followed round again; the sheet changes only when it did.
    void refreshFollowed();
    // The other seat ended its net: the round stays on the sheet as a stored one.
    void stopFollowing();
    // This seat runs the stored round from now on (the seat running it fell
    // silent): Entry on it, everything stored kept.
    void takeOver(qint64 roundId);
    // Another seat took this seat's live round over: its unwritten changes
    // go (the caller has shown them), and this seat follows the round.
    void yieldTo(qint64 roundId);

    // --- saving -----------------------------------------------------------
    // Every change of the live round is kept in the journal before it is
    // written, and forgotten once written (club database only).
    void keepChangesIn(RoundJournal *journal) { journal_ = journal; }
    // Club database: changes are handed to the writer's thread, which
    // retries by itself; the journal is forgotten only once the writer has
    // stored everything, and the notice shows while it fails or is silent.
    void writeThrough(store::RoundWriter *writer);
    // Writes pending changes now (with a writer: hands them over); a failure
    // shows the notice and retries every second until it succeeds.
    bool saveNow();
    // The last write at close: waits a little for a busy database (or for
    // the writer to store what it holds).
    bool saveForClose();
    // Why the last write failed, for the close message.
    QString lastSaveError() const;
    // The calls on the sheet that the store does not hold in their slot (a
    // write failed): what a close without saving would lose.
    QStringList unstoredCalls();
    // The number of the round this run runs (the one a close saves); the
    // shown round's number when none runs.
    int liveNumber() const;
    // With a writer, the time without an answer after which the notice says so.
    static constexpr int WriterSilentMs = 4000;
    static constexpr int CloseWaitMs = 2000;

    // The notice for a store error text.
    static QString noticeFor(const QString &storeError);

signals:
    void modeChanged(ronde::LiveRound::Mode mode);
    // The home station fields are about to be used (new round, check-in):
    // their leave rules must have run.
    void homeFieldsNeeded();
    // A new round was begun: turns, the active row and away marks start clean.
    void begun();
    // Slot (1 to 30) of the live round received a call, or was emptied
    // (told before slotEdited).
    void callPlaced(int slot, const QString &call);
    void slotEmptied(int slot);
    // A request changed these fields (SlotFields) of row (0 to 29) of
    // round(), in any round shown; the value holds them already.
    void slotEdited(int row, unsigned fields);
    // A station came in through the add window: slot 1 to 30 of the live round.
    void stationCheckedIn(int slot, const QString &call);
    // Row (0 to 29) had a turn; turns is its count now.
    void turnGiven(int row, int turns);
    // A mark of a row was set or taken off.
    void markChanged(int row, bool away, bool on);
    // The sheet must show this row of round() again (also after a refusal).
    void slotChanged(int row);
    // The header of round() changed, or must be shown again after a refusal.
    void headerChanged();
    // round() was read from the store: another round, or the same one read
    // again. Its check-in times are taken right after (what keeps them per
    // round reads its own now); roundShown follows.
    void roundRead();
    // round() holds another round, or the same one read again.
    void roundShown();
    // The changes of a round were written (added: it got its key now), or
    // a write failed and is retried.
    void saved(qint64 roundId, bool added);
    void saveFailed(const QString &error);
    // The sheet is about to show another round (a move of any kind, also
    // the same round shown again by the start choice or the welcome dialog;
    // not a followed round read again): round() still holds the one before.
    void movingToRound();
    void saveNoticeChanged(const QString &notice);
    // The stored key of the live round changed (-1: none, or not written yet).
    void liveIdChanged(qint64 id);
    // The live round itself was deleted: its timing ends with it.
    void liveRoundDeleted();
    // What went, or why an undo could not be done, in a line for the status
    // ("PA1AAA uit plek 3 gehaald — Ctrl+Z zet terug"); empty: nothing to say.
    void removalHint(const QString &hint);

private:
    void readShown();
    bool mayChange(Request request, int row);
    void writeFields(int row, std::initializer_list<SlotField> fields);
    void placeAndFill(int row, const QString &call);
    bool askToEmpty(int row);
    bool setMark(int row, bool away, bool on);
    void followCurrent(bool leaveIdle = false);
    void setMode(Mode mode);
    void writeFlag();
    // The live round's turns or away marks changed: kept and written.
    void turnsChanged();
    bool storeLiveTurns();
    // An accepted change of a row: told, and kept in the journal when live.
    void announce(int row, const Slot &before);
    void keepIfLive();
    void written(qint64 id, bool added);
    // The transaction that added the shown round with this key was rolled back.
    void newRoundUnwritten(qint64 id);
    void storeFailed();
    void setSaveNotice(const QString &notice);
    bool currentIsLive() const;
    void setLiveId(qint64 id);
    int positionOf(qint64 roundId);
    void keepInJournal();
    void writerStored();
    void writerFailed(const QString &error);

    store::RecordSet &rounds_;
    FlagWriter writeFlag_;
    QTimer *autosaveTimer_;
    Mode mode_ = Mode::Idle;
    qint64 liveId_ = -1;
    bool liveIsNew_ = false;
    qint64 liveBeforeNew_ = -1;   // the live round while a new one waits in the welcome dialog
    bool beganOrChanged_ = false;
    bool settling_ = false;       // inside a transition: record moves are followed at its end
    bool couldCheckIn_ = false;
    qint64 followedId_ = -1;
    static constexpr qint64 NewRoundKey = -2;
    qint64 shownKey_ = -1;        // the round the last move showed (NewRoundKey: one being added)
    RoundJournal *journal_ = nullptr;
    store::RoundWriter *writer_ = nullptr;
    QTimer *writerSilence_ = nullptr;
    QString saveNotice_;
    // One removal that can be taken back: slots of a round, or a whole round.
    struct Removal {
        qint64 roundKey = -1;   // shownKey_ of the round the slots came from
        QVector<int> rows;
        QVector<Slot> removedSlots;
        std::shared_ptr<store::RemovedRound> round;   // a deleted round
    };
    static constexpr int KeptRemovals = 50;
    void keepRemoval(Removal removal, const QString &hint);
    bool undoRoundRemoval(const Removal &removal);
    QVector<Removal> removals_;
    CheckInTimeRestorer restoreCheckInTime_;
    RoundValue round_;
    // The live round's turns and away marks, as accepted; written beside the
    // round at once, and kept here for showing it again.
    QVector<store::SlotTurns> liveTurns_;
    QVector<store::SlotTurns> liveTurnsBeforeNew_;
    bool turnsUnwritten_ = false;
    QString lastTurnsError_;
    QString lastCommitError_;   // the save's transaction was refused at its end
    StationFiller filler_;
    CheckInTimeSource checkInTimes_;
};

} // namespace ronde
