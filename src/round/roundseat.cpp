#include "round/roundseat.h"

#include "platform/checkedfile.h"
#include "platform/messages.h"
#include "round/liveround.h"
#include "store/clubwatch.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/roundwriter.h"
#include "store/schema.h"

#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace ronde {

RoundSeat::RoundSeat(LiveRound &live, store::RecordSet &rounds, store::Database &database, store::SeatIdentity seat,
                     QObject *parent)
    : QObject(parent), live_(live), rounds_(rounds), database_(database), seats_(database, seat),
      watch_(new store::ClubWatch(database.serverAddress(), seat, this)), heartbeatTimer_(new QTimer(this)),
      followTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("roundSeat"));
    heartbeatTimer_->setObjectName(QStringLiteral("heartbeatTimer"));
    heartbeatTimer_->setInterval(HeartbeatIntervalMs);
    followTimer_->setObjectName(QStringLiteral("followTimer"));
    followTimer_->setInterval(FollowIntervalMs);
    connect(heartbeatTimer_, &QTimer::timeout, watch_, &store::ClubWatch::beatNow);
    // The fallback that catches a notification lost: the watch reads the
    // followed round again every second.
    connect(followTimer_, &QTimer::timeout, this, [this] {
        if (live_.isFollowing())
            watch_->readRound(live_.followedId());
    });
    connect(watch_, &store::ClubWatch::claimRead, this, &RoundSeat::claimRead);
    connect(watch_, &store::ClubWatch::roundWritten, this, [this](qint64 id) {
        if (live_.isFollowing() && id == live_.followedId())
            watch_->readRound(id);
    });
    // A check-in written between this seat's own read and the watch's LISTEN
    // (at the start, after a reconnect) was announced to nobody here: read
    // the followed round once instead of waiting for the second's poll.
    connect(watch_, &store::ClubWatch::listening, this, [this] {
        if (live_.isFollowing())
            watch_->readRound(live_.followedId());
    });
    // The followed round as the watch read it: shown without a read here.
    connect(watch_, &store::ClubWatch::roundRead, this, [this](qint64 id, const QVariantList &values) {
        if (live_.mode() == LiveRound::Mode::Following && id == live_.followedId())
            rounds_.showRead(id, values);
        if (id == returningRound_)
            tellWhatDidNotGetIn(values);
    });
    connect(watch_, &store::ClubWatch::handOversRead, this, &RoundSeat::handOversRead);
    connect(watch_, &store::ClubWatch::heartbeatDone, this, &RoundSeat::heartbeatDone);
    connect(watch_, &store::ClubWatch::reachableChanged, this, &RoundSeat::reachableChanged);
    connect(&live_, &LiveRound::liveIdChanged, this, &RoundSeat::liveIdChanged);
    connect(&live_, &LiveRound::modeChanged, this, &RoundSeat::modeChanged);
    // Seats that follow see a check-in at once: it is written at once, not
    // after the autosave's delay. So is a new net's first call (the
    // controller's own, at "Begin Ronde"): that write claims the net, and the
    // seats that do not run one notice it begin.
    const auto writtenAtOnce = [this] { return held_ >= 0 || live_.showsNewRound(); };
    connect(&live_, &LiveRound::callPlaced, this, [this, writtenAtOnce] {
        if (writtenAtOnce())
            QTimer::singleShot(0, &live_, [this, writtenAtOnce] {
                if (writtenAtOnce())
                    live_.saveNow();
            });
    });
    // Viewing stored rounds while another seat's net is offered: arriving on
    // that round (Ctrl+End) follows it.
    connect(&live_, &LiveRound::roundRead, this, [this] {
        if (offered_ >= 0 && live_.shownId() == offered_)
            QTimer::singleShot(0, this, [this] {
                const qint64 round = offered_;
                if (round >= 0 && live_.shownId() == round) {
                    withdrawOffer();
                    beginFollowing(round);
                }
            });
    });
    // A seat that fell silent and was taken over must not write its older
    // version of the round over the other seat's; and nothing from the
    // window waits on a server known to be away.
    const QPointer<RoundSeat> self(this);
    rounds_.setWriteGuard([self] { return self ? self->writeRefusal() : QString(); });
    database_.setReachableProbe([self] { return !self || self->watch_->isReachable(); });
}

