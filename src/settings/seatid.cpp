/*
 * Gives a program folder a random id that lasts as long as the stored host name and absolute path
 * match the present ones.
 */
#include "settings/seatid.h"

#include "settings/settingsfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

namespace settings {

QString programFolderSeatId(const QString &folder, QString *reason)
{
    const QString path = QDir(folder).filePath(SeatIdFileName);
    const QString here = QFileInfo(folder).absoluteFilePath();
    const QString host = QSysInfo::machineHostName();
    const QStringList lines = readSettingsLines(path);
    static const QRegularExpression idForm(QStringLiteral("^[0-9a-f]{32}$"));
    // The size test comes first because at() needs an existing line; a short or damaged file falls
    // through to a new id.
    if (lines.size() >= 3 && idForm.match(lines.at(0)).hasMatch() && lines.at(1) == host && lines.at(2) == here)
        return lines.at(0);
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    writeSettingsLines(path, {id, host, here}, reason);
    return id;
}

} // namespace settings
