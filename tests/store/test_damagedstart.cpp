// A damaged file is told before a net is trusted to it: at every start the
// tables a net needs are read down to their first rows; after an unclean
// end every page is read beside the window, and damage found there stops
// all writing.

#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"
#include "store/wholefilecheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace store;

namespace {

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A file of the program with two rounds (check-in times and radio facts
// with them) and some stations, closed cleanly; the root page of each
// table and index by name.
QHash<QString, int> makeDatabase(const QString &path, int stations)
{
    QHash<QString, int> roots;
    QString error;
    auto db = Database::open(path, &error);
    if (!db) {
        qWarning() << error;
        return roots;
    }
    RecordSet rounds(*db, RondeTable, rondeColumns());
    rounds.open();
    for (const char *call : {"PI4NET", "PI4ZLD"}) {
        rounds.addNew();
        rounds.setValue(QStringLiteral("rondecall"), QString::fromLatin1(call));
        rounds.update();
    }
    QSqlQuery query(db->sql());
    db->sql().transaction();
    query.prepare(QStringLiteral("INSERT INTO qrz (call, naam, qth) VALUES (?, ?, ?)"));
    for (int i = 0; i < stations; ++i) {
        query.addBindValue(QStringLiteral("PA%1ABC").arg(i));
        query.addBindValue(QStringLiteral("Station %1").arg(i));
        query.addBindValue(QStringLiteral("Plaats %1").arg(i % 50));
        query.exec();
    }
    query.exec(QStringLiteral("INSERT INTO aanmelding (ronde_id, slot, call, utc) SELECT id, 1, 'PA0ABC', "
                              "'2026-12-01T19:00:00Z' FROM ronde"));
    query.exec(QStringLiteral("INSERT INTO rondegegevens (ronde_id, frequentie) SELECT id, '145.275' FROM ronde"));
    db->sql().commit();
    query.exec(QStringLiteral("SELECT name, rootpage FROM sqlite_master WHERE rootpage > 0"));
    while (query.next())
        roots.insert(query.value(0).toString(), query.value(1).toInt());
    return roots;
}

void spoilPage(const QString &path, int page)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(qint64(page - 1) * 4096));
    QByteArray junk(4096, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 37 + 11) & 0xff);
    file.write(junk);
}

} // namespace

class DamagedStartTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString dbPath() const { return dir.filePath(DatabaseFileName); }

private slots:
    void init()
    {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(dbPath() + suffix);
    }

    void aDamagedFirstPageOfAnyTableIsRefusedAtEveryStart_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("named");
        QTest::newRow("rounds") << "ronde" << "tabel ronde";
        QTest::newRow("check-in times") << "aanmelding" << "tabel aanmelding";
        QTest::newRow("check-in key") << "sqlite_autoindex_aanmelding_1" << "index sqlite_autoindex_aanmelding_1";
        QTest::newRow("radio facts") << "rondegegevens" << "tabel rondegegevens";
        QTest::newRow("notes") << "notes" << "tabel notes";
        QTest::newRow("directory") << "qrz" << "tabel qrz";
        QTest::newRow("call index") << "qrz_call_nocase" << "index qrz_call_nocase";
        QTest::newRow("search index") << "qrz_search_data" << "tabel qrz_search_data";
        QTest::newRow("search index terms") << "qrz_search_idx" << "tabel qrz_search_idx";
    }

    void aDamagedFirstPageOfAnyTableIsRefusedAtEveryStart()
    {
        QFETCH(QString, tree);
        QFETCH(QString, named);
        const QHash<QString, int> roots = makeDatabase(dbPath(), 2000);
        QVERIFY2(roots.contains(tree), qPrintable(tree));
        spoilPage(dbPath(), roots.value(tree));
        const QByteArray before = hashOf(dbPath());
        QString error;
        QVERIFY(!Database::open(dbPath(), &error));
        QCOMPARE(error, QStringLiteral("De database is beschadigd en is niet gewijzigd: %1\n\nReden: "
                                       "database disk image is malformed (%2)")
                            .arg(QDir::toNativeSeparators(dbPath()), named));
        QCOMPARE(hashOf(dbPath()), before);
    }

    void aSoundFileOpensAndItsWholeFileCheckFindsNothing()
    {
        makeDatabase(dbPath(), 2000);
        QString error;
        auto db = Database::open(dbPath(), &error);
        QVERIFY2(db, qPrintable(error));
        WholeFileCheck check(dbPath());
        QSignalSpy finished(&check, &WholeFileCheck::finished);
        check.start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toString(), QString());
        RecordSet rounds(*db, RondeTable, rondeColumns());
        rounds.open();
        rounds.setValue(QStringLiteral("netvoerder"), QStringLiteral("Jan"));
        QVERIFY(rounds.update());
    }

    void damageFoundBesideTheWindowStopsEveryWrite()
    {
        // A directory page deep inside the file: the start does not read it.
        const QHash<QString, int> roots = makeDatabase(dbPath(), 2000);
        const qint64 pages = QFileInfo(dbPath()).size() / 4096;
        QList<int> rootPages = roots.values();
        int inner = int(pages / 2);
        while (rootPages.contains(inner))
            ++inner;
        spoilPage(dbPath(), inner);
        QString error;
        auto db = Database::open(dbPath(), &error);
        QVERIFY2(db, qPrintable(error));
        RecordSet rounds(*db, RondeTable, rondeColumns());
        rounds.open();
        RecordSet stations(*db, QrzTable, qrzColumns());
        stations.open();

        WholeFileCheck check(dbPath());
        QSignalSpy finished(&check, &WholeFileCheck::finished);
        check.start();
        QVERIFY(finished.wait(10000));
        const QString fault = finished.first().first().toString();
        QVERIFY2(!fault.isEmpty(), "the damaged page went unnoticed");
        QCOMPARE(damagedFileFoundText(dbPath(), fault),
                 QStringLiteral("De database is beschadigd: %1\n\nReden: %2\n\nNetvoerder schrijft vanaf nu niets meer "
                                "in dit bestand. De ronde op het scherm blijft staan: druk hem af of schrijf hem over "
                                "voordat je het programma sluit. Zet daarna een goede kopie van de database terug.")
                     .arg(QDir::toNativeSeparators(dbPath()), fault));

        db->refuseWrites(damagedWritesRefusedText());
        const QByteArray before = hashOf(dbPath());
        // The round keeps its change on screen; nothing reaches the file.
        rounds.setValue(QStringLiteral("netvoerder"), QStringLiteral("Jan"));
        QVERIFY(!rounds.update());
        QCOMPARE(rounds.lastError(), damagedWritesRefusedText());
        QVERIFY(rounds.isDirty());
        QCOMPARE(rounds.text(QStringLiteral("netvoerder")), QStringLiteral("Jan"));
        QVERIFY(!rounds.addNew());
        stations.setValue(QStringLiteral("naam"), QStringLiteral("Piet"));
        QVERIFY(!stations.update());
        QSqlQuery query(db->sql());
        QVERIFY(!query.exec(QStringLiteral("DELETE FROM aanmelding")));
        QVERIFY(!query.exec(QStringLiteral("PRAGMA user_version = 9")));
        // Reading still works, so the round can be printed.
        QVERIFY(query.exec(QStringLiteral("SELECT rondecall FROM ronde")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("PI4NET"));
        QCOMPARE(hashOf(dbPath()), before);
        QCOMPARE(QFileInfo(dbPath() + QStringLiteral("-wal")).size(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(DamagedStartTest)
#include "test_damagedstart.moc"