void RoundSeat::writeThrough(store::RoundWriter *writer)
{
    writer_ = writer;
    connect(writer_, &store::RoundWriter::takenOver, this, &RoundSeat::writeTakenOver);
    connect(writer_, &store::RoundWriter::anotherNetRuns, this, &RoundSeat::anotherNetFirst);
}

QString RoundSeat::otherNetQuestion(const store::LiveClaim &claim, int number)
{
    const QString controller = claim.controller.trimmed().isEmpty() ? claim.seat
                                                                    : claim.controller.trimmed().section(QLatin1Char(' '), 0, 0);
    const QString round = number > 0 ? QString::number(number) : QStringLiteral("?");
    const QString frequency = claim.frequency.trimmed().isEmpty() ? QString()
                                                                  : QStringLiteral(" (%1)").arg(claim.frequency.trimmed());
    return QStringLiteral("%1 voert al ronde %2%3 — wil je die volgen, of toch een eigen ronde beginnen?")
        .arg(controller, round, frequency);
}

bool RoundSeat::askOwnNetBeside(const store::LiveClaim &running)
{
    rounds_.forgetKeys();   // the running net's number is its place among the server's rounds
    const int position = rounds_.positionOf(running.roundId);
    return platform::askChoice(otherNetQuestion(running, position >= 0 ? position + 1 : -1),
                               QStringLiteral("Ronde loopt al"), QStringLiteral("Volgen"),
                               QStringLiteral("Eigen ronde"))
           == platform::MessageAnswer::No;
}

bool RoundSeat::mayBeginOwnNet()
{
    if (!otherNet_)
        return true;
    const store::LiveClaim running = *otherNet_;
    if (askOwnNetBeside(running))
        return true;
    withdrawOffer();
    if (!live_.isFollowing() || live_.followedId() != running.roundId)
        beginFollowing(running.roundId);
    if (live_.isFollowing())
        setFollowLine(followLineFor(running));
    return false;
}

void RoundSeat::anotherNetFirst(qint64 roundId, const store::LiveClaim &running)
{
    if (roundId != held_) {
        writer_->forget(roundId);   // a round this seat left meanwhile: nothing of it reached the server
        return;
    }
    if (askOwnNetBeside(running)) {
        writer_->claimAlongside(roundId);
        return;
    }
    // The new round goes (from the server too, where a write of it came
    // before its claim), and the running net is followed.
    held_ = -1;
    watch_->setHeldRound(-1);
    heartbeatTimer_->stop();
    writer_->forget(roundId);
    writer_->runOnServer([roundId, seat = seats_.seat()](store::Database &club) {
        store::Seats(club, seat).withdrawNewNet(roundId);
        return QString();
    });
    rounds_.forgetKeys();
    live_.yieldTo(running.roundId);
    if (live_.isFollowing()) {
        followTimer_->start();
        setFollowLine(followLineFor(running));
    }
}

void RoundSeat::writeTakenOver(qint64 roundId)
{
    if (roundId == held_) {
        heartbeatDone(roundId, false);
        return;
    }
    if (live_.liveId() == roundId)
        roundTakenOver(roundId);
}

QString RoundSeat::writeRefusal()
{
    const QString takenOver = QStringLiteral("de ronde is overgenomen door een andere computer");
    if (writer_) {
        // The writer keeps what it is handed until the server is back, and
        // checks the claim in the same transaction as the write.
        if (lostRound_ >= 0 && !rounds_.isAdding() && rounds_.currentId() == lostRound_)
            return takenOver;
        return QString();
    }
    if (!watch_->isReachable())
        return QStringLiteral("no connection to the server (%1)").arg(watch_->unreachableReason());
    // Until the window has shown what did not get in, the lost round takes no write.
    if (lostRound_ >= 0 && !rounds_.isAdding() && rounds_.currentId() == lostRound_)
        return takenOver;
    if (held_ < 0 || rounds_.isAdding() || rounds_.currentId() != held_)
        return QString();
    QString error;
    if (seats_.heartbeat(held_, &error) || !error.isEmpty())
        return QString();   // still this seat's; or the server is away and the write fails by itself
    const qint64 lost = held_;
    held_ = -1;
    lostRound_ = lost;
    watch_->setHeldRound(-1);
    heartbeatTimer_->stop();
    QTimer::singleShot(0, this, [this, lost] { roundTakenOver(lost); });
    return takenOver;
}

