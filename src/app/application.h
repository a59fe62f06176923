#pragma once

namespace app {

// Starts the program: the windowing toolkit, the program folder, the
// database and the main window. Returns the process exit code.
int runApplication(int argc, char *argv[]);

} // namespace app
