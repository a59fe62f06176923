#include "round/liveround.h"

#include "platform/messages.h"
#include "platform/services.h"
#include "round/roundjournal.h"
#include "store/clubfailure.h"
#include "store/database.h"
#include "store/historystore.h"
#include "store/roundrestore.h"
#include "store/recordset.h"
#include "store/roundturnsstore.h"
#include "store/savetransaction.h"
#include "store/roundwriter.h"
#include "store/schema.h"
#include "store/serversession.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <optional>
#include <utility>

namespace ronde {

namespace {

const QString NoticeStart = QStringLiteral("Ronde nog niet opgeslagen — ");

// Writes at close wait this often for a busy database before giving up.
constexpr int CloseAttempts = 8;
constexpr int CloseAttemptPauseMs = 250;

bool isBusyError(const QString &storeError)
{
    const QString lower = storeError.toLower();
    return lower.contains(QLatin1String("locked")) || lower.contains(QLatin1String("busy"));
}

} // namespace

LiveRound::LiveRound(store::RecordSet &rounds, FlagWriter writeFlag, QObject *parent)
    : QObject(parent), rounds_(rounds), writeFlag_(std::move(writeFlag)), autosaveTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("liveRound"));
    autosaveTimer_->setObjectName(QStringLiteral("autosaveTimer"));
    autosaveTimer_->setSingleShot(true);
    autosaveTimer_->setInterval(SaveDelayMs);
    connect(autosaveTimer_, &QTimer::timeout, this, &LiveRound::saveNow);
    // A move writes what is pending as a save does: on the file in one
    // transaction with its times, facts, turns and marks.
    // (The set may outlive its owner: then it writes by itself.)
    rounds_.setPendingWrite([self = QPointer<LiveRound>(this), &rounds = rounds_] {
        return !self || self->writer_ ? rounds.update() : self->saveNow();
    });
    connect(&rounds_, &store::RecordSet::changed, this, [this] {
        if (!autosaveTimer_->isActive())
            autosaveTimer_->start(SaveDelayMs);
    });
    connect(&rounds_, &store::RecordSet::currentChanged, this, [this] {
        // A round read again while it is followed is no move: everything
        // else is, and nothing the user was typing may go along with it.
        const qint64 key = rounds_.isAdding() ? NewRoundKey : rounds_.currentId();
        if (!(mode_ == Mode::Following && key == shownKey_))
            emit movingToRound();
        shownKey_ = key;
        followCurrent();
        readShown();
    });
    connect(&rounds_, &store::RecordSet::written, this, &LiveRound::written);
    connect(&rounds_, &store::RecordSet::errorRaised, this, &LiveRound::storeFailed);
    couldCheckIn_ = canCheckIn();
}

bool LiveRound::currentIsLive() const
{
    if (rounds_.isAdding())
        return liveIsNew_;
    return liveId_ >= 0 && rounds_.currentId() == liveId_;
}

bool LiveRound::showsNewRound() const
{
    return liveIsNew_ && rounds_.isAdding();
}

bool LiveRound::canCheckIn() const
{
    // Idle with a round shown counts as well: the first check-in makes that round the live one, in
    // checkInStarting().
    return mode_ == Mode::Entry || (mode_ == Mode::Idle && rounds_.hasCurrent());
}

void LiveRound::setMode(Mode mode)
{
    const bool modeChanges = mode != mode_;
    mode_ = mode;
    // The round of another seat is only shown: nothing typed reaches the store.
    rounds_.setReadOnly(mode_ == Mode::Following);
    const bool can = canCheckIn();
    // The signal also goes out with an unchanged mode when, in Idle, a round has appeared or the
    // last one has gone, since that changes canCheckIn().
    if (!modeChanges && can == couldCheckIn_)
        return;
    couldCheckIn_ = can;
    emit modeChanged(mode_);
}

// Derives the mode from the record now shown. Idle is left only when the caller asks for it, so
// moving through the rounds does not start a net; beginning, dropping, viewing and the first
// check-in pass true.
void LiveRound::followCurrent(bool leaveIdle)
{
    if (settling_)
        return;
    // A new round dropped unchanged by a move is no longer live.
    if (liveIsNew_ && !rounds_.isAdding())
        liveIsNew_ = false;
    if (isFollowing()) {
        // followedId_ is kept when the user moves to another round: that gives Viewing, and coming
        // back to the followed round gives Following again.
        setMode(rounds_.currentId() == followedId_ && !rounds_.isAdding() ? Mode::Following : Mode::Viewing);
        return;
    }
    if (mode_ == Mode::Idle && !leaveIdle) {
        setMode(Mode::Idle);   // whether a round is shown may have changed
        return;
    }
    setMode(currentIsLive() ? Mode::Entry : Mode::Viewing);
}

bool LiveRound::showsRound() const
{
    return rounds_.hasCurrent();
}

qint64 LiveRound::shownId() const
{
    return rounds_.currentId();
}

bool LiveRound::showsBlankNewRound() const
{
    return rounds_.isAdding() && !rounds_.isDirty();
}

bool LiveRound::showsLiveRound() const
{
    return rounds_.hasCurrent() && currentIsLive();
}

