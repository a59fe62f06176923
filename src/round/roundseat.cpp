#include "round/roundseat.h"

#include "platform/messages.h"
#include "round/liveround.h"
#include "store/database.h"
#include "store/recordset.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>
#include <QTimer>

namespace ronde {

RoundSeat::RoundSeat(LiveRound &live, store::RecordSet &rounds, store::Database &database, QString seatName,
                     QObject *parent)
    : QObject(parent), live_(live), rounds_(rounds), database_(database), seats_(database, std::move(seatName)),
      heartbeatTimer_(new QTimer(this)), followTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("roundSeat"));
    heartbeatTimer_->setObjectName(QStringLiteral("heartbeatTimer"));
    heartbeatTimer_->setInterval(HeartbeatIntervalMs);
    followTimer_->setObjectName(QStringLiteral("followTimer"));
    followTimer_->setInterval(FollowIntervalMs);
    connect(heartbeatTimer_, &QTimer::timeout, this, &RoundSeat::heartbeatTick);
    connect(followTimer_, &QTimer::timeout, this, &RoundSeat::followTick);
    connect(&live_, &LiveRound::liveIdChanged, this, &RoundSeat::liveIdChanged);
    connect(&live_, &LiveRound::modeChanged, this, &RoundSeat::modeChanged);
    // A seat that fell silent and was taken over must not write its older
    // version of the round over the other seat's.
    rounds_.setWriteGuard([this] { return mayWriteCurrent(); },
                          QStringLiteral("de ronde is overgenomen door een andere computer"));
}

bool RoundSeat::mayWriteCurrent()
{
    if (held_ < 0 || rounds_.isAdding() || rounds_.currentId() != held_)
        return true;
    QString error;
    if (seats_.heartbeat(held_, &error) || !error.isEmpty())
        return true;   // still this seat's; or the server is away and the write fails by itself
    const qint64 lost = held_;
    held_ = -1;
    heartbeatTimer_->stop();
    QTimer::singleShot(0, this, [this, lost] { roundTakenOver(lost); });
    return false;
}

void RoundSeat::roundTakenOver(qint64 roundId)
{
    if (live_.liveId() != roundId)
        return;
    QStringList own;
    for (int slot = 1; slot <= 30; ++slot)
        own << rounds_.text(QStringLiteral("call%1").arg(slot)).trimmed();
    const std::optional<store::LiveClaim> claim = seats_.liveRound();
    live_.yieldTo(roundId);
    QStringList missing;
    for (int slot = 1; slot <= 30; ++slot) {
        const QString call = own.at(slot - 1);
        if (!call.isEmpty() && !missing.contains(call)) {
            bool stored = false;
            for (int other = 1; other <= 30 && !stored; ++other)
                stored = rounds_.text(QStringLiteral("call%1").arg(other)).trimmed() == call;
            if (!stored)
                missing << call;
        }
    }
    const QString by = claim ? claim->seat : QStringLiteral("een andere computer");
    QString text = QStringLiteral("Deze computer gaf een tijd geen teken van leven; de ronde is intussen overgenomen "
                                  "door %1. Deze computer volgt de ronde nu.").arg(by);
    if (!missing.isEmpty())
        text += QStringLiteral("\n\nNog niet in de ronde (meld ze aan op de computer die de ronde nu voert): %1")
                    .arg(missing.join(QStringLiteral(", ")));
    platform::showMessage(text, QStringLiteral("Ronde overgenomen"), platform::MessageIcon::Exclamation);
    if (live_.isFollowing())
        followTimer_->start();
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
    const QString controller = claim.controller.trimmed().isEmpty() ? claim.seat : claim.controller.trimmed();
    QString line = QStringLiteral("Volgen (alleen lezen) — netvoerder %1, ronde begonnen om %2")
                       .arg(controller, claim.started.toLocalTime().toString(QStringLiteral("HH:mm")));
    if (claim.silentSeconds >= store::Seats::StaleSeconds)
        line += QStringLiteral(" — geen contact meer sinds %1 s").arg(claim.silentSeconds);
    return line;
}

void RoundSeat::start()
{
    seats_.releaseAll();
    const std::optional<store::LiveClaim> claim = seats_.liveRound();
    if (claim && claim->seat != seats_.seatName()) {
        beginFollowing(claim->roundId);
        setFollowLine(followLineFor(*claim));
    }
}

void RoundSeat::liveIdChanged(qint64 id)
{
    if (id == held_)
        return;
    if (held_ >= 0)
        seats_.release(held_);
    held_ = -1;
    heartbeatTimer_->stop();
    if (id < 0)
        return;
    const QString controller =
        (rounds_.text(QStringLiteral("rondecall")).trimmed() + QLatin1Char(' ') + rounds_.text(QStringLiteral("netvoerder")).trimmed())
            .trimmed();
    if (seats_.claim(id, controller)) {
        held_ = id;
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
    // Another seat took the round over after this one fell silent.
    const qint64 lost = held_;
    held_ = -1;
    heartbeatTimer_->stop();
    roundTakenOver(lost);
}

void RoundSeat::followTick()
{
    if (!live_.isFollowing()) {
        endFollowing();
        return;
    }
    QString error;
    const std::optional<store::LiveClaim> claim = seats_.liveRound(&error);
    if (!error.isEmpty()) {
        database_.reconnectIfLost();
        return;
    }
    if (!claim || claim->seat == seats_.seatName()) {
        // The net ended: its round stays on the sheet as a stored round.
        live_.stopFollowing();
        endFollowing();
        return;
    }
    if (claim->roundId != live_.followedId())
        live_.follow(claim->roundId);
    else
        live_.refreshFollowed();
    setFollowLine(followLineFor(*claim));
    if (claim->silentSeconds < store::Seats::StaleSeconds)
        askedFor_ = -1;   // alive again: a later silence is asked about anew
    else if (askedFor_ != claim->roundId)
        askToTakeOver(*claim);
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
        heartbeatTimer_->start();
        endFollowing();
        live_.takeOver(claim.roundId);
        return;
    }
    if (live_.isFollowing())
        followTimer_->start();
}

void RoundSeat::release()
{
    followTimer_->stop();
    heartbeatTimer_->stop();
    if (held_ >= 0 && seats_.release(held_))
        held_ = -1;
}

void RoundSeat::modeChanged()
{
    // A net of this seat's own ends following.
    if (!live_.isFollowing() && followTimer_->isActive())
        endFollowing();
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
