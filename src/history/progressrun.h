#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace history {

// A progress window with "Annuleren" for a long import or export. step(done,
// total) updates it and answers false once the user cancelled.
class ProgressRun {
public:
    ProgressRun(const QString &label, QWidget *owner);
    ~ProgressRun();
    std::function<bool(int, int)> step();

private:
    struct Impl;
    Impl *impl_;
};

} // namespace history