int LiveRound::shownNumber() const
{
    // A blank round stands after the stored ones: with 12 stored it is number 13, while position 4
    // is shown as number 5.
    return rounds_.isAdding() ? rounds_.count() + 1 : rounds_.position() + 1;
}

void LiveRound::readShown()
{
    RoundValue shown = readRound(rounds_);
    // Turns and marks belong to their round: the live one's are the value's
    // own (written or on their way), a stored one's are read with it.
    if (showsLiveRound())
        takeTurns(shown, liveTurns_);
    else if (rounds_.hasCurrent() && !rounds_.isAdding())
        takeTurns(shown, store::RoundTurnsStore(rounds_.database()).forRound(rounds_.currentId()));
    // A stored round shows no distances; the live round keeps its own.
    if (!showsLiveRound())
        for (Slot &slot : shown.rows)
            slot.distance.clear();
    round_ = shown;
    emit roundRead();
    if (checkInTimes_)
        for (int row = 0; row < SlotCount; ++row)
            round_.rows[row].checkInTime = checkInTimes_(row);
    emit roundShown();
}

void LiveRound::setCheckInTimeSource(CheckInTimeSource source)
{
    checkInTimes_ = std::move(source);
    showCheckInTimes();
}

void LiveRound::showCheckInTimes()
{
    if (!checkInTimes_)
        return;
    for (int row = 0; row < SlotCount; ++row) {
        const QDateTime time = checkInTimes_(row);
        if (time == round_.rows[row].checkInTime)
            continue;
        round_.rows[row].checkInTime = time;
        emit slotChanged(row);
    }
}

bool LiveRound::allows(Request request) const
{
    if (!rounds_.hasCurrent())
        return false;
    switch (mode_) {
    case Mode::Following:
        return false;
    case Mode::Entry:
        return true;
    case Mode::Idle:
        // "Beurt" and "Weg" act only on the live round; a stored round shows them.
        return request != Request::GiveTurn && request != Request::MarkAway;
    case Mode::Viewing:
        return request != Request::CheckIn && request != Request::EmptyAll && request != Request::GiveTurn
               && request != Request::MarkAway;
    }
    return false;
}

bool LiveRound::mayChange(Request request, int row)
{
    if (row >= 0 && row < SlotCount && allows(request))
        return true;
    // The sheet shows the value again: whatever a box took is undone.
    if (row >= 0 && row < SlotCount)
        emit slotChanged(row);
    return false;
}

void LiveRound::writeFields(int row, std::initializer_list<SlotField> fields)
{
    const Slot &slot = round_.rows[row];
    for (const SlotField field : fields) {
        const QString column = columnOf(field, row);
        QString text;
        switch (field) {
        case SlotField::Call: text = slot.call; break;
        case SlotField::Name: text = slot.name; break;
        case SlotField::Qth: text = slot.qth; break;
        case SlotField::Distance: text = slot.distance; break;
        case SlotField::Remark: text = slot.remark; break;
        }
        // Only columns that differ are set, so an edit that comes to the same text leaves the
        // record as it was.
        if (rounds_.text(column) != text)
            rounds_.setValue(column, text);
    }
}

void LiveRound::placeAndFill(int row, const QString &call)
{
    Slot &slot = round_.rows[row];
    const Slot before = slot;
    setField(slot, SlotField::Call, call);
    if (!slot.isFree() && filler_)
        filler_(slot);
    writeFields(row, {SlotField::Call, SlotField::Name, SlotField::Qth, SlotField::Remark, SlotField::Distance});
    announce(row, before);
    emit slotChanged(row);
}

void LiveRound::announce(int row, const Slot &before)
{
    const Slot &now = round_.rows[row];
    const SlotFields fields = fieldsChanged(before, now);
    if (fields == 0)
        return;
    if (currentIsLive() && (fields & fieldBit(SlotField::Call))) {
        if (now.isFree())
            emit slotEmptied(row + 1);
        else
            emit callPlaced(row + 1, now.call);
    }
    emit slotEdited(row, fields);
    keepIfLive();
}

void LiveRound::keepIfLive()
{
    if (currentIsLive())
        keepInJournal();
}

CheckInPlan LiveRound::requestCheckIn(const QString &entry)
{
    CheckInPlan plan;
    if (!allows(Request::CheckIn)) {
        plan.outcome = CheckInOutcome::Refused;
        return plan;
    }
    checkInStarting();
    plan = planCheckIn(round_, entry);
    if (plan.outcome != CheckInOutcome::Placed)
        return plan;
    placeAndFill(plan.row, plan.call);
    if (showsLiveRound())
        emit stationCheckedIn(plan.row + 1, round_.rows[plan.row].call);
    return plan;
}

