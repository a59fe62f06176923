// What keeps a program folder whole: one running copy per folder, and
// settings files that are replaced only by a complete new version.

#include "app/folderfiles.h"
#include "app/programlock.h"
#include "platform/regularfile.h"
#include "settings/settingsfiles.h"
#include "platform/closerequests.h"
#include "platform/unattendeddialogs.h"
#include "fakeplatform.h"
#include "scratchdisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace app;

namespace {

// A file that cannot be opened reads as empty, so a comparison with earlier content also fails
// when the file has gone, provided that content was not empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden and system entries are included, so that a leftover temporary file or a broken link
// counts as a change. Sorting makes two listings comparable whatever order the folder gives.
QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

} // namespace

// Checks the lock on a program folder, the close signals, the unattended answers and the settings
// files against real files, processes and signals. Most tests put a folder in a given state, let
// the program code act on it, and then compare both the answer or message and what is left on
// disk. The fake platform is shared by all tests and records the messages shown; the tests on full
// and odd files make their own disk or folder.
class ProgramSafetyTest : public QObject {
    Q_OBJECT

    testsupport::FakePlatform platform;

private slots:
    // The recorded messages outlive a test because the platform does. Without this the settings
    // test, which counts messages from zero, would see those of an earlier test.
    void init() { platform.dialogs.clear(); }

    void aSecondCopyOnTheSameFolderIsRefused()
    {
        QTemporaryDir folder;
        ProgramFolderLock first(folder.path());
        QString error;
        QVERIFY(first.acquire(&error));
        QVERIFY(!first.previousRunEndedUncleanly());
        // Taken after the first lock is acquired, so the lock file itself belongs to the state
        // that the refused copy must leave as it is.
        const QStringList before = entries(folder.path());
        const QByteArray lockBefore = readAll(folder.filePath(ProgramLockFileName));

        ProgramFolderLock second(folder.path());
        // Both locks live in the same process, so the number in the file is this process's own.
        // That must not make the second one take the lock for its own or for a stale one.
        QVERIFY(!second.acquire(&error));
        QCOMPARE(error, QStringLiteral("Netvoerder draait al met de programmamap %1 (proces %2 op %3). Gebruik het "
                                       "venster dat al open is: twee keer Netvoerder op dezelfde map zou elkaars "
                                       "rondes en instellingen overschrijven.")
                            .arg(QDir::toNativeSeparators(folder.path()))
                            .arg(QCoreApplication::applicationPid())
                            .arg(QSysInfo::machineHostName()));
        // A refusal leaves no trace: no extra file in the folder and not a byte changed in the
        // lock of the running copy.
        QCOMPARE(entries(folder.path()), before);
        QCOMPARE(readAll(folder.filePath(ProgramLockFileName)), lockBefore);

        // Another folder is another program.
        QTemporaryDir other;
        ProgramFolderLock third(other.path());
        QVERIFY(third.acquire(&error));
    }

    void aLockLeftByAKilledRunIsTakenOver()
    {
        QTemporaryDir folder;
        // A real second process is needed, so that the lock file names a process number that no
        // longer runs. _exit() skips the destructor of the lock, which would otherwise remove the
        // file.
        const pid_t child = ::fork();
        if (child == 0) {
            ProgramFolderLock lock(folder.path());
            QString error;
            ::_exit(lock.acquire(&error) ? 0 : 1);   // gone without unlocking, as a killed run
        }
        int status = 0;
        // Waiting also clears the ended child from the process table; until then its number would
        // still exist and the lock could look alive. Exit status 0 tells that the child did get
        // the lock.
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFile::exists(folder.filePath(ProgramLockFileName)));

