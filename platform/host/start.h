// Start-up: the one call a program's main() makes. Which host the program
// runs on is chosen in one place, at run time: the desktop build links the
// desktop's start-up (desktop/), which picks a host from the environment,
// and the web build links the web host's own.
//
//     int main() { AddMenuResources(); return platform::start_program(WINMAIN); }
#pragma once

#include "platform/host/run.h"

namespace platform {

// Opens the host, runs the program on it through run_program and returns
// the entry point's exit code; 1 when no host could be had (after a line
// on stderr that says why) or when the host was lost while the program ran.
int start_program(ProgramEntry entry);

}  // namespace platform
