/*
 * Keeps a round in a JSON file on this computer, so that it can still be written to the club
 * server later. keep(), keepTimes() and keepFacts() update the state in memory and write() puts
 * all of it in the file. writeKeptRounds() renames the journal left by an earlier run and then
 * replays those set aside for this server through writeKeptRound(), which forgets a journal only
 * once its round is stored. Problems come back as text for the user, empty when there is nothing
 * to tell.
 */
#include "round/roundjournal.h"

#include "platform/checkedfile.h"
#include "platform/regularfile.h"
#include "platform/services.h"
#include "store/clubfailure.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QDir>
#include <QSqlError>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ronde {

namespace {

// Thirty slots of a round with their texts stay far below this.
constexpr qint64 JournalCap = 4 * 1024 * 1024;
// The prefix decides what happens to a file later: writeKeptAside() lists only names starting with
// this one, so a journal under the unreadable prefix is left alone.
const QString KeptAsidePrefix = QStringLiteral("rondejournaal-bewaard-");
const QString UnreadablePrefix = QStringLiteral("rondejournaal-onleesbaar-");

// Callers must check *readable before using the object, which can also come back when the flag is
// false. Server, round number and values must be there with the right type, while times and facts
// may be missing.
QJsonObject readRoot(const QString &path, bool *readable)
{
    *readable = false;
    // A FIFO or a device in its place is not read; a journal is small.
    platform::ReadOutcome outcome;
    const QByteArray bytes = platform::readRegularFile(path, JournalCap, &outcome);
    if (outcome != platform::ReadOutcome::Read)
        return {};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    const QJsonObject root = document.object();
    bool idOk = false;
    root.value(QStringLiteral("ronde")).toString().toLongLong(&idOk);
    *readable = parseError.error == QJsonParseError::NoError && document.isObject()
                && root.value(QStringLiteral("server")).isString() && idOk
                && root.value(QStringLiteral("waarden")).isObject();
    return root;
}

// A name of its own in the folder for a journal kept aside.
QString asideName(const QString &folder, const QString &prefix)
{
    const QString stamp = platform::clock().localNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = prefix + stamp;
    // A second file within the same second gets "-2", the next "-3", so a rename does not run into
    // an existing name.
    for (int n = 2; QFile::exists(QDir(folder).filePath(name)); ++n)
        name = prefix + stamp + QStringLiteral("-%1").arg(n);
    return name;
}

// "PA3JAN Jan, dinsdag 3 maart 2026, 3 aanmeldingen: PA3JAN, PD0AAA, PD0BBB"
QString contentsOf(const RoundJournal::Entry &entry)
{
    QStringList calls;
    for (int slot = 1; slot <= 30; ++slot) {
        const QString call = entry.values.value(QStringLiteral("call%1").arg(slot)).toString().trimmed();
        if (!call.isEmpty())
            calls << call;
    }
    const QString controller = (entry.values.value(QStringLiteral("rondecall")).toString().trimmed() + QLatin1Char(' ')
                                + entry.values.value(QStringLiteral("netvoerder")).toString().trimmed())
                                   .trimmed();
    QStringList parts;
    parts << (controller.isEmpty() ? QStringLiteral("netvoerder onbekend") : QStringLiteral("netvoerder ") + controller);
    const QString date = entry.values.value(QStringLiteral("datum")).toString().trimmed();
    if (!date.isEmpty())
        parts << date;
    parts << (calls.isEmpty() ? QStringLiteral("geen aanmeldingen")
                              : QStringLiteral("%1 aanmelding(en): %2").arg(calls.size()).arg(calls.join(QStringLiteral(", "))));
    return parts.join(QStringLiteral(", "));
}

} // namespace

RoundJournal::RoundJournal(const QString &folder, QString server, const QString &file)
    : path_(QDir(folder).filePath(file)), server_(std::move(server))
{
}

// Needs kept_ to be set: keep() sets it first, and keepTimes() and keepFacts() skip the call
// without it. The whole file is made anew each time from kept_, times_ and facts_.
bool RoundJournal::write()
{
    QJsonObject columns;
    for (auto it = kept_->values.cbegin(); it != kept_->values.cend(); ++it)
        columns.insert(it.key(), QJsonValue::fromVariant(it.value()));
    QJsonArray times;
    // Slots count from 1 in the file and from 0 in memory: slotIndex 0 is written as 1, and
    // pending() takes the 1 off again.
    for (const store::CheckInTime &t : times_)
        times.append(QJsonObject{{QStringLiteral("slot"), t.slotIndex + 1},
                                 {QStringLiteral("call"), t.call},
                                 {QStringLiteral("utc"), t.utc.toUTC().toString(Qt::ISODate)}});
    // The round number goes in as text, since a JSON number read as a double is exact for whole
    // numbers only up to 2^53.
    QJsonObject root{{QStringLiteral("server"), server_},
                     {QStringLiteral("ronde"), QString::number(kept_->roundId)},
                     {QStringLiteral("waarden"), columns},
                     {QStringLiteral("aanmeldtijden"), times}};
    if (facts_)
        root.insert(QStringLiteral("gegevens"),
                    QJsonObject{{QStringLiteral("frequentie"), facts_->frequency},
                                {QStringLiteral("eenheid"), facts_->unit},
                                {QStringLiteral("band"), facts_->band},
                                {QStringLiteral("mode"), facts_->mode},
                                {QStringLiteral("begin"), facts_->startUtc.isValid()
                                                              ? facts_->startUtc.toUTC().toString(Qt::ISODate)
                                                              : QString()}});
    // Written aside and renamed: a crash or a full disk mid-write leaves the
    // last complete state, never half of one.
    if (!platform::writeFileWhole(path_, QJsonDocument(root).toJson(QJsonDocument::Compact), &lastError_))
        return false;
    lastError_.clear();
    return true;
}

