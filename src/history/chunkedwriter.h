#pragma once

#include "platform/checkedfile.h"

#include <QByteArray>
#include <QString>

namespace history {

enum class WriteResult { Written, Cancelled, Failed };

// An export file written whole or not at all: the text is gathered in large
// pieces and handed to the program's checked writer, so a long export makes
// few writes and a failing one stops at once.
class ChunkedWriter {
public:
    explicit ChunkedWriter(const QString &path);

    void add(const QByteArray &bytes);
    // Nothing is left behind; the old file stays.
    WriteResult cancel();
    // Writes the rest and puts the file in place; *reason says why it failed.
    WriteResult finish(QString *reason);

private:
    void flush();

    platform::CheckedFile file_;
    QByteArray pending_;
    bool ok_;
};

} // namespace history