void RoundSeat::heartbeatDone(qint64 roundId, bool heldByThisSeat)
{
    if (heldByThisSeat || roundId != held_)
        return;
    // The claim may still be on its way with the round's first write.
    if (writer_ && !writer_->isIdle())
        return;
    // Another seat took the round over after this one fell silent.
    held_ = -1;
    watch_->setHeldRound(-1);
    heartbeatTimer_->stop();
    roundTakenOver(roundId);
}

void RoundSeat::reachableChanged(bool reachable)
{
    if (held_ >= 0)
        return;   // the save notice of the net this seat runs says it
    if (!reachable)
        setFollowLine(QStringLiteral("Clubdatabase niet bereikbaar (%1) — er wordt opnieuw verbonden")
                          .arg(watch_->unreachableReason().split(QLatin1Char('\n')).first()));
    else if (!live_.isFollowing() && offered_ < 0)
        setFollowLine(QString());
    else
        watch_->pollNow();   // the follow line comes back with the claim
}

void RoundSeat::roundTakenOver(qint64 roundId)
{
    if (live_.liveId() != roundId) {
        lostRound_ = -1;
        return;
    }
    // The lost round takes no write until the window has told.
    lostRound_ = roundId;
    // What this seat holds of the round: its record (every change handed
    // over or not), with the check-in times of the live value.
    RoundValue own = live_.round();
    if (!rounds_.isAdding() && rounds_.currentId() == roundId) {
        const RoundValue stored = readRound(rounds_);
        for (int row = 0; row < SlotCount; ++row) {
            const QDateTime at = own.rows[row].call == stored.rows[row].call ? own.rows[row].checkInTime : QDateTime();
            own.rows[row] = stored.rows[row];
            own.rows[row].checkInTime = at;
        }
    } else if (!live_.showsLiveRound()) {
        own = RoundValue();
    }
    returningSlots_.clear();
    for (const Slot &slot : own.rows)
        if (!slot.isFree())
            returningSlots_ << slot;
    returningRound_ = roundId;
    live_.yieldTo(roundId);
    if (live_.isFollowing())
        followTimer_->start();
    // Compared with the round as the server holds it, read on the watch's
    // thread: the window's own view of it may be from before the silence.
    watch_->readRound(roundId);
}

void RoundSeat::tellWhatDidNotGetIn(const QVariantList &stored)
{
    const qint64 roundId = returningRound_;
    returningRound_ = -1;
    const auto writableAgain = qScopeGuard([this] { lostRound_ = -1; });
    const QStringList columns = store::rondeColumns();
    QSet<QString> onServer;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const int at = int(columns.indexOf(QStringLiteral("call%1").arg(slot)));
        if (at >= 0 && at < stored.size())
            onServer << stored.at(at).toString().trimmed().toUpper();
    }
    QStringList missing;
    QVector<store::HandedOverCheckIn> handOver;
    QSet<QString> told;
    for (const Slot &slot : std::as_const(returningSlots_)) {
        const QString call = slot.call.trimmed().toUpper();
        if (call.isEmpty() || onServer.contains(call) || told.contains(call))
            continue;
        told << call;
        handOver.append({call, slot.name.trimmed(), slot.qth.trimmed(), slot.checkInTime, seats_.seatName()});
        QStringList parts{call};
        if (!slot.name.trimmed().isEmpty())
            parts << slot.name.trimmed();
        if (slot.checkInTime.isValid())
            parts << slot.checkInTime.toUTC().toString(QStringLiteral("HH:mm")) + QStringLiteral(" UTC");
        missing << parts.join(QStringLiteral(", "));
    }
    returningSlots_.clear();
    std::optional<store::LiveClaim> claim = lastClaim_;
    if (!claim || claim->roundId != roundId)
        claim = seats_.liveRound();
    const QString by = claim && claim->roundId == roundId ? claim->seat : QStringLiteral("een andere computer");
    QString text = QStringLiteral("Deze computer gaf een tijd geen teken van leven; de ronde is intussen overgenomen "
                                  "door %1. Deze computer volgt de ronde nu.").arg(by);
    if (missing.isEmpty()) {
        platform::showMessage(text, QStringLiteral("Ronde overgenomen"), platform::MessageIcon::Exclamation);
        return;
    }
    text += QStringLiteral("\n\nDeze aanmeldingen van deze computer staan niet in de ronde op de clubserver:\n")
            + missing.join(QLatin1Char('\n'));
    const QString file = keepMissingAside(missing);
    if (!file.isEmpty())
        text += QStringLiteral("\n\nZe zijn bewaard in %1.").arg(QDir::toNativeSeparators(file));
    if (!writer_ || !claim || claim->roundId != roundId) {
        platform::showMessage(text, QStringLiteral("Ronde overgenomen"), platform::MessageIcon::Exclamation);
        return;
    }
    // The running seat takes them at its next free slots, each once.
    text += QStringLiteral("\n\nWil je ze overdragen aan de ronde op %1? Ze komen daar op de eerstvolgende vrije "
                           "plaatsen; wie daar al staat, komt er niet nog eens bij.")
                .arg(by);
    if (platform::askChoice(text, QStringLiteral("Ronde overgenomen"), QStringLiteral("Overdragen"),
                            file.isEmpty() ? QStringLiteral("Niet overdragen") : QStringLiteral("Alleen bewaren"))
        == platform::MessageAnswer::Yes)
        writer_->handToRunningSeat(roundId, handOver);
}

