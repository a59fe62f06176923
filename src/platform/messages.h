#pragma once

#include <QString>

namespace platform {

// The program's own title, shown by every box that has no title of its own.
inline const QString ProgramTitle = QStringLiteral("Netvoerder");

enum class MessageIcon { None, Information, Exclamation, Critical, Question };
// The Safe forms are for a question whose Ja or OK deletes or overwrites:
// Nee or Annuleren is the default button, so Enter and Escape both keep everything.
// RetryOrClose: "Opnieuw proberen" (Ok, the default, also on Escape) and
// "Toch afsluiten" (Cancel), for a close whose last write failed.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoSafe, OkCancelSafe, RetryOrClose };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    QString text;
    QString title;   // empty: the program's title
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // For a question between two ways (not a yes or no): the texts of its
    // Ja and Nee buttons; empty: "Ja" and "Nee".
    QString yesText;
    QString noText;
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultAnswer;
    bool secret = false;   // a password: what is typed shows as dots
};

// Modal boxes: a message box and the input box. Tests replace this.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer message(const Message &message) = 0;
    // The typed answer; an empty text when the box was cancelled.
    virtual QString input(const InputRequest &request) = 0;
    // A save dialog; an empty text when it was cancelled.
    virtual QString saveFileName(const QString &title, const QString &proposedPath,
                                 const QString &filter) = 0;
    // An open dialog for one existing file; an empty text when it was cancelled.
    virtual QString openFileName(const QString &title, const QString &folder, const QString &filter) = 0;
};

// Shows a message box through the installed service; an empty title becomes
// the program's title.
MessageAnswer showMessage(const QString &text, const QString &title = QString(),
                          MessageIcon icon = MessageIcon::None,
                          MessageButtons buttons = MessageButtons::Ok);

// A question between two ways, each a button of its own (Yes: the first,
// the default; No: the second, also Escape).
MessageAnswer askChoice(const QString &text, const QString &title, const QString &firstWay,
                        const QString &secondWay);

QString askInput(const QString &prompt, const QString &title, const QString &defaultAnswer);
// The input box for a password: what is typed is not shown.
QString askSecret(const QString &prompt, const QString &title);

} // namespace platform