bool RoundJournal::keep(qint64 roundId, const QHash<QString, QVariant> &values)
{
    // The empty times and facts of this entry are not what gets written; write() takes them from
    // times_ and facts_, which new values leave as they were.
    kept_ = Entry{roundId, values, {}, std::nullopt};
    return write();
}

bool RoundJournal::keepTimes(const QVector<store::CheckInTime> &times)
{
    times_ = times;
    // Nothing kept yet: the times go with the next change kept.
    return !kept_ || write();
}

bool RoundJournal::keepFacts(const store::RoundFacts &facts)
{
    if (facts_ && facts_->frequency == facts.frequency && facts_->unit == facts.unit && facts_->band == facts.band
        && facts_->mode == facts.mode && facts_->startUtc == facts.startUtc)
        return true;
    facts_ = facts;
    // Nothing kept yet: the facts go with the next change kept.
    return !kept_ || write();
}

// Clears the memory as well as the file, or the next keepTimes() would write the forgotten round
// back.
void RoundJournal::forget()
{
    kept_.reset();
    times_.clear();
    facts_.reset();
    QFile::remove(path_);
}

// Reads the file and not kept_, so a journal object made just now sees what an earlier run left.
// Nothing is returned for an absent file, a damaged one or one of another server; isDamaged() and
// isOtherServers() tell the last two apart.
std::optional<RoundJournal::Entry> RoundJournal::pending() const
{
    bool readable = false;
    const QJsonObject root = readRoot(path_, &readable);
    if (!readable || root.value(QStringLiteral("server")).toString() != server_)
        return std::nullopt;
    Entry entry;
    entry.roundId = root.value(QStringLiteral("ronde")).toString().toLongLong();
    const QJsonObject columns = root.value(QStringLiteral("waarden")).toObject();
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
        entry.values.insert(it.key(), it.value().toVariant());
    for (const QJsonValue &value : root.value(QStringLiteral("aanmeldtijden")).toArray()) {
        const QJsonObject time = value.toObject();
        const QDateTime utc = QDateTime::fromString(time.value(QStringLiteral("utc")).toString(), Qt::ISODate);
        const int slot = time.value(QStringLiteral("slot")).toInt();
        // An entry with an unreadable time or a slot outside 1 to 30 is dropped without failing
        // the rest. A missing slot reads as 0 and goes the same way; slot 3 becomes index 2.
        if (utc.isValid() && slot >= 1 && slot <= 30)
            entry.times.append({slot - 1, time.value(QStringLiteral("call")).toString(), utc.toUTC()});
    }
    if (root.value(QStringLiteral("gegevens")).isObject()) {
        const QJsonObject facts = root.value(QStringLiteral("gegevens")).toObject();
        store::RoundFacts kept{facts.value(QStringLiteral("frequentie")).toString(),
                               facts.value(QStringLiteral("eenheid")).toString(),
                               facts.value(QStringLiteral("band")).toString(),
                               facts.value(QStringLiteral("mode")).toString(), QDateTime()};
        const QString begin = facts.value(QStringLiteral("begin")).toString();
        if (!begin.isEmpty())
            kept.startUtc = QDateTime::fromString(begin, Qt::ISODate).toUTC();
        entry.facts = kept;
    }
    return entry;
}

bool RoundJournal::isDamaged() const
{
    bool readable = false;
    readRoot(path_, &readable);
    // An absent file is not readable either, so the check for existence keeps a first start from
    // counting as damage.
    return QFile::exists(path_) && !readable;
}

bool RoundJournal::isOtherServers() const
{
    bool readable = false;
    const QJsonObject root = readRoot(path_, &readable);
    return readable && root.value(QStringLiteral("server")).toString() != server_;
}