CheckInOutcome LiveRound::takeHandedOver(const Slot &arrived)
{
    if (mode_ != Mode::Entry || !showsLiveRound())
        return CheckInOutcome::NothingTyped;
    const CheckInPlan plan = planCheckIn(round_, arrived.call.trimmed().toUpper());
    if (plan.outcome != CheckInOutcome::Placed)
        return plan.outcome;
    placeAndFill(plan.row, plan.call);
    Slot &slot = round_.rows[plan.row];
    if (!arrived.name.trimmed().isEmpty())
        setField(slot, SlotField::Name, arrived.name.trimmed());
    if (!arrived.qth.trimmed().isEmpty())
        setField(slot, SlotField::Qth, arrived.qth.trimmed());
    writeFields(plan.row, {SlotField::Name, SlotField::Qth});
    // When it checked in there, not when it arrived here.
    if (arrived.checkInTime.isValid() && restoreCheckInTime_)
        restoreCheckInTime_(plan.row, plan.call, arrived.checkInTime.toUTC());
    showCheckInTimes();
    emit slotChanged(plan.row);
    return CheckInOutcome::Placed;
}

bool LiveRound::placeCall(int row, const QString &call)
{
    if (call.isEmpty())
        return emptySlot(row);
    if (!mayChange(Request::EditSlot, row) || round_.rows[row].isLocked()) {
        emit slotChanged(row);
        return false;
    }
    placeAndFill(row, call);
    return true;
}

bool LiveRound::askToEmpty(int row)
{
    // Outside the live round a stray key must not silently empty a stored
    // participant.
    if (mode_ == Mode::Entry)
        return true;
    const platform::MessageAnswer answer = platform::showMessage(
        QStringLiteral("Wil je %1 uit deze ronde verwijderen?").arg(round_.rows[row].call),
        QStringLiteral("Deelnemer verwijderen uit ronde ") + QString::number(shownNumber()),
        platform::MessageIcon::Question, platform::MessageButtons::YesNoSafe);
    return answer == platform::MessageAnswer::Yes;
}

bool LiveRound::emptySlot(int row)
{
    if (!mayChange(Request::EmptySlot, row))
        return false;
    if (round_.rows[row].isFree() || round_.rows[row].isLocked()) {
        emit slotChanged(row);
        return false;
    }
    // The question runs its own event loop: the round may change meanwhile.
    const QString call = round_.rows[row].call;
    if (!askToEmpty(row) || !allows(Request::EmptySlot) || round_.rows[row].call != call) {
        emit slotChanged(row);
        return false;
    }
    Slot kept = round_.rows[row];
    kept.distance = rounds_.text(columnOf(SlotField::Distance, row));   // as stored, also where it shows blank
    keepRemoval({shownKey_, {row}, {kept}, nullptr},
                QStringLiteral("%1 uit plek %2 gehaald — Ctrl+Z zet terug").arg(call).arg(row + 1));
    const Slot before = round_.rows[row];
    ronde::emptySlot(round_.rows[row]);
    writeFields(row, {SlotField::Call, SlotField::Name, SlotField::Qth, SlotField::Remark, SlotField::Distance});
    announce(row, before);
    emit slotChanged(row);
    return true;
}

bool LiveRound::editSlot(int row, SlotField field, const QString &text)
{
    if (field == SlotField::Call)
        return placeCall(row, text);
    if (!mayChange(Request::EditSlot, row))
        return false;
    // A stored round shows its distances blank: a key there would overwrite
    // a stored distance unseen.
    if (field == SlotField::Distance && !showsLiveRound()) {
        emit slotChanged(row);
        return false;
    }
    Slot &slot = round_.rows[row];
    // A marked row takes no edits, except its distance box, which stays open.
    if (slot.isLocked() && field != SlotField::Distance) {
        emit slotChanged(row);
        return false;
    }
    const Slot before = slot;
    setField(slot, field, text);
    writeFields(row, {field});
    announce(row, before);
    emit slotChanged(row);
    return true;
}

bool LiveRound::leaveRow(int row)
{
    if (row < 0 || row >= SlotCount || !round_.rows[row].isFree())
        return false;
    if (!mayChange(Request::EditSlot, row))
        return false;
    const Slot before = round_.rows[row];
    if (applyEmptyCallRule(round_.rows[row])) {
        writeFields(row, {SlotField::Name, SlotField::Qth, SlotField::Remark, SlotField::Distance});
        announce(row, before);
    }
    emit slotChanged(row);
    return true;
}

bool LiveRound::giveTurn(int row)
{
    if (!mayChange(Request::GiveTurn, row))
        return false;
    if (!ronde::giveTurn(round_, row)) {
        emit slotChanged(row);
        return false;
    }
    turnsChanged();
    emit turnGiven(row, round_.rows[row].turns);
    emit slotChanged(row);
    return true;
}

bool LiveRound::markAway(int row, bool on)
{
    return setMark(row, true, on);
}

bool LiveRound::markListening(int row, bool on)
{
    return setMark(row, false, on);
}

bool LiveRound::setMark(int row, bool away, bool on)
{
    if (!mayChange(away ? Request::MarkAway : Request::MarkListening, row))
        return false;
    Slot &slot = round_.rows[row];
    bool &mark = away ? slot.away : slot.listening;
    if (mark == on)
        return true;
    if (!canSetMark(slot, away, on)) {
        emit slotChanged(row);
        return false;
    }
    mark = on;
    // The listening mark is a column of the round, "Weg" is kept beside it.
    if (away)
        turnsChanged();
    else {
        rounds_.setValue(store::slotColumn(QStringLiteral("luis"), row), on);
        keepIfLive();
    }
    emit markChanged(row, away, on);
    emit slotChanged(row);
    return true;
}

