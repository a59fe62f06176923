/*
 * Turns an Access database into a new SQLite database. The importing entry points check names and
 * file kinds first; then stage() reads and checks the tables and has writeDatabase() fill a
 * temporary file beside the destination. Staged carries back either a reason for refusal or the
 * row counts for the report. Only after staging has succeeded does the new file get its final
 * name, by a link or a rename, and which of these is used decides whether an existing name is
 * replaced.
 */
#include "store/accessimport.h"

#include "platform/regularfile.h"
#include "platform/services.h"
#include "store/accessreader.h"
#include "store/database.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace store {

namespace {

struct TableLayout {
    QString name;
    QStringList columns;
};

// The order matters: stage() asks the reader for the names in this order, so read.tables.at(t)
// belongs to layout t, and counts[0], [1] and [2] stand for ronde, qrz and notes.
QList<TableLayout> tableLayouts()
{
    return {{RondeTable, rondeColumns()}, {QrzTable, qrzColumns()}, {NotesTable, notesColumns()}};
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

bool somethingAt(const QString &path)
{
    // exists() follows a symbolic link, so a link to a missing target reads as absent; isSymLink()
    // catches it, and such a name counts as taken too.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The temporary file sits in the destination's own folder, because a hard link or a plain rename
// works only within one file system. For netvoerderbase.mdb the name is netvoerderbase-import.tmp.
QString tempPathFor(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-import.tmp");
}

void removeDatabaseFiles(const QString &path)
{
    // SQLite keeps its log, shared memory and rollback journal beside the database under these
    // suffixes. A leftover log could be applied to a later database of the same name. Missing
    // files are passed over.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// A yes/no column reads as "1" or "0"; older files may hold numbers or words.
bool isYes(const QString &value)
{
    const QString text = value.trimmed();
    bool isNumber = false;
    // A number decides by itself: "-1" and "1" are yes, "0" and "0.0" are no. Other text goes to
    // the word list, and what is not found there counts as no.
    const double number = text.toDouble(&isNumber);
    if (isNumber)
        return number != 0;
    for (const char *word : {"true", "waar", "ja", "yes"})
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString counted(int n, const char *one, const char *more)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : more));
}

// What the Access file held, written into a new database under a temporary name.
struct Staged {
    bool ok = false;
    QString readReason;   // why the Access file cannot be taken over
    QString writeError;   // why the new database could not be written
    int counts[3] = {0, 0, 0};
    QStringList missingTables;
};

QString writeDatabase(const AccessReadResult &read, const QString &path, Staged &staged, int total,
                      const ImportProgress &progress)
{
    QString error;
    std::unique_ptr<Database> database = Database::open(path, &error);
    if (!database)
        return error;
    QSqlDatabase &sql = database->sql();
    if (!sql.transaction())
        return sql.lastError().text();

    const QList<TableLayout> layouts = tableLayouts();
    // Reading has already reported its rows, so writing counts on from there against twice the
    // total. With 500 rows, reading ends at 500 of 1000 and writing runs from 501 to 1000.
    int done = total;
    {
        // This block ends the query before database.reset() below; a statement still alive could
        // keep the connection from closing fully.
        QSqlQuery query(sql);
        auto failed = [&]() {
            error = query.lastError().text();
            query.finish();
            sql.rollback();
            return error;
        };
        for (int t = 0; t < layouts.size(); ++t) {
            const TableLayout &layout = layouts.at(t);
            const AccessTable &table = read.tables.at(t);
            // A new file starts with one empty notes row; the file's own rows replace it.
            if (layout.name == NotesTable && !table.rows.isEmpty()
                && !query.exec(QStringLiteral("DELETE FROM notes")))
                return failed();

            // source maps each program column to its position in the file, or -1 when the file
            // lacks it. With program columns a, b, c and file columns C, A it becomes 1, -1, 0.
            // File columns the program does not have are never looked up, so their values are not
            // written.
            QVector<int> source;
            QStringList quoted;
            QStringList marks;
            for (const QString &column : layout.columns) {
                int found = -1;
                for (int i = 0; i < table.columns.size() && found < 0; ++i)
                    if (table.columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
                        found = i;
                source << found;
                quoted << QStringLiteral("\"%1\"").arg(column);
                marks << QStringLiteral("?");
            }
            if (!query.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                   .arg(layout.name, quoted.join(QStringLiteral(", ")),
                                        marks.join(QStringLiteral(", ")))))
                return failed();
            for (const QStringList &row : table.rows) {
                for (int c = 0; c < layout.columns.size(); ++c) {
                    // A column the file lacks gives a null text, as does a row that is too short.
                    // It is bound below as 0 for a "luis" column and otherwise as empty text,
                    // because a null QString would be stored as SQL NULL.
                    const QString value = source.at(c) < 0 ? QString() : row.value(source.at(c));
                    if (layout.name == RondeTable && layout.columns.at(c).startsWith(QLatin1String("luis")))
                        query.bindValue(c, isYes(value) ? 1 : 0);
                    else
                        query.bindValue(c, value.isNull() ? QStringLiteral("") : value);
                }
                if (!query.exec())
                    return failed();
                if (progress)
                    progress(++done, 2 * total);
            }
            staged.counts[t] = int(table.rows.size());
        }
        if (!sql.commit())
            return sql.lastError().text();
        // Everything into the main file: it is renamed without its log.
        if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
            return query.lastError().text();
    }
    database.reset();
    // Closing the last connection normally makes SQLite delete its log. A log still there may hold
    // rows that the main file lacks, and the later rename moves the main file alone, so this
    // counts as a failed write.
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        return QStringLiteral("de database werd niet volledig weggeschreven");
    return QString();
}

// Column names are stored once, in the table's description, with nothing to
// check them against; an overwritten byte there renames a column. A name twice,
// or a name the program does not know in a table that lacks one it does, is
// such damage: taking the file over would empty or swap a whole column.
QString columnNameFault(const AccessTable &table, const TableLayout &layout)
{
    QSet<QString> seen;
    QStringList unknown;
    for (const QString &column : table.columns) {
        const QString key = column.toLower();
        if (seen.contains(key))
            return QStringLiteral("kolom %1 komt twee keer voor in tabel %2").arg(column, table.name);
        seen.insert(key);
        if (key != QLatin1String("id") && !layout.columns.contains(column, Qt::CaseInsensitive))
            unknown << column;
    }
    QStringList missing;
    for (const QString &column : layout.columns)
        if (!seen.contains(column.toLower()))
            missing << column;
    // Both lists must be filled to refuse. A column read as "nabm" where the program has "naam"
    // puts one name in each. An extra column alone is ignored, and a missing one alone is filled
    // in by writeDatabase().
    if (!table.present || unknown.isEmpty() || missing.isEmpty())
        return QString();
    return QStringLiteral("de kolommen van tabel %1 kloppen niet: %2 ontbreekt en %3 is onbekend")
        .arg(table.name, missing.join(QStringLiteral(", ")), unknown.join(QStringLiteral(", ")));
}

// Reads the Access file and writes its tables into a new database at tempPath.
Staged stage(const QString &accessPath, const QString &tempPath, const ImportProgress &progress)
{
    Staged staged;
    const QList<TableLayout> layouts = tableLayouts();
    QStringList names;
    for (const TableLayout &layout : layouts)
        names << layout.name;

    // The reader's rows are the first half of the work, hence the doubled total; a total of 0,
    // meaning not yet known, stays 0.
    const AccessReadResult read = readAccessTables(accessPath, names, [&](int done, int total) {
        if (progress)
            progress(done, 2 * total);
    });
    if (!read.ok) {
        staged.readReason = read.reason;
        return staged;
    }
    int total = 0;
    for (int t = 0; t < read.tables.size(); ++t) {
        const AccessTable &table = read.tables.at(t);
        if (!table.present)
            staged.missingTables << table.name;
        total += int(table.rows.size());
        staged.readReason = columnNameFault(table, layouts.at(t));
        if (!staged.readReason.isEmpty())
            return staged;
    }
    // One or two missing tables are accepted and start empty; with all three missing the file is
    // taken for something else.
    if (staged.missingTables.size() == layouts.size()) {
        staged.readReason = QStringLiteral("het bevat geen van de tabellen ronde, qrz en notes, "
                                           "dus het is geen database van Netvoerder");
        return staged;
    }

    // An interrupted earlier import may have left files under this name; the new database must not
    // start from their contents.
    removeDatabaseFiles(tempPath);
    staged.writeError = writeDatabase(read, tempPath, staged, total, progress);
    if (!staged.writeError.isEmpty()) {
        removeDatabaseFiles(tempPath);
        return staged;
    }
    staged.ok = true;
    return staged;
}

// Meant for a Staged that is not ok. A filled readReason comes first; without one the failure was
// in writing, so writeError is shown.
QString refusal(const QString &accessPath, const Staged &staged)
{
    if (!staged.readReason.isEmpty())
        return QStringLiteral("Het Access-bestand %1 kan niet overgenomen worden: %2.\n\n"
                              "Er is niets gewijzigd; het bestand staat nog op zijn plaats.")
            .arg(shown(accessPath), staged.readReason);
    return QStringLiteral("Het Access-bestand %1 kon niet overgenomen worden, want de nieuwe database "
                          "kon niet geschreven worden:\n%2\n\n"
                          "Er is niets gewijzigd; het Access-bestand staat nog op zijn plaats.")
        .arg(shown(accessPath), staged.writeError);
}

QString takenOver(const Staged &staged)
{
    QString text = QStringLiteral("De Access-database is overgenomen: %1, %2 en %3.")
                       .arg(counted(staged.counts[0], "ronde", "rondes"),
                            counted(staged.counts[1], "station", "stations"),
                            counted(staged.counts[2], "rij notities", "rijen notities"));
    for (const QString &table : staged.missingTables)
        text += QStringLiteral("\nHet Access-bestand had geen tabel %1; die begint leeg.").arg(table);
    return text;
}

void fillCounts(ImportReport &report, const Staged &staged)
{
    report.rounds = staged.counts[0];
    report.stations = staged.counts[1];
    report.notesRows = staged.counts[2];
}

// Gives the Access file a second name that says what it is, without touching
// its bytes: a hard link, or an exact copy where links are not possible.
QString keepOriginal(const QString &databasePath, const QString &folder)
{
    const QString date = platform::clock().localNow().date().toString(QStringLiteral("yyyy-MM-dd"));
    const QByteArray source = QFile::encodeName(databasePath);
    // The first try has no number, the next ones end in -2, -3 and so on up to -999. When all are
    // taken the result is empty, which the caller treats as a failure.
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = QStringLiteral("%1/netvoerderbase-access-%2%3.mdb")
                                      .arg(folder, date, n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        if (somethingAt(candidate))
            continue;
        // A link adds a name for the same data, so the bytes stay reachable under it when the old
        // name is later given to the new database.
        if (::link(source.constData(), QFile::encodeName(candidate).constData()) == 0)
            return candidate;
        // The name appeared after the check above, so the next number is tried; after another
        // error a copy is made instead.
        if (errno == EEXIST)
            continue;
        if (!QFile::copy(databasePath, candidate))
            return QString();
        QFile copy(candidate);
        // A copy counts only when its size equals the source's. It is opened because setFileTime()
        // needs an open file; if either fails the copy is removed.
        if (copy.size() != QFileInfo(databasePath).size() || !copy.open(QIODevice::ReadWrite)) {
            copy.remove();
            return QString();
        }
        copy.setFileTime(QFileInfo(databasePath).lastModified(), QFileDevice::FileModificationTime);
        return candidate;
    }
    return QString();
}

} // namespace

bool accessImportNeeded(const QString &folder)
{
    return probeDatabaseFile(QDir(folder).filePath(DatabaseFileName)) == FileKind::Access;
}

ImportReport importAccessDatabase(const QString &accessPath, const QString &targetSqlitePath,
                                  const ImportProgress &progress)
{
    ImportReport report;
    if (somethingAt(targetSqlitePath)) {
        report.message = QStringLiteral("Er staat al een bestand %1; Netvoerder overschrijft het niet. "
                                        "Het Access-bestand %2 is niet overgenomen.")
                             .arg(shown(targetSqlitePath), shown(accessPath));
        return report;
    }
    if (const QString notRegular = platform::notRegularFileMessage(accessPath); !notRegular.isEmpty()) {
        report.message = notRegular;
        return report;
    }
    switch (probeDatabaseFile(accessPath)) {
    case FileKind::Access:
        break;
    case FileKind::Missing:
        report.message = QStringLiteral("Het bestand %1 bestaat niet; er is niets overgenomen.").arg(shown(accessPath));
        return report;
    default:
        report.message = QStringLiteral("Het bestand %1 is geen Access-database; er is niets overgenomen.")
                             .arg(shown(accessPath));
        return report;
    }

    const QString tempPath = tempPathFor(targetSqlitePath);
    const Staged staged = stage(accessPath, tempPath, progress);
    if (!staged.ok) {
        report.message = refusal(accessPath, staged);
        return report;
    }

    // Linking refuses an existing name, so a file that appeared meanwhile is never overwritten.
    const QByteArray temp = QFile::encodeName(tempPath);
    // link() followed by removing the temporary name acts as a rename that cannot replace
    // anything. After EEXIST the fallback is not tried, and the import ends as not placed.
    bool placed = ::link(temp.constData(), QFile::encodeName(targetSqlitePath).constData()) == 0;
    if (placed)
        QFile::remove(tempPath);
    else if (errno != EEXIST)
        placed = QFile::rename(tempPath, targetSqlitePath);   // refuses an existing name too
    if (!placed) {
        removeDatabaseFiles(tempPath);
        report.message = QStringLiteral("De nieuwe database kon niet als %1 opgeslagen worden; het Access-bestand "
                                        "%2 is niet overgenomen en niet gewijzigd.")
                             .arg(shown(targetSqlitePath), shown(accessPath));
        return report;
    }

    report.ok = true;
    fillCounts(report, staged);
    report.keptOriginalPath = QFileInfo(accessPath).absoluteFilePath();
    report.databasePath = QFileInfo(targetSqlitePath).absoluteFilePath();
    report.message = takenOver(staged)
        + QStringLiteral("\nHet Access-bestand %1 is niet gewijzigd.\nDe nieuwe database is %2.")
              .arg(shown(accessPath), shown(targetSqlitePath));
    return report;
}

// Source and destination share one name here, so the target check of importAccessDatabase() cannot
// apply. The order is fixed: write the temporary database, keep the Access file under a second
// name, then replace the old name.
ImportReport importAccessInProgramFolder(const QString &folder, const ImportProgress &progress)
{
    ImportReport report;
    const QString absoluteFolder = QFileInfo(folder).absoluteFilePath();
    const QString databasePath = QDir(absoluteFolder).filePath(DatabaseFileName);
    if (probeDatabaseFile(databasePath) != FileKind::Access) {
        report.message = QStringLiteral("Het bestand %1 is geen Access-database; er is niets overgenomen.")
                             .arg(shown(databasePath));
        return report;
    }

    const QString tempPath = tempPathFor(databasePath);
    const Staged staged = stage(databasePath, tempPath, progress);
    if (!staged.ok) {
        report.message = refusal(databasePath, staged);
        return report;
    }

    // The Access file gets its second name first; renaming the new database
    // over the old name then swaps the two in one step, so an interruption
    // at any point leaves a usable netvoerderbase.mdb.
    const QString kept = keepOriginal(databasePath, absoluteFolder);
    if (kept.isEmpty()) {
        removeDatabaseFiles(tempPath);
        report.message = QStringLiteral("Het Access-bestand %1 kon niet onder een nieuwe naam bewaard worden, "
                                        "dus het is niet overgenomen. Er is niets gewijzigd.")
                             .arg(shown(databasePath));
        return report;
    }
    // std::rename() replaces an existing name on POSIX systems, which is needed here;
    // QFile::rename() would refuse it.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(databasePath).constData()) != 0) {
        // The Access file still has its own name at this point, so dropping the second name loses
        // no data.
        QFile::remove(kept);
        removeDatabaseFiles(tempPath);
        report.message = QStringLiteral("De nieuwe database kon niet als %1 opgeslagen worden, dus het "
                                        "Access-bestand is niet overgenomen. Er is niets gewijzigd.")
                             .arg(shown(databasePath));
        return report;
    }

