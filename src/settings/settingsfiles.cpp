/*
 * Reads and writes the line-based settings files, with free functions for the file format and
 * SettingsFiles for one folder's named settings. A getter reads its file afresh on each call, so
 * nothing is cached and an outside edit shows at the next call. A file that cannot be read yields
 * no lines, which the getters turn into empty text, false or a default. The setters all pass
 * through write(), the one place where a failure is shown to the user.
 */
#include "settings/settingsfiles.h"

#include "settings/codepage.h"
#include "platform/checkedfile.h"
#include "platform/messages.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace settings {

QStringList readSettingsLines(const QString &path, bool *ok)
{
    // Read up to the cap and no further: a FIFO, a device or a link to one
    // is never read, and a file larger than its size says stops at the cap.
    platform::ReadOutcome outcome;
    const QByteArray bytes = platform::readRegularFile(path, MaxSettingsFileSize, &outcome);
    if (ok)
        *ok = outcome == platform::ReadOutcome::Read;
    if (outcome != platform::ReadOutcome::Read)
        return {};
    QStringList lines;
    qsizetype start = 0;
    // With "a\r\nb" the first pass finds end 2, drops the CR for "a" and moves start to 3; the
    // second finds no LF and takes "b" up to the end. A closing line end adds no empty line,
    // because start has then reached the size.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype lineEnd = end;
        // Without the lineEnd > start test an empty first line would look at index -1.
        if (lineEnd > start && bytes.at(lineEnd - 1) == '\r')
            --lineEnd;
        lines << decodeWindows1252(bytes.mid(start, lineEnd - start));
        start = next;
    }
    return lines;
}

QString readSettingsLine(const QString &path, int line)
{
    const QStringList lines = readSettingsLines(path);
    // Only the upper bound is tested, so line must not be negative.
    return line < lines.size() ? lines.at(line) : QString();
}

bool writeSettingsLines(const QString &path, const QStringList &lines, QString *reason)
{
    QByteArray bytes;
    // The last line gets its CR LF too. A line must not contain a line feed itself, or it reads
    // back as two.
    for (const QString &line : lines)
        bytes += encodeWindows1252(line) + QByteArrayLiteral("\r\n");
    return platform::writeFileWhole(path, bytes, reason);
}

double leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    QString number;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        number += text.at(i++);
    bool digits = false;
    bool point = false;
    // The scan stops at the first character that does not fit: " -1.5.2x" gives -1.5, because a
    // second point ends the number.
    for (; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // isDigit() also accepts digits of other scripts; the bound keeps to ASCII.
        if (ch.isDigit() && ch.unicode() < 0x80) {
            digits = true;
            number += ch;
        } else if (ch == QLatin1Char('.') && !point) {
            point = true;
            number += ch;
        } else {
            break;
        }
    }
    // A lone sign or point is no number.
    if (!digits)
        return 0.0;
    return number.toDouble();
}

SettingsFiles::SettingsFiles(QString folder) : folder_(std::move(folder)) {}

bool SettingsFiles::write(const QString &name, const QStringList &lines) const
{
    QString reason;
    if (writeSettingsLines(path(name), lines, &reason))
        return true;
    platform::showMessage(QStringLiteral("De instelling kon niet worden bewaard in %1: %2. Het bestand is niet "
                                         "veranderd; de vorige inhoud blijft bewaard.")
                              .arg(QDir::toNativeSeparators(path(name)), reason),
                          QString(), platform::MessageIcon::Exclamation);
    return false;
}

QString SettingsFiles::path(const QString &name) const
{
    return QDir(folder_).filePath(name);
}

bool SettingsFiles::speechMark() const
{
    // Any number other than zero counts as on, so "2" and "-1" do too; a missing file reads as 0
    // and is off.
    return leadingNumber(readSettingsLine(path(QStringLiteral("stem")))) != 0.0;
}

bool SettingsFiles::writeSpeechMark(bool on) const
{
    return write(QStringLiteral("stem"), {on ? QStringLiteral("1") : QStringLiteral("0")});
}

QString SettingsFiles::plannedTime() const
{
    return readSettingsLine(path(QStringLiteral("rondetijd")));
}

bool SettingsFiles::writePlannedTime(const QString &minutes) const
{
    return write(QStringLiteral("rondetijd"), {minutes});
}

StationFields SettingsFiles::stationFields() const
{
    QStringList lines = readSettingsLines(path(QStringLiteral("basis")));
    // Padding makes the five at() calls valid for a short or missing file; lines past the fifth
    // are ignored.
    while (lines.size() < 5)
        lines << QString();
    return {lines.at(0), lines.at(1), lines.at(2), lines.at(3), lines.at(4)};
}

bool SettingsFiles::writeStationFields(const StationFields &fields) const
{
    // stationFields() fills the struct by position, so this order, the struct's and the file's
    // must stay the same.
    return write(QStringLiteral("basis"),
                              {fields.groepsCall, fields.locatie, fields.frequentie, fields.band, fields.gridHome});
}

QString SettingsFiles::flag() const
{
    return readSettingsLine(path(QStringLiteral("flag")));
}

bool SettingsFiles::writeFlag(const QString &value) const
{
    return write(QStringLiteral("flag"), {value});
}

bool SettingsFiles::partialCallAtStart() const
{
    // Compared as text, unlike speechMark(): "1 " or "01" is false here.
    return readSettingsLine(path(QStringLiteral("prtcall"))) == QLatin1String("1");
}

bool SettingsFiles::writePartialCallAtStart(bool on) const
{
    return write(QStringLiteral("prtcall"), {on ? QStringLiteral("1") : QStringLiteral("0")});
}

QString SettingsFiles::netMode() const
{
    return readSettingsLine(path(QStringLiteral("modus")));
}

bool SettingsFiles::writeNetMode(const QString &mode) const
{
    return write(QStringLiteral("modus"), {mode});
}

platform::SpeechSettings SettingsFiles::speechSettings() const
{
    return platform::speechSettingsFromLines(readSettingsLines(path(SpeechSettingsFileName)));
}

bool SettingsFiles::writeSpeechSettings(const platform::SpeechSettings &settings) const
{
    return write(SpeechSettingsFileName, platform::speechSettingsLines(settings));
}

CallbookSetup SettingsFiles::callbookSetup() const
{
    return callbookSetupFromLines(readSettingsLines(path(CallbookFileName)));
}

bool SettingsFiles::writeCallbookSetup(const CallbookSetup &setup) const
{
    return write(CallbookFileName, callbookSetupLines(setup));
}

} // namespace settings