QString RoundSeat::keepMissingAside(const QStringList &lines)
{
    if (missingFolder_.isEmpty())
        return QString();
    const QString path = QDir(missingFolder_).filePath(
        QStringLiteral("aanmeldingen-niet-op-server-%1.txt")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    QString reason;
    if (!platform::writeFileWhole(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), &reason))
        return QString();
    return path;
}

QString RoundSeat::thisComputersSeat()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    if (user.isEmpty()) {
        // Started without a login environment (a service, a menu of its own).
        if (const passwd *account = getpwuid(getuid()))
            user = QString::fromLocal8Bit(account->pw_name);
    }
    return QSysInfo::machineHostName() + QLatin1Char('/') + user;
}

QString RoundSeat::followLineFor(const store::LiveClaim &claim)
{
    // A claim without a controller is one taken over: the seat runs the net now.
    const QString controller = claim.controller.trimmed().isEmpty() ? QStringLiteral("op ") + claim.seat
                                                                    : claim.controller.trimmed();
    QString line = QStringLiteral("Volgen (alleen lezen) — netvoerder %1, ronde begonnen om %2")
                       .arg(controller, claim.started.toLocalTime().toString(QStringLiteral("HH:mm")));
    if (claim.silentSeconds >= store::Seats::StaleSeconds)
        line += QStringLiteral(" — geen contact meer sinds %1 s").arg(claim.silentSeconds);
    return line;
}

void RoundSeat::start()
{
    if (writer_) {
        // Before any claim of this run, in the writer's order.
        writer_->runOnServer([seat = seats_.seat()](store::Database &club) {
            store::Seats(club, seat).releaseStale();
            return QString();
        });
    } else {
        seats_.releaseStale();
    }
    const std::optional<store::LiveClaim> claim = seats_.liveRound();
    if (claim && heldElsewhere(*claim) && claim->silentSeconds < store::Seats::StaleSeconds)
        otherNet_ = claim;
    if (claim && heldElsewhere(*claim)) {
        beginFollowing(claim->roundId);
        setFollowLine(followLineFor(*claim));
    }
    watch_->start();
}

void RoundSeat::liveIdChanged(qint64 id)
{
    if (id == held_)
        return;
    if (held_ >= 0) {
        if (writer_)
            writer_->release(held_);
        else
            seats_.release(held_);
    }
    held_ = -1;
    watch_->setHeldRound(-1);
    heartbeatTimer_->stop();
    if (id < 0)
        return;
    withdrawOffer();
    const QString controller =
        (live_.round().controllerCall.trimmed() + QLatin1Char(' ') + live_.round().controllerName.trimmed()).trimmed();
    if (writer_) {
        // Claimed with the round's first write; a seat holding it already
        // comes back as takenOver.
        writer_->claim(id, controller);
        held_ = id;
        watch_->setHeldRound(id);
        heartbeatTimer_->start();
        return;
    }
    if (seats_.claim(id, controller)) {
        held_ = id;
        watch_->setHeldRound(id);
        heartbeatTimer_->start();
    }
}

