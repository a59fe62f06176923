/*
 * Keeps one net script in either of two places: row 1 of table draaiboek when the database is a
 * server, otherwise a file in the given folder. Reading and writing both choose by isServer(), so
 * a saved script is found again by a read on the same kind of database.
 */
#include "store/netscriptstore.h"

#include "platform/checkedfile.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace store {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

std::optional<QString> readNetScript(Database &database, const QString &folder, QString *error)
{
    // Cleared first, so that nothing returned with an empty *error means no script was saved yet,
    // while a text in it means the read failed.
    setError(error, QString());
    if (database.isServer()) {
        QSqlQuery query(database.sql());
        if (!query.exec(QStringLiteral("SELECT tekst FROM draaiboek WHERE id = 1"))) {
            setError(error, QStringLiteral("De club-database gaf het draaiboek niet: %1").arg(query.lastError().text()));
            return std::nullopt;
        }
        if (!query.next())
            return std::nullopt;
        return query.value(0).toString();
    }
    const QString path = QDir(folder).filePath(NetScriptFileName);
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // A pipe or a device in its place would never end a read.
    if (!info.isFile() || info.size() > MaxNetScriptSize) {
        setError(error, QStringLiteral("Het bestand %1 is geen draaiboek van Netvoerder.").arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Het draaiboek %1 kan niet worden gelezen.").arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    // The read has the same limit as the check above, which bounds it even if the file grew after
    // its size was taken.
    return QString::fromUtf8(file.read(MaxNetScriptSize));
}

bool writeNetScript(Database &database, const QString &folder, const QString &script, QString *error)
{
    if (database.isServer()) {
        QSqlQuery query(database.sql());
        // The fixed id makes the first save an insert and each later one an update of that same
        // row, the row readNetScript asks for.
        query.prepare(QStringLiteral("INSERT INTO draaiboek (id, tekst) VALUES (1, ?) "
                                     "ON CONFLICT (id) DO UPDATE SET tekst = excluded.tekst"));
        query.addBindValue(script);
        if (!query.exec()) {
            setError(error, QStringLiteral("Het draaiboek is niet in de club-database opgeslagen: %1")
                                .arg(query.lastError().text()));
            return false;
        }
        return true;
    }
    const QString path = QDir(folder).filePath(NetScriptFileName);
    QString reason;
    if (!platform::writeFileWhole(path, script.toUtf8(), &reason)) {
        setError(error, platform::writeFailureMessage(path, reason));
        return false;
    }
    return true;
}

} // namespace store
