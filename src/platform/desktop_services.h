#pragma once

#include "platform/messages.h"
#include "platform/services.h"

class QWidget;

namespace platform {

// The real boxes of the windowing toolkit, modal over the active window.
class DesktopDialogs : public Dialogs {
public:
    MessageAnswer message(const Message &message) override;
    QString input(const InputRequest &request) override;
    QString saveFileName(const QString &title, const QString &proposedPath,
                         const QString &filter) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
};

class DesktopWebOpener : public WebOpener {
public:
    bool open(const QUrl &address) override;
};

class DesktopClipboard : public Clipboard {
public:
    void clear() override;
    void setText(const QString &text) override;
    QString text() const override;
};

// The width a small box needs so that the window manager shows its title
// whole: the title in a bold title-bar font, plus room for the window icon,
// the title bar's buttons and its margins.
int widthForTitle(const QString &title, const QWidget &box);

// Installs the desktop services for the running program.
void installDesktopServices();

} // namespace platform
