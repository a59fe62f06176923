/*
 * Answers dialogs without showing one: a message is written to the error stream and answered from
 * its set of buttons, and the questions that want a text or a path return an empty string at once.
 */
#include "platform/unattendeddialogs.h"

#include <QTextStream>

namespace platform {

MessageAnswer UnattendedDialogs::message(const Message &message)
{
    QTextStream(stderr) << (message.title.isEmpty() ? ProgramTitle : message.title.trimmed()) << ": "
                        << message.text << Qt::endl;
    switch (message.buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::OkCancelSafe: return MessageAnswer::Cancel;
    case MessageButtons::RetryOrClose: return MessageAnswer::Cancel;   // nobody to free space
    case MessageButtons::YesNo:
    case MessageButtons::YesNoSafe: return MessageAnswer::No;
    }
    // Reached only by a value that none of the cases names.
    return MessageAnswer::Cancel;
}

QString UnattendedDialogs::input(const InputRequest &)
{
    return QString();
}

QString UnattendedDialogs::saveFileName(const QString &, const QString &, const QString &)
{
    return QString();
}

QString UnattendedDialogs::openFileName(const QString &, const QString &, const QString &)
{
    return QString();
}

} // namespace platform
