// Start-up on a real X display: what the process's main() hands the
// program's entry point to.
//
//     int main() { return platform::run_on_x11(WINMAIN); }
#pragma once

#include "platform/host/run.h"

namespace platform {

// Opens the X display named by DISPLAY and runs the program on it through
// run_program, with the desktop clipboard linked to the display's CLIPBOARD
// selection for as long as the program runs.
//
// Returns the entry point's exit code; 1, after one line on stderr that
// names DISPLAY, when no display can be opened; and 1 when the connection
// to the X server was lost while the program ran (reported on stderr when
// it happened).
int run_on_x11(ProgramEntry entry);

}  // namespace platform
