#pragma once

namespace platform {

// Loads the toolkit's own Dutch texts (the file dialog, the overwrite
// question, the context menus of text boxes, standard buttons) so the
// program speaks Dutch throughout, whatever the system's language. The
// program's own texts are Dutch already and stay as they are. False when
// the translations are not installed; the toolkit then stays English.
bool installToolkitTranslation();

} // namespace platform
