#pragma once
// The native program: identity, the window, the per-user data folder, the event loop.
// Main thread only.

#include <QString>

namespace desktopHost {

// The folder in the user's local application data that holds the store; made when missing.
QString dataFolder();

// Starts Taktra and runs it until the window is closed. Returns the exit status; a host that
// cannot start reports "error while running Taktra" with the reason on standard error.
int run(int argc, char** argv);

} // namespace desktopHost
