// Start-up in a web page: what the process's main() hands the program's
// entry point to. The page's shell has started the process on a thread of
// its own, so the program may block as on the desktop.
//
//     int main() { return platform::run_on_web(WINMAIN); }
#pragma once

#include "platform/host/run.h"

namespace platform {

// Attaches the web host to the page, lets the copied picture reach the
// page's clipboard, runs the program on the host and tells the page when
// it has ended. Returns the entry point's exit code.
int run_on_web(ProgramEntry entry);

}  // namespace platform
