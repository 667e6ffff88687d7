// Start-up in a web page: what the process's main() hands the program's
// entry point to. The page's shell has started the process on a thread of
// its own, so the program may block as on the desktop.
//
//     int main() { return platform::run_on_web(WINMAIN); }
#pragma once

#include "platform/host/x11/run.h"

namespace platform {

// Attaches to the page, sets up the emulated 8-bit palette display at the
// page's size, the web host and the clipboard's way onto the page, calls the
// entry point as run_on_x11 does, and tells the page when it has returned.
// Returns the entry point's exit code.
int run_on_web(ProgramEntry entry);

}  // namespace platform