// Also returns true when the journal holds nothing for this server, so true means that nothing is
// left to write. error may be null.
bool writeKeptRound(RoundJournal &journal, store::Database &database, QString *error)
{
    const std::optional<RoundJournal::Entry> kept = journal.pending();
    if (!kept)
        return true;
    store::RecordSet rounds(database, store::RondeTable, store::rondeColumns());
    // All of it or nothing: a replay cut off halfway must not add the round
    // a second time at the next try.
    const bool inTransaction = database.sql().transaction();
    // Each failure below leaves through here, so an open transaction is rolled back and the
    // journal file stays for the next try.
    auto failed = [&](const QString &reason) {
        if (inTransaction)
            database.sql().rollback();
        if (error)
            *error = reason;
        return false;
    };
    if (!rounds.open())
        return failed(rounds.lastError());
    const int position = rounds.positionOf(kept->roundId);
    if (position >= 0) {
        if (!rounds.moveTo(position))
            return failed(rounds.lastError());
    } else if (!rounds.addNew()) {
        // A new round, or one removed on another seat since: stored anew.
        return failed(rounds.lastError());
    }
    for (auto it = kept->values.cbegin(); it != kept->values.cend(); ++it)
        rounds.setValue(it.key(), it.value());
    if (!rounds.update())
        return failed(rounds.lastError());
    store::CheckInStore times(database);
    // Uses currentId() and not kept->roundId, because a round stored anew need not get its old
    // number back. The id is asked for after update(), when the record has been written.
    for (const store::CheckInTime &t : kept->times)
        if (!times.record(rounds.currentId(), t.slotIndex, t.call, t.utc))
            return failed(times.lastError());
    if (kept->facts) {
        // A begin the server holds already is the round's real one.
        store::RoundFactsStore factsStore(database);
        store::RoundFacts facts = *kept->facts;
        bool found = false;
        const store::RoundFacts stored = factsStore.forRound(rounds.currentId(), &found);
        if (found && stored.startUtc.isValid())
            facts.startUtc = stored.startUtc;
        if (!factsStore.record(rounds.currentId(), facts))
            return failed(factsStore.lastError());
    }
    // The error text is fetched before failed() runs its rollback, which may put another error in
    // its place.
    if (inTransaction && !database.sql().commit())
        return failed(database.sql().lastError().text());
    // Stays after the commit: forgetting earlier would lose the round if the commit failed.
    journal.forget();
    return true;
}

QString writeKeptRounds(const QString &folder, store::Database &database)
{
    // A braced list is evaluated from left to right: the last journal is set aside first, so that
    // writeKeptAside() finds it among the files and writes it in the same call.
    QStringList told{keepLastJournalAside(folder, database.path()), writeKeptAside(folder, database)};
    told.removeAll(QString());
    return told.join(QStringLiteral("\n\n"));
}

QString keepLastJournalAside(const QString &folder, const QString &server)
{
    const QDir dir(folder);
    QStringList told;

    // The journal of the last run first goes aside when it cannot go to the
    // server now: the next net's journal must never write over it.
    RoundJournal last(folder, server);
    if (last.isDamaged()) {
        const QString aside = asideName(folder, UnreadablePrefix);
        QFile::rename(last.path(), dir.filePath(aside));
        told << QStringLiteral("Het rondejournaal van een vorige keer (%1) is beschadigd en kon niet gelezen worden; "
                               "wat erin staat is niet op de clubserver gezet. Het is bewaard als %2, zodat je "
                               "de aanmeldingen er zelf uit kunt halen.")
                    .arg(QDir::toNativeSeparators(last.path()), QDir::toNativeSeparators(dir.filePath(aside)));
    } else if (last.isOtherServers()) {
        // Kept for another club database: written when that one is used.
        QFile::rename(last.path(), dir.filePath(asideName(folder, KeptAsidePrefix)));
    } else if (last.pending()) {
        // This server's own journal is only renamed here, which frees the usual name for the next
        // net; writing it is left to writeKeptAside().
        QFile::rename(last.path(), dir.filePath(asideName(folder, KeptAsidePrefix)));
    }
    return told.join(QStringLiteral("\n\n"));
}

QString writeKeptAside(const QString &folder, store::Database &database)
{
    const QDir dir(folder);
    QStringList told;
    const QString server = database.path();
    // Sorted by name, and the stamp starts with the year, so rounds set aside earlier are written
    // before later ones.
    QStringList kept = dir.entryList({KeptAsidePrefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    for (const QString &name : kept) {
        RoundJournal journal(folder, server, name);
        const std::optional<RoundJournal::Entry> entry = journal.pending();
        if (!entry)
            continue;   // another club database's
        QString error;
        if (writeKeptRound(journal, database, &error))
            continue;
        const QString reason = store::clubNoticeReason(error);
        // One arg() call fills in all four texts, so a "%2" inside an error message is not taken
        // for a place to fill. The loop then goes on, as one refused round must not hold up the
        // others.
        told << QStringLiteral("Een ronde die op deze computer bewaard was (%1) staat nog niet op de clubserver: %2. "
                               "Ze blijft bewaard in %3; Netvoerder probeert haar bij elke start opnieuw te "
                               "schrijven.\n\nMelding van PostgreSQL: %4")
                    .arg(contentsOf(*entry), reason.isEmpty() ? QStringLiteral("de server weigerde het schrijven") : reason,
                         QDir::toNativeSeparators(journal.path()), store::oneLine(error));
    }
    return told.join(QStringLiteral("\n\n"));
}

} // namespace ronde
