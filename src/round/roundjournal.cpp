#include "round/roundjournal.h"

#include "platform/checkedfile.h"
#include "store/recordset.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace ronde {

RoundJournal::RoundJournal(const QString &folder, QString server)
    : path_(QDir(folder).filePath(FileName)), server_(std::move(server))
{
}

bool RoundJournal::keep(qint64 roundId, const QHash<QString, QVariant> &values)
{
    QJsonObject columns;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        columns.insert(it.key(), QJsonValue::fromVariant(it.value()));
    const QJsonObject root{{QStringLiteral("server"), server_},
                           {QStringLiteral("ronde"), QString::number(roundId)},
                           {QStringLiteral("waarden"), columns}};
    // Written aside and renamed: a crash or a full disk mid-write leaves the
    // last complete state, never half of one.
    if (!platform::writeFileWhole(path_, QJsonDocument(root).toJson(QJsonDocument::Compact), &lastError_))
        return false;
    lastError_.clear();
    return true;
}

void RoundJournal::forget()
{
    QFile::remove(path_);
}

std::optional<RoundJournal::Entry> RoundJournal::pending() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.value(QStringLiteral("server")).toString() != server_)
        return std::nullopt;
    bool ok = false;
    Entry entry;
    entry.roundId = root.value(QStringLiteral("ronde")).toString().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QJsonObject columns = root.value(QStringLiteral("waarden")).toObject();
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
        entry.values.insert(it.key(), it.value().toVariant());
    return entry;
}

bool writeKeptRound(RoundJournal &journal, store::Database &database, QString *error)
{
    const std::optional<RoundJournal::Entry> kept = journal.pending();
    if (!kept)
        return true;
    store::RecordSet rounds(database, store::RondeTable, store::rondeColumns());
    auto failed = [&] {
        if (error)
            *error = rounds.lastError();
        return false;
    };
    if (!rounds.open())
        return failed();
    const int position = rounds.positionOf(kept->roundId);
    if (position >= 0) {
        if (!rounds.moveTo(position))
            return failed();
    } else if (!rounds.addNew()) {
        // A new round, or one removed on another seat since: stored anew.
        return failed();
    }
    for (auto it = kept->values.cbegin(); it != kept->values.cend(); ++it)
        rounds.setValue(it.key(), it.value());
    if (!rounds.update())
        return failed();
    journal.forget();
    return true;
}

} // namespace ronde