void RoundSeat::heartbeatTick()
{
    if (held_ < 0)
        return;
    QString error;
    if (seats_.heartbeat(held_, &error))
        return;
    // The server away: the next beat tries again once it is reachable.
    if (!error.isEmpty()) {
        database_.reconnectIfLost();
        return;
    }
    heartbeatDone(held_, false);
}

void RoundSeat::followTick()
{
    QString error;
    const std::optional<store::LiveClaim> claim = seats_.liveRound(&error);
    if (!error.isEmpty()) {
        database_.reconnectIfLost();
        return;
    }
    claimRead(claim.has_value(), claim.value_or(store::LiveClaim()));
}

bool RoundSeat::heldElsewhere(const store::LiveClaim &claim) const
{
    if (claim.seatId != seats_.seat().id)
        return true;
    // This folder's own: this run's, or an earlier run's that is given up
    // at start once stale, or else followed like any other seat's.
    return claim.roundId != held_ && claim.silentSeconds < store::Seats::StaleSeconds;
}

void RoundSeat::claimRead(bool found, const store::LiveClaim &claim)
{
    const bool others = found && heldElsewhere(claim);
    if (found)
        lastClaim_ = claim;
    if (others && claim.silentSeconds < store::Seats::StaleSeconds)
        otherNet_ = claim;
    else
        otherNet_.reset();
    if (!live_.isFollowing()) {
        if (followTimer_->isActive())
            endFollowing();
        if (!others) {
            withdrawOffer();
            return;
        }
        if (held_ >= 0 || live_.hasLiveRound())
            return;   // running a net of its own: not disturbed
        if (live_.mode() == LiveRound::Mode::Idle) {
            // Nothing begun yet: following takes nothing away.
            beginFollowing(claim.roundId);
            if (live_.isFollowing())
                setFollowLine(followLineFor(claim));
            return;
        }
        offer(claim);
        return;
    }
    if (!others) {
        // The net ended: its round stays on the sheet as a stored round.
        live_.stopFollowing();
        endFollowing();
        return;
    }
    if (claim.roundId != live_.followedId())
        live_.follow(claim.roundId);
    setFollowLine(followLineFor(claim));
    if (claim.silentSeconds < store::Seats::StaleSeconds)
        askedFor_ = -1;   // alive again: a later silence is asked about anew
    else if (askedFor_ != claim.roundId && (!writer_ || writer_->isIdle()))
        askToTakeOver(claim);   // not before the start's giving up of earlier claims ran: it would undo a take-over
}

void RoundSeat::offer(const store::LiveClaim &claim)
{
    if (offered_ != claim.roundId) {
        offered_ = claim.roundId;
        rounds_.forgetKeys();   // the new round becomes the last one, for Ctrl+End
    }
    const QString controller = claim.controller.trimmed().isEmpty() ? claim.seat : claim.controller.trimmed();
    const int position = rounds_.positionOf(claim.roundId);
    setFollowLine(QStringLiteral("%1 voert nu ronde %2 — volgen met Ctrl+End")
                      .arg(controller, position >= 0 ? QString::number(position + 1) : QStringLiteral("?")));
}

void RoundSeat::withdrawOffer()
{
    if (offered_ < 0)
        return;
    offered_ = -1;
    setFollowLine(QString());
}