bool LiveRound::emptyAll()
{
    if (!allows(Request::EmptyAll))
        return false;
    const platform::MessageAnswer answer = platform::showMessage(
        QStringLiteral("Hiermee verwijder je alle huidige ronde deelnemers"),
        QStringLiteral("Verwijder alle deelnemers van ronde ") + QString::number(shownNumber()),
        platform::MessageIcon::Exclamation, platform::MessageButtons::OkCancelSafe);
    if (answer != platform::MessageAnswer::Ok || !allows(Request::EmptyAll))
        return false;
    Removal removal{shownKey_, {}, {}, nullptr};
    for (int row = 0; row < SlotCount; ++row) {
        if (round_.rows[row].isFree())
            continue;
        Slot kept = round_.rows[row];
        kept.distance = rounds_.text(columnOf(SlotField::Distance, row));
        removal.rows << row;
        removal.removedSlots << kept;
    }
    if (!removal.rows.isEmpty())
        keepRemoval(removal, removal.rows.size() == 1
                                 ? QStringLiteral("%1 uit plek %2 gehaald — Ctrl+Z zet terug")
                                       .arg(removal.removedSlots.first().call).arg(removal.rows.first() + 1)
                                 : QStringLiteral("%1 deelnemers weggehaald — Ctrl+Z zet terug").arg(removal.rows.size()));
    for (int row = 0; row < SlotCount; ++row) {
        const Slot before = round_.rows[row];
        ronde::emptySlot(round_.rows[row]);
        writeFields(row, {SlotField::Call, SlotField::Name, SlotField::Qth, SlotField::Remark, SlotField::Distance});
        announce(row, before);
        emit slotChanged(row);
    }
    return true;
}

bool LiveRound::fillNewRound(const QString &controllerCall, const QString &firstName, const QString &date)
{
    if (!showsNewRound())
        return false;
    round_.controllerCall = controllerCall;
    round_.controllerName = firstName;
    round_.date = date;
    for (const HeaderField field : {HeaderField::ControllerCall, HeaderField::ControllerName, HeaderField::Date})
        rounds_.setValue(columnOf(field), headerText(round_, field));
    keepIfLive();
    placeAndFill(0, controllerCall);
    // Slot 1 is the controller's own, with the first name in capitals.
    Slot &own = round_.rows[0];
    const Slot before = own;
    own.remark = QStringLiteral("Netvoerder");
    own.name = firstName.toUpper();
    writeFields(0, {SlotField::Remark, SlotField::Name});
    announce(0, before);
    emit headerChanged();
    emit roundShown();
    return true;
}

void LiveRound::turnsChanged()
{
    liveTurns_ = turnsOf(round_);
    turnsUnwritten_ = true;
    beganOrChanged_ = true;
    // The club server's writer takes them at once (it merges what it is
    // handed in one go, and the other seats see them soon). On the file
    // they go with the round's next save, in its transaction; a turn or
    // mark alone is written in one of its own a moment later.
    if (writer_)
        storeLiveTurns();
    else if (!autosaveTimer_->isActive())
        autosaveTimer_->start(SaveDelayMs);
}

bool LiveRound::storeLiveTurns()
{
    // A round not written yet gets its turns with its key (see written()).
    if (!turnsUnwritten_ || liveId_ < 0)
        return !turnsUnwritten_;
    // A round-level row (slot 0) marks a round that keeps its turns, so its
    // exports tell "no turns" from "recorded before turns were kept".
    QVector<store::SlotTurns> kept{{-1, 0, false, false}};
    for (const store::SlotTurns &slot : liveTurns_)
        if (slot.slotIndex >= 0)
            kept.append(slot);
    if (writer_) {
        // The writer's thread retries by itself.
        writer_->writeTurns(liveId_, kept);
        turnsUnwritten_ = false;
        if (!writerSilence_->isActive())
            writerSilence_->start();
        return true;
    }
    store::RoundTurnsStore turns(rounds_.database());
    if (turns.record(liveId_, kept)) {
        turnsUnwritten_ = false;
        if (!rounds_.isDirty())
            setSaveNotice(QString());
        return true;
    }
    lastTurnsError_ = turns.lastError();
    setSaveNotice(noticeFor(lastTurnsError_));
    autosaveTimer_->start(RetryIntervalMs);
    return false;
}

bool LiveRound::editHeader(HeaderField field, const QString &text)
{
    if (!allows(Request::EditHeader)) {
        emit headerChanged();   // the boxes show the value again
        return false;
    }
    QString &kept = headerText(round_, field);
    if (kept == text)
        return true;
    kept = text;
    rounds_.setValue(columnOf(field), text);
    keepIfLive();
    emit headerChanged();
    return true;
}

void LiveRound::keepRemoval(Removal removal, const QString &hint)
{
    removals_.append(std::move(removal));
    if (removals_.size() > KeptRemovals)
        removals_.removeFirst();
    emit removalHint(hint);
}

