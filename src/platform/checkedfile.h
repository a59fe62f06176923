#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace platform {

// The one way the program writes a file: whole or not at all. The bytes go to
// a file beside the target, unbuffered so that a full disk shows at the write
// itself (a buffered flush that fails inside commit() would go unnoticed), and
// only a complete file takes the target's place. On any failure, or when
// cancelled, the old file stays as it was and nothing new is left behind.
class CheckedFile {
public:
    explicit CheckedFile(const QString &path);
    ~CheckedFile();   // cancels when not committed
    CheckedFile(const CheckedFile &) = delete;
    CheckedFile &operator=(const CheckedFile &) = delete;

    bool open();
    // Appends bytes; false once anything has failed.
    bool write(const QByteArray &bytes);
    // Puts the written file in place of the old one.
    bool commit();
    void cancel();

    // Why it failed, in Dutch, as the end of a sentence ("de schijf is vol").
    QString failure() const { return failure_; }
    const QString &path() const { return path_; }

private:
    bool fail();

    QString path_;
    QSaveFile file_;
    QString failure_;
    bool finished_ = false;
};

// Writes all bytes through a CheckedFile; *reason says why when it fails.
bool writeFileWhole(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

// Why a file cannot be written there, in plain Dutch, as the end of a sentence;
// detail is a library's own text, used only when nothing plainer fits.
QString writeFailureReason(const QString &path, const QString &detail = QString());

// The common failure message: which file, why, and that an existing file is kept.
QString writeFailureMessage(const QString &path, const QString &reason);

} // namespace platform
