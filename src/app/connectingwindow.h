#pragma once

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace app {

// The small window shown while the club database is being reached at start:
// the line that says so, and "Annuleren" (or Escape, or closing it), which
// calls cancel. It goes when the returned object is destroyed.
std::unique_ptr<QObject> showConnectingWindow(const QString &text, const std::function<void()> &cancel);

} // namespace app