bool LiveRound::undoRemoval()
{
    if (removals_.isEmpty() || isFollowing())
        return false;
    const Removal removal = removals_.last();
    if (removal.round)
        return undoRoundRemoval(removal);
    // The slots go back into their own round: it is shown first.
    if (removal.roundKey != shownKey_) {
        const int position = removal.roundKey >= 0 ? rounds_.positionOf(removal.roundKey) : -1;
        if (position < 0 || !rounds_.moveTo(position) || shownKey_ != removal.roundKey) {
            emit removalHint(QStringLiteral("Ctrl+Z: de ronde van %1 is er niet meer").arg(removal.removedSlots.first().call));
            return false;
        }
    }
    if (!allows(Request::Undo))
        return false;
    for (int i = 0; i < removal.rows.size(); ++i) {
        if (!round_.rows[removal.rows.at(i)].isFree()) {
            emit removalHint(QStringLiteral("Ctrl+Z: plek %1 is weer bezet, %2 kan daar niet terug")
                                 .arg(removal.rows.at(i) + 1)
                                 .arg(removal.removedSlots.at(i).call));
            return false;
        }
    }
    removals_.removeLast();
    for (int i = 0; i < removal.rows.size(); ++i) {
        const int row = removal.rows.at(i);
        const Slot &saved = removal.removedSlots.at(i);
        Slot &slot = round_.rows[row];
        const Slot before = slot;
        slot.call = saved.call;
        slot.name = saved.name;
        slot.qth = saved.qth;
        slot.remark = saved.remark;
        slot.distance = saved.distance;
        writeFields(row, {SlotField::Call, SlotField::Name, SlotField::Qth, SlotField::Remark, SlotField::Distance});
        // A stored round shows its distance blank, as before the removal.
        if (!showsLiveRound())
            slot.distance.clear();
        announce(row, before);
        // The call's landing took a new check-in time: the old one comes back.
        if (saved.checkInTime.isValid() && restoreCheckInTime_)
            restoreCheckInTime_(row, saved.call, saved.checkInTime);
        emit slotChanged(row);
    }
    showCheckInTimes();
    emit removalHint(QString());
    return true;
}

bool LiveRound::undoRoundRemoval(const Removal &removal)
{
    QString error;
    if (!store::restoreRound(rounds_.database(), *removal.round, &error)) {
        platform::showMessage(QStringLiteral("De ronde kon niet worden teruggezet.\n\nReden: %1").arg(error),
                              QStringLiteral("Ongedaan maken"), platform::MessageIcon::Critical);
        return false;
    }
    removals_.removeLast();
    // Back at its place in the order, and shown.
    rounds_.forgetKeys();
    const int position = rounds_.positionOf(removal.round->id);
    if (position >= 0)
        rounds_.moveTo(position);
    emit removalHint(QString());
    return true;
}

void LiveRound::writeFlag()
{
    if (writeFlag_)
        writeFlag_(hasLiveRound() ? QStringLiteral("aan") : QStringLiteral("uit"));
}

bool LiveRound::beginNew()
{
    emit homeFieldsNeeded();
    // The turns and marks of the round run so far belong to it: written
    // before another becomes the live one (with its pending changes, when
    // it has any, by the write below).
    if (turnsUnwritten_ && liveId_ >= 0 && !rounds_.isDirty())
        storeLiveTurns();
    settling_ = true;
    // Writing the shown round may give a live round its key (see written()).
    const bool added = rounds_.addNew();
    settling_ = false;
    if (!added) {
        storeFailed();
        followCurrent();
        return false;
    }
    liveBeforeNew_ = liveId_;
    liveTurnsBeforeNew_ = liveTurns_;
    // A round that never got a key is gone: its removals cannot come back.
    for (Removal &removal : removals_)
        if (removal.roundKey == NewRoundKey)
            removal.roundKey = -1;
    liveTurns_.clear();   // a new round starts without turns or marks
    followedId_ = -1;   // a net of one's own ends following another seat's
    setLiveId(-1);
    liveIsNew_ = true;
    writeFlag();
    followCurrent(true);
    return true;
}

bool LiveRound::begin()
{
    if (!showsNewRound())
        return false;
    emit homeFieldsNeeded();
    beganOrChanged_ = true;
    liveBeforeNew_ = -1;   // the round run before is an ordinary stored round now
    liveTurnsBeforeNew_.clear();
    liveTurns_.clear();
    // A new round starts clean: no turn counts, no active row, no away marks.
    for (Slot &slot : round_.rows) {
        slot.turns = 0;
        slot.away = false;
    }
    round_.activeRow = -1;
    emit begun();
    emit roundShown();
    return true;
}

void LiveRound::drop()
{
    settling_ = true;
    if (liveIsNew_) {
        liveIsNew_ = false;
        setLiveId(liveBeforeNew_);
        liveBeforeNew_ = -1;
        liveTurns_ = std::exchange(liveTurnsBeforeNew_, {});
    }
    rounds_.reshow();
    settling_ = false;
    writeFlag();
    followCurrent(true);
}

void LiveRound::viewStored()
{
    if (showsNewRound() && !rounds_.isDirty()) {
        liveIsNew_ = false;
        setLiveId(liveBeforeNew_);
        liveBeforeNew_ = -1;
        liveTurns_ = std::exchange(liveTurnsBeforeNew_, {});
    }
    settling_ = true;
    rounds_.reshow();
    settling_ = false;
    writeFlag();
    followCurrent(true);
}

