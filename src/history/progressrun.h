#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace history {

// A progress window with "Annuleren" for a long import or export. step(done,
// total) updates it and answers false once the user cancelled. It closes at
// close() or when the run ends, whichever comes first.
class ProgressRun {
public:
    using Step = std::function<bool(int done, int total)>;

    ProgressRun(const QString &label, QWidget *owner);
    ~ProgressRun();
    Step step();
    // Runs work on a thread beside the window and returns when it has ended;
    // the window goes on answering meanwhile. The work tells its progress
    // through the step it is given, which answers false once "Annuleren" was
    // pressed; the work then stops as soon as it can. False when cancelled.
    // The work must not touch widgets.
    bool runAside(const std::function<void(const Step &step)> &work);
    bool wasCancelled() const;
    // The work is over: the box goes before any result message shows, so
    // that message is the only window left.
    void close();

private:
    struct Impl;
    Impl *impl_;
};

} // namespace history
