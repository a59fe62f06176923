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
    ProgressRun(const QString &label, QWidget *owner);
    ~ProgressRun();
    std::function<bool(int, int)> step();
    // The work is over: the box goes before any result message shows, so
    // that message is the only window left.
    void close();

private:
    struct Impl;
    Impl *impl_;
};

} // namespace history
