#pragma once

#include <QDir>
#include <QWidget>

// With NETVOERDER_GRAB_DIR set, a test leaves a picture of each window it
// checked there, for a person to look at.
inline void keepPicture(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("NETVOERDER_GRAB_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