void LiveRound::checkInStarting()
{
    emit homeFieldsNeeded();
    if (mode_ != Mode::Idle || !rounds_.hasCurrent())
        return;
    if (rounds_.isAdding())
        liveIsNew_ = true;
    else
        setLiveId(rounds_.currentId());
    liveTurns_ = turnsOf(round_);   // the stored round's own, as read
    writeFlag();
    followCurrent(true);
}

void LiveRound::deleteShown()
{
    if (!allows(Request::DeleteRound))
        return;
    if (rounds_.count() == 1 && !rounds_.isAdding()) {
        platform::showMessage(QStringLiteral("Je hebt alle rondes inmiddels verwijderd!"), QStringLiteral("Ho maar..."),
                              platform::MessageIcon::Information);
        return;
    }
    const bool wasLive = currentIsLive();
    if (wasLive) {
        // Deleting the round being run loses the net: ask first.
        const platform::MessageAnswer answer = platform::showMessage(
            QStringLiteral("Dit is de ronde die je nu voert. Weet je zeker dat je deze ronde wilt verwijderen?"),
            QStringLiteral("Verwijder onderliggende ronde"), platform::MessageIcon::Question,
            platform::MessageButtons::YesNoSafe);
        if (answer != platform::MessageAnswer::Yes)
            return;
    }
    // What the store holds of a stored round, so the deletion can be taken back.
    std::shared_ptr<store::RemovedRound> kept;
    const int number = shownNumber();
    if (!rounds_.isAdding() && rounds_.currentId() >= 0) {
        QVariantList values;
        for (const QString &column : rounds_.columns())
            values << rounds_.value(column);
        kept = std::make_shared<store::RemovedRound>(
            store::keepRemovedRound(rounds_.database(), rounds_.currentId(), rounds_.columns(), values));
        if (wasLive)
            kept->turns = turnsOf(round_);
    }
    settling_ = true;
    const bool removed = rounds_.removeCurrent();
    if (removed && kept)
        keepRemoval({-1, {}, {}, kept}, QStringLiteral("Ronde %1 verwijderd — Ctrl+Z zet terug").arg(number));
    if (removed && wasLive) {
        setLiveId(-1);
        liveIsNew_ = false;
        liveTurns_.clear();
        turnsUnwritten_ = false;
        emit liveRoundDeleted();
    }
    const bool moved = removed ? rounds_.moveLast() : false;
    settling_ = false;
    if (!removed) {
        // A club server too slow to answer may still carry the removal out.
        const QString error = rounds_.lastError();
        const QString reason = store::clubNoticeReason(error);
        const QString text =
            store::isNoTimelyAnswer(error)
                ? QStringLiteral("De ronde kon niet worden verwijderd: de server geeft geen antwoord. Kijk zo weer "
                                 "of ze er nog is, en probeer het dan opnieuw.")
                : QStringLiteral("De ronde kon niet worden verwijderd.\n\nReden: %1").arg(reason.isEmpty() ? error : reason);
        platform::showMessage(text, QStringLiteral("Verwijder onderliggende ronde"), platform::MessageIcon::Critical);
        return;
    }
    if (!moved)
        emit rounds_.currentChanged();   // the sheet shows that no round is left
    if (mode_ != Mode::Idle)
        writeFlag();
    followCurrent(mode_ != Mode::Idle);
}

// From here on update() hands the values to the writer instead of storing them itself, so written
// means handed over and stored means saved. The hooks keep the bare pointer, so the writer has to
// outlive their use.
void LiveRound::writeThrough(store::RoundWriter *writer)
{
    writer_ = writer;
    rounds_.setWriteHandOver({[writer] { writer->reserveKey(); }, [writer] { return writer->takeKey(); },
                              [writer](qint64 id, const QVariantList &values) { writer->writeValues(id, values); },
                              [writer](qint64 id) { writer->forget(id); }});
    writerSilence_ = new QTimer(this);
    writerSilence_->setObjectName(QStringLiteral("writerSilenceTimer"));
    writerSilence_->setSingleShot(true);
    writerSilence_->setInterval(WriterSilentMs);
    connect(writerSilence_, &QTimer::timeout, this, [this] {
        if (!writer_->isIdle() && saveNotice_.isEmpty())
            setSaveNotice(NoticeStart + QStringLiteral("server geeft geen antwoord"));
    });
    connect(&rounds_, &store::RecordSet::written, this, [this] {
        // A later hand-over does not restart the wait, so a silent server is noticed although the
        // controller keeps typing.
        if (!writerSilence_->isActive())
            writerSilence_->start();
    });
    connect(writer, &store::RoundWriter::stored, this, &LiveRound::writerStored);
    connect(writer, &store::RoundWriter::failed, this, &LiveRound::writerFailed);
    // The key of a new round came: its changes go at once.
    connect(writer, &store::RoundWriter::keyReady, this, [this] {
        // Without a notice up, the changes simply wait for the autosave timer.
        if (rounds_.isAdding() && rounds_.isDirty() && !saveNotice_.isEmpty())
            saveNow();
    });
}

