#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace platform {

// Shows a window modally over its owner (centred on it) and waits until it
// closes, as every window of the program but the main one is shown.
// Returns the dialog's result.
int runModal(QDialog &dialog);

// Tests: called once the modal window is up (from the event loop inside
// runModal), so a test can act in the window without blocking.
using ModalHook = std::function<void(QDialog &)>;
void setModalHook(ModalHook hook);

} // namespace platform
