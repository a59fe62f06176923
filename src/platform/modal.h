#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace platform {

// Shows a window modally over its owner (centred on it) and waits until it
// closes, as every window of the program but the main one is shown.
// Returns the dialog's result.
int runModal(QDialog &dialog);

// Shows a window over its owner (centred on it), active, and waits until it
// closes, without the toolkit's blocking of the other windows: keys that the
// windowing system still sends to the owner while the window is being
// mapped are not thrown away, and the caller decides where they go (see
// ronde::TypeAhead). `shown` runs once the window is up; it may already
// close it. Returns the dialog's result. The test hook is called as for
// runModal while the window is still open.
int runOverOwner(QDialog &dialog, const std::function<void()> &shown = {});

// Tests: called once the modal window is up (from the event loop inside
// runModal), so a test can act in the window without blocking.
using ModalHook = std::function<void(QDialog &)>;
void setModalHook(ModalHook hook);

} // namespace platform