void RoundSeat::askToTakeOver(const store::LiveClaim &claim)
{
    askedFor_ = claim.roundId;
    followTimer_->stop();
    const QString controller = claim.controller.trimmed().isEmpty() ? claim.seat : claim.controller.trimmed();
    const platform::MessageAnswer answer = platform::showMessage(
        QStringLiteral("De computer van netvoerder %1 (%2) geeft al %3 seconden geen teken van leven.\n\n"
                       "Wil je de ronde overnemen? Alles wat al is opgeslagen blijft bewaard.")
            .arg(controller, claim.seat)
            .arg(claim.silentSeconds),
        QStringLiteral("Ronde overnemen"), platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    if (answer == platform::MessageAnswer::Yes && seats_.takeOver(claim.roundId)) {
        held_ = claim.roundId;
        watch_->setHeldRound(held_);
        heartbeatTimer_->start();
        endFollowing();
        live_.takeOver(claim.roundId);
        // The silent seat may come back and hand over what it took meanwhile.
        watch_->readHandOvers(held_);
        return;
    }
    if (answer == platform::MessageAnswer::Yes) {
        // Too late: another seat's Ja came first, or the silent seat is back.
        QString error;
        const std::optional<store::LiveClaim> now = seats_.liveRound(&error);
        if (now && now->roundId == claim.roundId && heldElsewhere(*now)) {
            const QString text = now->seatId != claim.seatId
                                     ? QStringLiteral("%1 nam de ronde al over; je volgt nu").arg(now->seat)
                                     : QStringLiteral("De computer van netvoerder %1 (%2) geeft weer teken van leven; "
                                                      "je volgt de ronde nu")
                                           .arg(controller, now->seat);
            setFollowLine(followLineFor(*now));
            platform::showMessage(text, QStringLiteral("Ronde overnemen"), platform::MessageIcon::Information);
        }
    }
    if (live_.isFollowing())
        followTimer_->start();
}

void RoundSeat::release()
{
    followTimer_->stop();
    heartbeatTimer_->stop();
    if (held_ >= 0 && writer_) {
        // At close: waited for a little, like the round's last write, unless
        // that did not get through either; a release that does not get
        // through is made by the next start.
        const bool gettingThrough = writer_->isIdle();
        writer_->release(held_);
        held_ = -1;
        if (gettingThrough)
            writer_->waitUntilIdle(LiveRound::CloseWaitMs);
        return;
    }
    if (held_ >= 0 && seats_.release(held_))
        held_ = -1;
}

void RoundSeat::modeChanged()
{
    // A net of this seat's own ends following.
    if (!live_.isFollowing() && followTimer_->isActive())
        endFollowing();
    // Back on the live round: check-ins handed over meanwhile come in now.
    if (held_ >= 0 && live_.mode() == LiveRound::Mode::Entry && live_.showsLiveRound())
        watch_->readHandOvers(held_);
}

void RoundSeat::handOversRead(qint64 roundId, const QVector<store::HandedOverCheckIn> &checkIns)
{
    if (checkIns.isEmpty() || roundId != held_ || !writer_)
        return;
    // Viewing a stored round or beginning a new one: they wait on the server
    // until the sheet shows the live round again.
    if (live_.mode() != LiveRound::Mode::Entry || !live_.showsLiveRound() || live_.liveId() != roundId)
        return;
    QStringList taken;
    QStringList arrived;
    QStringList full;
    QString from;
    for (const store::HandedOverCheckIn &checkIn : checkIns) {
        Slot slot;
        slot.call = checkIn.call;
        slot.name = checkIn.name;
        slot.qth = checkIn.qth;
        slot.checkInTime = checkIn.utc;
        switch (live_.takeHandedOver(slot)) {
        case CheckInOutcome::Placed:
            arrived << checkIn.call;
            taken << checkIn.call;
            from = checkIn.from;
            break;
        case CheckInOutcome::Duplicate:
            taken << checkIn.call;   // in the round already, once is enough
            break;
        case CheckInOutcome::Full:
            full << checkIn.call;
            taken << checkIn.call;   // the seat that handed it over keeps it in its file
            break;
        case CheckInOutcome::NothingTyped:
        case CheckInOutcome::Refused:
            break;   // it waits on the server for the next reading
        }
    }
    // The round with them first, then they wait no more (in one transaction
    // where the writer still holds the round's write).
    if (!arrived.isEmpty())
        live_.saveNow();
    if (!taken.isEmpty())
        writer_->takeHandedOver(roundId, taken);
    QStringList note;
    if (!arrived.isEmpty())
        note << QStringLiteral("Overgedragen door %1: %2").arg(from.isEmpty() ? QStringLiteral("een andere computer") : from,
                                                               arrived.join(QStringLiteral(", ")));
    if (!full.isEmpty())
        note << QStringLiteral("De ronde is vol: %1 niet overgenomen").arg(full.join(QStringLiteral(", ")));
    if (!note.isEmpty())
        emit handOverArrived(note.join(QStringLiteral(" — ")));
}

void RoundSeat::beginFollowing(qint64 roundId)
{
    live_.follow(roundId);
    if (live_.isFollowing())
        followTimer_->start();
}

void RoundSeat::endFollowing()
{
    followTimer_->stop();
    setFollowLine(QString());
}

void RoundSeat::setFollowLine(const QString &line)
{
    if (line == followLine_)
        return;
    followLine_ = line;
    emit followLineChanged(line);
}

} // namespace ronde
