#pragma once

#include "platform/messages.h"

namespace platform {

// The boxes while the program closes with nobody at the screen (a signal, a
// logout): each message goes to the error output instead, and each question
// gets the answer that changes nothing (No, Cancel, no file).
class UnattendedDialogs : public Dialogs {
public:
    MessageAnswer message(const Message &message) override;
    QString input(const InputRequest &request) override;
    QString saveFileName(const QString &title, const QString &proposedPath, const QString &filter) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
};

} // namespace platform
