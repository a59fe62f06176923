#pragma once

// What every fuzz target of the program shares: the toolkit's application
// object (the database drivers need one), a folder of its own for the files
// an input becomes, and that input as bytes.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace fuzzing {

inline void startApplication()
{
    static int argc = 1;
    static char name[] = "netvoerder-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// A folder that lives as long as the fuzzing process.
inline const QString &folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

// An empty folder below folder(), new for each input.
inline QString freshFolder()
{
    const QString path = folder() + QStringLiteral("/input");
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace fuzzing

#define NETVOERDER_FUZZ_INIT                                                                                                   \
    extern "C" int LLVMFuzzerInitialize(int *, char ***)                                                                       \
    {                                                                                                                          \
        fuzzing::startApplication();                                                                                           \
        return 0;                                                                                                              \
    }
