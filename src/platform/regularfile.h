#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// What stands at a path, a link followed to its end.
enum class FileNature {
    Missing,      // nothing there (a link that leads nowhere counts as nothing)
    Regular,      // an ordinary file
    NotRegular,   // a FIFO, a device, a socket, a folder, or a link to one
};
FileNature fileNature(const QString &path);

// The Dutch refusal of a path that is not an ordinary file, naming it and
// what it is ("een FIFO (named pipe)", "een apparaat" ...); empty when the
// path is missing or an ordinary file.
QString notRegularFileMessage(const QString &path);

// Reads an ordinary file whole, but never more than cap bytes: a file that is
// not ordinary (a FIFO is not waited for, a device not read at all) or holds
// more than cap bytes, whatever its size claims, is not read. The outcome
// says which.
enum class ReadOutcome { Read, Missing, NotRegular, TooLarge, Failed };
QByteArray readRegularFile(const QString &path, qint64 cap, ReadOutcome *outcome = nullptr);

} // namespace platform