        QString error;
        {
            // The inner block ends the life of this lock, and its destructor is what removes the
            // file checked below.
            ProgramFolderLock lock(folder.path());
            QVERIFY2(lock.acquire(&error), qPrintable(error));
            // The takeover succeeds, but the caller can still learn that the last run did not end
            // properly.
            QVERIFY(lock.previousRunEndedUncleanly());
        }
        // A clean end removes the lock; the next run starts as usual.
        QVERIFY(!QFile::exists(folder.filePath(ProgramLockFileName)));
        ProgramFolderLock next(folder.path());
        QVERIFY(next.acquire(&error));
        QVERIFY(!next.previousRunEndedUncleanly());
    }

    void eachCloseSignalBecomesOneCloseRequestOnTheEventLoop_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("cause");
        QTest::newRow("SIGTERM") << SIGTERM << "SIGTERM";
        QTest::newRow("SIGINT") << SIGINT << "SIGINT";
        QTest::newRow("SIGHUP") << SIGHUP << "SIGHUP";
    }
    void eachCloseSignalBecomesOneCloseRequestOnTheEventLoop()
    {
        QFETCH(int, number);
        QFETCH(QString, cause);
        // Must exist before the signal is raised: with no handler in place, the default action of
        // each of these signals ends the process, and the test with it.
        platform::CloseRequests requests;
        QSignalSpy spy(&requests, &platform::CloseRequests::closeRequested);
        ::raise(number);   // the process goes on: the handler only notes it
        QVERIFY(spy.isEmpty());   // nothing runs inside the signal handler
        // Runs the event loop until the request arrives, for five seconds at most.
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), cause);
        QVERIFY(requests.requested());
    }

    void unattendedBoxesAnswerWhatChangesNothing()
    {
        // The object under test, used directly; the shared fake platform plays no part here.
        platform::UnattendedDialogs unattended;
        // No buttons are named, so the box has just Ok to answer with.
        QCOMPARE(unattended.message({"Ronde is opgeslagen!", "", platform::MessageIcon::Information}),
                 platform::MessageAnswer::Ok);
        QCOMPARE(unattended.message({"Verwijderen?", "", platform::MessageIcon::Question, platform::MessageButtons::YesNo}),
                 platform::MessageAnswer::No);
        QCOMPARE(unattended.message({"Doorgaan?", "", platform::MessageIcon::Question, platform::MessageButtons::OkCancel}),
                 platform::MessageAnswer::Cancel);
        // The safe variants of the button sets must give the same refusal as the plain ones above.
        QCOMPARE(unattended.message({"Verwijderen?", "", platform::MessageIcon::Question, platform::MessageButtons::YesNoSafe}),
                 platform::MessageAnswer::No);
        QCOMPARE(unattended.message({"Weg ermee?", "", platform::MessageIcon::Question, platform::MessageButtons::OkCancelSafe}),
                 platform::MessageAnswer::Cancel);
        // The proposed value 45 is not taken over: an empty answer stands for a cancelled box. The
        // same goes for the file name below.
        QCOMPARE(unattended.input({"Minuten", "Ronde Tijd", "45"}), QString());
        QCOMPARE(unattended.saveFileName("Opslaan", "/tmp/x.csv", "*.csv"), QString());
    }

    void aLockFileThatCannotBeReadIsStale_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // Digits without a line end may be the start of a longer number, so this must not be read
        // as process 12.
        QTest::newRow("cut short") << QByteArray("12");
        // The length is given because the content holds a zero byte, at which the constructor
        // would otherwise stop.
        QTest::newRow("random bytes") << QByteArray("\x8f\x00\xfe\x11garbage\x01\x02", 14);
        // The other lines are in order, but the first, where the process number belongs, is empty.
        QTest::newRow("no process number") << QByteArray("\nnetvoerder\nkeuken\n");
    }

    void aLockFileThatCannotBeReadIsStale()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        QFile lockFile(folder.filePath(ProgramLockFileName));
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(content);
        lockFile.close();

        ProgramFolderLock lock(folder.path());
        QString error;
        QVERIFY2(lock.acquire(&error), qPrintable(error));
        // The start goes ahead, yet the unreadable file still counts as the trace of a run that
        // did not end cleanly.
        QVERIFY(lock.previousRunEndedUncleanly());
        // The stale content has been replaced. The line end is part of the comparison, so that
        // process 123 does not match a file that starts with 1234.
        QVERIFY(readAll(folder.filePath(ProgramLockFileName)).startsWith(
            QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    }

    void aLockOfAnotherComputerNamesTheFileAndTheComputer()
    {
        QTemporaryDir folder;
        const QString lockPath = folder.filePath(ProgramLockFileName);
        QFile lockFile(lockPath);
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        // The lock as that computer's copy wrote it: process, program, computer.
        lockFile.write("4242\nnetvoerder\nclubhuis-laptop\n");
        lockFile.close();
        const QByteArray before = readAll(lockPath);

        ProgramFolderLock lock(folder.path());
        QString error;
        QVERIFY(!lock.acquire(&error));
        QCOMPARE(error, QStringLiteral("De programmamap %1 is in gebruik door Netvoerder op de computer clubhuis-laptop "
                                       "(proces 4242), volgens het slotbestand %2.\n\nDraait Netvoerder op "
                                       "clubhuis-laptop zeker niet meer (bijvoorbeeld omdat de USB-stick daar is "
                                       "uitgetrokken), verwijder dan dat bestand en start Netvoerder opnieuw. Draait "
                                       "het daar nog, sluit het dan eerst op die computer: twee keer Netvoerder op "
                                       "dezelfde map zou elkaars rondes en instellingen overschrijven.")
                            .arg(QDir::toNativeSeparators(folder.path()), QDir::toNativeSeparators(lockPath)));
        // The text for a second copy on the same computer points to an open window, which would
        // mislead here as there is none on this screen.
        QVERIFY(!error.contains(QStringLiteral("venster dat al open is")));
        QCOMPARE(readAll(lockPath), before);

        // Removed as the message says, the folder is this computer's again.
        QVERIFY(QFile::remove(lockPath));
        // The same lock object may try again after a refusal.
        QVERIFY2(lock.acquire(&error), qPrintable(error));
    }

    void aFailedSettingsWriteKeepsTheOldFileAndIsTold()
    {
        testsupport::ScratchDisk disk(512);
        if (!disk.available())
            QSKIP(qPrintable(disk.whyNot()));
        const settings::SettingsFiles settings(disk.path());
        const settings::StationFields fields{"PI4NET", "Utrecht", "145.275", "Mhz", "JO22ob"};
        // Both files must exist with known content before the disk fills up, since the test is
        // about what a failed write leaves behind.
        QVERIFY(settings.writeStationFields(fields));
        QVERIFY(settings.writeFlag(QStringLiteral("aan")));
        const QByteArray basis = readAll(settings.path(QStringLiteral("basis")));
        // Successful writes stay silent, so the two messages counted below both come from the
        // failures.
        QVERIFY(!platform.dialogs.messages.size());

        disk.fill();
        // Two failed writes, to two different files, give one message each. The fields have other
        // values than before, so a write that did get through would show in the comparison of
        // bytes.
        QVERIFY(!settings.writeStationFields({"PI4XYZ", "", "", "", ""}));
        QVERIFY(!settings.writeFlag(QStringLiteral("uit")));
        QCOMPARE(readAll(settings.path(QStringLiteral("basis"))), basis);
        QCOMPARE(settings.flag(), QStringLiteral("aan"));
        QCOMPARE(platform.dialogs.messages.size(), 2);
        QCOMPARE(platform.dialogs.messages.first().text,
                 QStringLiteral("De instelling kon niet worden bewaard in %1: de schijf is vol. Het bestand is niet "
                                "veranderd; de vorige inhoud blijft bewaard.")
                     .arg(QDir::toNativeSeparators(settings.path(QStringLiteral("basis")))));
        QCOMPARE(platform.dialogs.messages.first().icon, platform::MessageIcon::Exclamation);
        // Room is made first, so that the next write can fail on the read-only disk alone and the
        // message names that cause.
        disk.freeUp();

        QVERIFY(disk.setReadOnly(true));
        // This setting has not been written before. The failure must therefore leave no file at
        // all, which is checked below, and not an empty one.
        QVERIFY(!settings.writePlannedTime(QStringLiteral("60")));
        QCOMPARE(platform.dialogs.messages.last().text,
                 QStringLiteral("De instelling kon niet worden bewaard in %1: het bestand of de map is alleen-lezen. "
                                "Het bestand is niet veranderd; de vorige inhoud blijft bewaard.")
                     .arg(QDir::toNativeSeparators(settings.path(QStringLiteral("rondetijd")))));
        // Writable again before the last checks, which read back through the settings themselves.
        QVERIFY(disk.setReadOnly(false));
        QCOMPARE(settings.stationFields().groepsCall, QStringLiteral("PI4NET"));
        QVERIFY(!QFile::exists(settings.path(QStringLiteral("rondetijd"))));
        // Exactly the two files that were written: no temporary file of the three failed writes
        // has stayed behind.
        QCOMPARE(entries(disk.path()), QStringList({QStringLiteral("basis"), QStringLiteral("flag")}));
    }

    void anOversizedSettingsFileCountsAsDamaged_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        // The cap itself is still allowed; one byte above it is the first size that counts as
        // damaged.
        QTest::newRow("just small enough") << settings::MaxSettingsFileSize << true;
        QTest::newRow("one byte more") << settings::MaxSettingsFileSize + 1 << false;
        // The cast matters: the value must have the very type of the column, and the product is an
        // int.
        QTest::newRow("ten megabytes") << qint64(10 * 1024 * 1024) << false;
    }

    void anOversizedSettingsFileCountsAsDamaged()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        QTemporaryDir folder;
        const settings::SettingsFiles settings(folder.path());
        {
            // The block closes both files, which flushes the buffered bytes to disk before the
            // settings read them.
            QFile file(settings.path(QStringLiteral("rondetijd")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray bytes(size, '9');
            bytes[0] = '4';
            file.write(bytes);
            QFile basis(settings.path(QStringLiteral("basis")));
            QVERIFY(basis.open(QIODevice::WriteOnly));
            // The first line with its line end takes 8 bytes, so size - 8 bytes of filling bring
            // this file to exactly the size under test.
            basis.write("PI4NET\r\n" + QByteArray(size - 8, 'x'));
        }
        // Up to the cap the value comes back at full length. Above it nothing is returned, not
        // even the first part, and the station fields likewise come back empty.
        QCOMPARE(settings.plannedTime().size(), read ? int(size) : 0);
        QCOMPARE(settings.stationFields().groepsCall, read ? QStringLiteral("PI4NET") : QString());
        // Starts as true, so that a false can only have come from the reader.
        bool ok = true;
        settings::readSettingsLines(settings.path(QStringLiteral("rondetijd")), &ok);
        QCOMPARE(ok, read);
    }

    // What stands in place of a settings file -> whether it is read, what the
    // reader says, and what the start says of it. A FIFO is not waited for,
    // a device not read; a file whose size says 0 (as the kernel's files do)
    // is read up to the cap and no further.
    void aSettingsFileIsReadOnlyWhenOrdinaryAndUpToItsCap_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("outcome");
        // The %1 in a text stands for the path of the FIFO and is filled in by the test, as the
        // folder differs for each row.
        QTest::addColumn<QString>("refusal");   // the start's words for it; empty: not refused
        QTest::newRow("ordinary file") << "file" << int(platform::ReadOutcome::Read) << "";
        QTest::newRow("FIFO") << "fifo" << int(platform::ReadOutcome::NotRegular) << "een FIFO (named pipe)";
        QTest::newRow("link to a FIFO") << "link to fifo" << int(platform::ReadOutcome::NotRegular)
                                        << "een koppeling naar %1, en dat is een FIFO (named pipe)";
        QTest::newRow("link to /dev/zero") << "/dev/zero" << int(platform::ReadOutcome::NotRegular)
                                           << "een koppeling naar /dev/zero, en dat is een apparaat";
        // Reading this device would simply give nothing, as an empty file does, but it is refused
        // for its kind all the same.
        QTest::newRow("link to /dev/null") << "/dev/null" << int(platform::ReadOutcome::NotRegular)
                                           << "een koppeling naar /dev/null, en dat is een apparaat";
        QTest::newRow("folder") << "folder" << int(platform::ReadOutcome::NotRegular) << "een map";
        QTest::newRow("size 0, small") << "/proc/self/status" << int(platform::ReadOutcome::Read) << "";
        // Too large for the reader but no reason for the start to refuse: it is an ordinary file,
        // so the third column is empty.
        QTest::newRow("size 0, past the cap") << "/proc/self/smaps" << int(platform::ReadOutcome::TooLarge) << "";
        // A link whose target does not exist counts as no file at all, and the start accepts that.
        QTest::newRow("link to nothing") << "dangling" << int(platform::ReadOutcome::Missing) << "";
    }

    void aSettingsFileIsReadOnlyWhenOrdinaryAndUpToItsCap()
    {
        QFETCH(QString, kind);
        QFETCH(int, outcome);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("stem"));
        const QString pipe = QDir(folder.path()).filePath(QStringLiteral("pijp"));
        // Made for every row, also where it is not used. The rows without a refusal thereby show
        // that a FIFO under a name that is no settings file does not stop the start.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (kind == "file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("1\r\n");
        } else if (kind == "fifo") {
            // The FIFO itself takes the settings file's name, whereas the next case leaves it in
            // place and puts a link to it there.
            QVERIFY(QFile::rename(pipe, path));
        } else if (kind == "link to fifo") {
            QVERIFY(QFile::link(pipe, path));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "dangling") {
            // Nothing is ever made under the name "weg", so the link points to nothing.
            QVERIFY(QFile::link(QDir(folder.path()).filePath(QStringLiteral("weg")), path));
        } else {
            // For the remaining rows the kind is itself the path to link to, such as /dev/zero.
            QVERIFY(QFile::link(kind, path));
        }
        if (kind == "/proc/self/smaps") {
            // Larger than the cap indeed, though its size says 0.
            QCOMPARE(QFileInfo(path).size(), 0);
            // Read with a cap 64 times as wide, because a read that goes past its cap returns no
            // bytes and so could not show the real size.
            QVERIFY(platform::readRegularFile(path, 64 * settings::MaxSettingsFileSize).size() > settings::MaxSettingsFileSize);
        }

        platform::ReadOutcome read;
        const QByteArray bytes = platform::readRegularFile(path, settings::MaxSettingsFileSize, &read);
        QCOMPARE(int(read), outcome);
        // Bytes are handed over for a complete read alone; a file past the cap does not give its
        // first part.
        QCOMPARE(bytes.isEmpty(), outcome != int(platform::ReadOutcome::Read));
        bool ok = false;
        const QStringList lines = settings::readSettingsLines(path, &ok);
        QCOMPARE(ok, outcome == int(platform::ReadOutcome::Read));
        // The content is "1\r\n": both characters of the line end are dropped, and no empty second
        // line follows.
        if (kind == "file")
            QCOMPARE(lines, QStringList{"1"});
        if (kind == "/proc/self/status")
            QVERIFY(lines.first().startsWith(QStringLiteral("Name:")));

        // Works on the folder and not on the path, so it has to come upon the odd file by itself.
        const QString said = programFolderRefusal(folder.path());
        if (refusal.isEmpty()) {
            QCOMPARE(said, QString());
        } else {
            // Both arguments go in with one call, so a percent sign in the path is not taken for a
            // place to fill in. The inner arg() puts the FIFO's path into the texts that have a
            // %1.
            QCOMPARE(said, QStringLiteral("Het bestand %1 is geen gewoon bestand maar %2. Netvoerder leest het niet en "
                                          "start niet; zet er een gewoon bestand neer of verwijder het, en start "
                                          "opnieuw.")
                               .arg(path, refusal.arg(pipe)));
        }
    }
};

// A core application is enough, since no widgets are made; the tests therefore run without a
// display.
QTEST_GUILESS_MAIN(ProgramSafetyTest)
#include "test_programsafety.moc"