void LiveRound::writerStored()
{
    if (!writer_->isIdle())
        return;   // more is on its way
    writerSilence_->stop();
    // The live round waits only while it is on the sheet with changes not handed over.
    const bool liveWaits = currentIsLive() && (rounds_.isDirty() || rounds_.isAdding());
    // Forgetting the journal while changes still wait would leave them nowhere but in memory.
    if (journal_ && !liveWaits)
        journal_->forget();
    if (!liveWaits)
        setSaveNotice(QString());
}

void LiveRound::writerFailed(const QString &error)
{
    if (!writer_->isIdle()) {
        setSaveNotice(noticeFor(error));
        emit saveFailed(error);
    }
}

bool LiveRound::saveNow()
{
    autosaveTimer_->stop();
    if (!rounds_.isDirty()) {
        // Turns or marks alone: one transaction of their own.
        if (turnsUnwritten_ && !storeLiveTurns() && liveId_ >= 0)
            return false;
        if (!writer_ || writer_->isIdle())
            setSaveNotice(QString());
        return true;
    }
    // After a failed write a club server may be back: connect again first.
    if (!writer_ && !saveNotice_.isEmpty())
        rounds_.database().reconnectIfLost();
    // On the file a save is one transaction: the round's row (also a new
    // round's first one), its check-in times and facts (the listeners of
    // saved) and the live round's turns and marks.
    std::optional<store::SaveTransaction> transaction;
    if (!writer_)
        transaction.emplace(rounds_.database());
    const bool adding = rounds_.isAdding();
    const bool turnsGoAlong = turnsUnwritten_ || adding || rounds_.currentId() == liveId_;
    // A new live round gets its turns with its key (see written()).
    if (turnsUnwritten_ && liveId_ >= 0 && !storeLiveTurns()) {
        transaction.reset();   // rolled back; the retry writes everything
        return false;
    }
    if (!rounds_.update()) {
        transaction.reset();   // rolled back
        storeFailed();
        return false;
    }
    const qint64 id = rounds_.currentId();
    QString error;
    if (!transaction || transaction->commit(&error)) {
        lastCommitError_.clear();
        return true;
    }
    // Taken back as a whole: everything of it is written again.
    lastCommitError_ = error;
    rounds_.markUnwritten();
    if (adding)
        newRoundUnwritten(id);
    if (turnsGoAlong)
        turnsUnwritten_ = true;
    setSaveNotice(noticeFor(error));
    autosaveTimer_->start(RetryIntervalMs);
    emit saveFailed(error);
    return false;
}

void LiveRound::newRoundUnwritten(qint64 id)
{
    // The key it had in the transaction is no more: the round is new again
    // and gets a key (and its times, facts and turns) at its next write.
    if (liveId_ == id) {
        liveIsNew_ = true;
        setLiveId(-1);
    }
    for (Removal &removal : removals_)
        if (removal.roundKey == id && !removal.round)
            removal.roundKey = NewRoundKey;
    if (shownKey_ == id)
        shownKey_ = NewRoundKey;
}

QStringList LiveRound::unstoredCalls()
{
    if (!rounds_.hasCurrent() || (!rounds_.isDirty() && !turnsUnwritten_))
        return {};
    // What the store holds of the shown round: nothing while it is new.
    std::array<QString, SlotCount> stored;
    if (!rounds_.isAdding()) {
        const QVector<store::StoredRound> read = store::readRounds(rounds_.database(), {rounds_.currentId()});
        if (read.size() == 1)
            for (int row = 0; row < SlotCount && row < store::RoundSlots; ++row)
                stored[row] = read.first().places[row].call;
    }
    QStringList calls;
    for (int row = 0; row < SlotCount; ++row) {
        const QString &call = round_.rows[row].call;
        if (!call.isEmpty() && stored[row] != call)
            calls << call;
    }
    return calls;
}

int LiveRound::liveNumber() const
{
    if (liveIsNew_)
        return rounds_.count() + 1;
    const int position = liveId_ >= 0 ? rounds_.positionOf(liveId_) : -1;
    return position >= 0 ? position + 1 : shownNumber();
}

QString LiveRound::lastSaveError() const
{
    if (writer_ && !writer_->lastError().isEmpty())
        return writer_->lastError();
    if (turnsUnwritten_ && !lastTurnsError_.isEmpty())
        return lastTurnsError_;
    if (!lastCommitError_.isEmpty() && rounds_.isDirty())
        return lastCommitError_;
    return rounds_.lastError();
}

bool LiveRound::saveForClose()
{
    if (writer_) {
        // The writer's own connection is waited for a little; what it does
        // not store in time stays in the journal for the next start.
        if (!saveNow() || !writer_->waitUntilIdle(CloseWaitMs))
            return false;
        // Called directly, so journal and notice are settled before closing goes on, whether or
        // not the stored signal has arrived.
        writerStored();
        return true;
    }
    for (int attempt = 1;; ++attempt) {
        if (saveNow())
            return true;
        // The last attempt fails without a pause: 8 attempts have 7 pauses of 250 ms, so at most
        // 1.75 seconds besides the writes themselves. An error other than a busy database ends the
        // attempts at once.
        if (attempt >= CloseAttempts || !isBusyError(rounds_.lastError()))
            return false;
        QThread::msleep(CloseAttemptPauseMs);
    }
}