    report.ok = true;
    fillCounts(report, staged);
    report.keptOriginalPath = kept;
    report.databasePath = databasePath;
    report.message = takenOver(staged)
        + QStringLiteral("\nHet oorspronkelijke Access-bestand is niet gewijzigd en staat nu in:\n%1")
              .arg(shown(kept));
    return report;
}

ImportReport importAccessFileOption(const QString &accessFile, const QString &folder,
                                    const ImportProgress &progress)
{
    const QString databasePath = QDir(QFileInfo(folder).absoluteFilePath()).filePath(DatabaseFileName);
    // importAccessDatabase() would refuse this too; checking here allows a message that names the
    // folder, and a hint when the file in the way is itself an Access file.
    if (somethingAt(databasePath)) {
        ImportReport report;
        report.message = QStringLiteral("In de map %1 staat al een database (%2); Netvoerder overschrijft die niet. "
                                        "Het bestand %3 is niet overgenomen.")
                             .arg(shown(folder), DatabaseFileName, shown(accessFile));
        if (probeDatabaseFile(databasePath) == FileKind::Access)
            report.message += QStringLiteral("\nDe database in de map is zelf een Access-bestand: start Netvoerder "
                                             "zonder --importeer, dan wordt die overgenomen.");
        return report;
    }
    return importAccessDatabase(accessFile, databasePath, progress);
}

} // namespace store
