// Copies of the Access fixture with single bytes damaged all over the file:
// each copy must either be refused (the original left byte for byte as it
// was, nothing left behind) or be taken over with exactly the data of the
// clean file. The one exception no reader can avoid: Jet files carry no
// checksums, so a byte inside a stored text that turns one character into
// another plausible one ('2' into '3') changes that character and nothing
// else. Anything more (a value emptied or shifted, a row lost, a character
// no user typed) must be refused.

#include "fakeplatform.h"
#include "store/accessimport.h"
#include "store/accessreader.h"
#include "store/database.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace store;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every stored value of the three tables, one line per row, in stored order.
QStringList contentsOf(const QString &sqlitePath)
{
    QString error;
    auto db = Database::open(sqlitePath, &error);
    if (!db)
        return {QStringLiteral("not opened: ") + error};
    QStringList lines;
    const QList<QPair<QString, QStringList>> tables = {
        {RondeTable, rondeColumns()}, {QrzTable, qrzColumns()}, {NotesTable, notesColumns()}};
    for (const auto &[table, columns] : tables) {
        QSqlQuery query(db->sql());
        query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY id").arg(table));
        while (query.next()) {
            QStringList values;
            for (const QString &column : columns)
                values << column + QLatin1Char('=') + query.record().value(column).toString();
            lines << table + QLatin1String(": ") + values.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// The values that differ, as "table row column: expected -> actual".
QString differences(const QStringList &actual, const QStringList &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("%1 rows instead of %2").arg(actual.size()).arg(expected.size());
    QStringList found;
    for (int i = 0; i < expected.size(); ++i) {
        const QStringList a = actual.at(i).split(QLatin1Char('|'));
        const QStringList e = expected.at(i).split(QLatin1Char('|'));
        for (int c = 0; c < qMax(a.size(), e.size()); ++c)
            if (a.value(c) != e.value(c))
                found << QStringLiteral("row %1 %2 -> %3").arg(i).arg(e.value(c).left(60), a.value(c).left(60));
    }
    return found.join(QLatin1String("; "));
}

// Exactly one value differs, in exactly one character.
bool oneCharacterChanged(const QStringList &actual, const QStringList &expected)
{
    if (actual.size() != expected.size())
        return false;
    int changed = 0;
    for (int i = 0; i < expected.size(); ++i) {
        const QString &a = actual.at(i);
        const QString &e = expected.at(i);
        if (a.size() != e.size())
            return false;
        for (qsizetype c = 0; c < a.size(); ++c)
            changed += a.at(c) != e.at(c);
    }
    return changed == 1;
}

struct Damage {
    qint64 offset;
    quint8 mask;   // the byte at offset is XORed with this
};

// A spread over the whole file: every page, at its start, its header fields
// and across its row area, with several bit patterns.
QList<Damage> damages(qint64 fileSize)
{
    QList<Damage> list;
    const QList<quint8> masks = {0xff, 0x01, 0x20, 0x80};
    const QList<qint64> inPage = {0, 2, 4, 8, 12, 14, 16, 24};
    int n = 0;
    for (qint64 page = 0; page * 4096 < fileSize; ++page) {
        for (qint64 at : inPage)
            list << Damage{page * 4096 + at, masks.at(n++ % masks.size())};
        // The row area grows from the page's end.
        for (qint64 at = 4096 - 13; at > 64; at -= 397)
            list << Damage{page * 4096 + at, masks.at(n++ % masks.size())};
    }
    return list;
}

} // namespace

class AccessDamageTest : public QObject {
    Q_OBJECT

    testsupport::FakePlatform platform;

private slots:
    void eachDamagedCopyIsRefusedOrTakenOverWhole()
    {
        const QByteArray clean = readAll(testsupport::fixturePath(QStringLiteral("access2000-netvoerderbase.mdb")));
        QVERIFY(!clean.isEmpty());
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("kopie.mdb"));
        const QString target = dir.filePath(QStringLiteral("nieuw.sqlite"));

        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(clean);
        }
        const ImportReport cleanReport = importAccessDatabase(source, target);
        QVERIFY2(cleanReport.ok, qPrintable(cleanReport.message));
        const QStringList expected = contentsOf(target);
        // A copy that sends the reader round in circles is given up quickly.
        setAccessReadStallTimeout(3000);
        QCOMPARE(expected.size(), 3 + 6 + 2);

        int refused = 0;
        int takenOver = 0;
        int oneCharacter = 0;
        QStringList wrong;
        for (const Damage &damage : damages(clean.size())) {
            QByteArray bytes = clean;
            bytes[damage.offset] = char(quint8(bytes[damage.offset]) ^ damage.mask);
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(target + suffix);
            {
                QFile file(source);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(bytes);
            }
            const ImportReport report = importAccessDatabase(source, target);
            const QString where = QStringLiteral("byte %1 ^ 0x%2").arg(damage.offset).arg(damage.mask, 2, 16, QLatin1Char('0'));
            QCOMPARE(readAll(source), bytes);   // only ever read
            if (!report.ok) {
                ++refused;
                if (report.message.contains(QLatin1String("overgenomen:")) || QFile::exists(target))
                    wrong << where + QLatin1String(": refused, but ") + report.message;
                continue;
            }
            ++takenOver;
            const QStringList actual = contentsOf(target);
            if (actual != expected && oneCharacterChanged(actual, expected)) {
                ++oneCharacter;
            } else if (actual != expected) {
                wrong << where + QLatin1String(": taken over with other data: ") + differences(actual, expected);
                qInfo("%s", qPrintable(wrong.last()));
            }
        }
        qInfo("%d damaged copies: %d refused, %d taken over unchanged, %d with one character of a text changed",
              refused + takenOver, refused, takenOver - oneCharacter - int(wrong.size()), oneCharacter);
        QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + QLatin1String(" wrong:\n")
                                             + wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(AccessDamageTest)
#include "test_accessdamage.moc"