QString LiveRound::noticeFor(const QString &storeError)
{
    const QString lower = storeError.toLower();
    if (isBusyError(storeError))
        return NoticeStart + QStringLiteral("database bezet");
    // A club database's causes in the controller's words (store/clubfailure.h).
    if (const QString club = store::clubNoticeReason(storeError); !club.isEmpty())
        return NoticeStart + club;
    if (lower.contains(QLatin1String("beschadigd")))
        return NoticeStart + QStringLiteral("database beschadigd, er wordt niet meer in geschreven");
    if (lower.contains(QLatin1String("malformed")) || lower.contains(QLatin1String("not a database")))
        return NoticeStart + QStringLiteral("database beschadigd");
    if (lower.contains(QLatin1String("full")))
        return NoticeStart + QStringLiteral("schijf vol");
    if (lower.contains(QLatin1String("readonly")) || lower.contains(QLatin1String("read-only")))
        return NoticeStart + QStringLiteral("database alleen-lezen");
    return NoticeStart + QStringLiteral("schrijffout (%1)").arg(storeError.trimmed());
}

void LiveRound::storeFailed()
{
    // Only unwritten changes are retried; a failed read leaves nothing to write.
    if (!rounds_.isDirty())
        return;
    setSaveNotice(noticeFor(rounds_.lastError()));
    autosaveTimer_->start(RetryIntervalMs);
    emit saveFailed(rounds_.lastError());
}

void LiveRound::written(qint64 id, bool added)
{
    beganOrChanged_ = true;
    if (added && liveIsNew_) {
        liveIsNew_ = false;
        setLiveId(id);
    }
    // Removals from the round while it had no key belong to it now.
    if (added)
        for (Removal &removal : removals_)
            if (removal.roundKey == NewRoundKey && !removal.round)
                removal.roundKey = id;
    if (added && shownKey_ == NewRoundKey && rounds_.currentId() == id)
        shownKey_ = id;
    // Turns given before the round had its key go with it now; a new round
    // gets its marker row with its first write.
    if (added && id == liveId_)
        turnsUnwritten_ = true;
    if (id == liveId_ && turnsUnwritten_)
        storeLiveTurns();
    if (writer_) {
        // Handed over, not stored yet: the journal now names the round's key,
        // so a replay writes this very round and never a second one.
        if (added && id == liveId_)
            keepInJournal();
    } else {
        if (journal_ && id == liveId_ && !rounds_.isDirty())
            journal_->forget();
        setSaveNotice(QString());
    }
    emit saved(id, added);
}

void LiveRound::setSaveNotice(const QString &notice)
{
    if (notice == saveNotice_)
        return;
    saveNotice_ = notice;
    emit saveNoticeChanged(saveNotice_);
}

void LiveRound::setLiveId(qint64 id)
{
    if (id == liveId_)
        return;
    liveId_ = id;
    emit liveIdChanged(id);
}

void LiveRound::keepInJournal()
{
    if (!journal_)
        return;
    // The live round's value is the round: it shows its distances too.
    journal_->keep(liveId_, columnsOf(round_));
}

int LiveRound::positionOf(qint64 roundId)
{
    // A round begun on another seat after this set was read is not in it yet.
    if (rounds_.positionOf(roundId) < 0)
        rounds_.open();
    return rounds_.positionOf(roundId);
}

void LiveRound::follow(qint64 roundId)
{
    settling_ = true;
    const int position = positionOf(roundId);
    if (position >= 0) {
        followedId_ = roundId;
        rounds_.moveTo(position);
    }
    settling_ = false;
    followCurrent();
}

void LiveRound::refreshFollowed()
{
    // Only while the followed round is on the sheet: in Viewing another round is shown and stays
    // as it is.
    if (mode_ == Mode::Following)
        rounds_.reload();
}

void LiveRound::stopFollowing()
{
    if (!isFollowing())
        return;
    followedId_ = -1;
    setMode(mode_ == Mode::Idle ? Mode::Idle : Mode::Viewing);
}

void LiveRound::yieldTo(qint64 roundId)
{
    autosaveTimer_->stop();
    settling_ = true;
    rounds_.discardChanges();
    settling_ = false;
    liveIsNew_ = false;
    setLiveId(-1);
    liveTurns_.clear();
    turnsUnwritten_ = false;
    if (journal_)
        journal_->forget();
    setSaveNotice(QString());
    follow(roundId);
}

void LiveRound::takeOver(qint64 roundId)
{
    followedId_ = -1;
    settling_ = true;
    setMode(Mode::Viewing);   // writable again before anything is shown
    const int position = positionOf(roundId);
    if (position >= 0 && rounds_.currentId() != roundId)
        rounds_.moveTo(position);
    else
        rounds_.reload();   // the latest stored state
    settling_ = false;
    if (rounds_.currentId() != roundId) {
        followCurrent();
        return;
    }
    liveIsNew_ = false;
    liveBeforeNew_ = -1;
    setLiveId(roundId);
    liveTurns_ = store::RoundTurnsStore(rounds_.database()).forRound(roundId);
    // Read while it was another seat's round, it showed no distances; as
    // this seat's live round it shows them, as stored.
    readShown();
    beganOrChanged_ = true;
    writeFlag();
    followCurrent(true);
}

} // namespace ronde
